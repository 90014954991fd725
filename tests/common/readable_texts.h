#pragma once
// Whether a window's texts can be read: every text a shown, enabled control draws, in the colour
// its control draws it with, against the colour the window draws around it, at 4.5:1 or more
// (disabled controls are exempt, as the common accessibility guidelines have it).
//
// The text colour is the one the control's palette gives its text (labels and check boxes their
// window text, buttons their button text, fields and lists their text, a selected row its
// highlighted text); it must really be drawn: with font smoothing off, the control's pixels
// hold that colour, or the text counts as not found. The background is the commonest colour of
// the pixels right beside the text's pixels, as the window draws it: a button's face, a field's
// base, a tab page's pane, the window's own background.
#include "platform_gui/contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace ostrelle::test {

// Text drawn without smoothing for the life of the object, so that its pixels hold exactly the
// colour it is drawn in. Set before the windows are made: they copy the application's font.
class SharpText {
public:
    SharpText()
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(font);
    }
    ~SharpText() { QApplication::setFont(m_saved); }
    SharpText(const SharpText &) = delete;
    SharpText &operator=(const SharpText &) = delete;

private:
    QFont m_saved;
};

struct ShownText {
    QString where;  // the control's name and its text
    QColor text;
    QColor background;
    double ratio = 0;
    bool found = false;  // the text colour was found among the control's pixels
};

namespace readable_detail {

inline QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// Measures one text drawn in `colour` inside `area` (window coordinates) of `shot`.
inline ShownText measure(const QImage &shot, const QRect &area, const QColor &colour, const QString &where)
{
    ShownText shown;
    shown.where = where;
    shown.text = colour;
    const QRect inside = area.intersected(shot.rect());
    const QRgb ink = colour.rgb() | 0xFF000000u;
    QHash<QRgb, int> beside;
    QHash<QRgb, int> all;
    int inkPixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xFF000000u;
            ++all[pixel];
            if (pixel != ink)
                continue;
            ++inkPixels;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const QPoint near(x + dx, y + dy);
                    if (!inside.contains(near))
                        continue;
                    const QRgb other = shot.pixel(near) | 0xFF000000u;
                    if (other != ink)
                        ++beside[other];
                }
            }
        }
    }
    // A few pixels could be a border's or a picture's of the same colour; a text has more.
    shown.found = inkPixels >= 6;
    const QHash<QRgb, int> &counted = beside.isEmpty() ? all : beside;
    const auto commonest = std::max_element(counted.keyValueBegin(), counted.keyValueEnd(),
                                            [](const auto &a, const auto &b) { return a.second < b.second; });
    shown.background = commonest == counted.keyValueEnd() ? QColor() : QColor::fromRgb(commonest->first);
    shown.ratio = shown.background.isValid() ? contrastRatio(shown.text, shown.background) : 0;
    return shown;
}

inline QRect inWindow(const QWidget *control, const QRect &rect)
{
    return QRect(control->mapTo(control->window(), rect.topLeft()), rect.size());
}

} // namespace readable_detail

// Every text that `window` shows now: labels, buttons and check boxes with a caption, fields
// and text areas (what is or would be typed in them), tabs, menu titles and the rows of lists.
// A list may draw parts of a row in colours of its own (`accents`, such as a search's matches):
// each that a row shows counts as a text of its own.
inline QList<ShownText> shownTexts(QWidget &window, const QList<QColor> &accents = {})
{
    using namespace readable_detail;
    QApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Q_ASSERT(shot.devicePixelRatio() == 1);
    QList<ShownText> texts;
    const auto role = [](const QWidget *control, QPalette::ColorRole r) {
        return control->palette().color(QPalette::Active, r);
    };
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->window() != &window || !control->isVisible() || !control->isEnabled())
            continue;
        const QRect whole = inWindow(control, control->rect());
        if (!QRect(QPoint(), window.size()).intersects(whole))
            continue;
        if (auto *label = qobject_cast<QLabel *>(control)) {
            if (!label->text().trimmed().isEmpty())
                texts << measure(shot, whole, role(label, label->foregroundRole()), nameOf(label) + u' ' + label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (button->text().trimmed().isEmpty())
                continue;
            const bool push = qobject_cast<QPushButton *>(button);
            texts << measure(shot, whole, role(button, push ? QPalette::ButtonText : QPalette::WindowText),
                             nameOf(button) + u' ' + button->text());
        } else if (auto *field = qobject_cast<QLineEdit *>(control)) {
            ShownText shown = measure(shot, whole, role(field, QPalette::Text), nameOf(field) + u' ' + field->text());
            // An empty field is read by what would be typed into it: its base.
            if (field->text().isEmpty())
                shown.found = true;
            texts << shown;
        } else if (auto *area = qobject_cast<QPlainTextEdit *>(control)) {
            ShownText shown = measure(shot, inWindow(area->viewport(), area->viewport()->rect()),
                                      role(area, QPalette::Text), nameOf(area) + u' ' + area->toPlainText().left(20));
            if (area->toPlainText().isEmpty())
                shown.found = true;
            texts << shown;
        } else if (auto *tabs = qobject_cast<QTabBar *>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                texts << measure(shot, inWindow(tabs, tabs->tabRect(tab)), role(tabs, QPalette::WindowText),
                                 nameOf(tabs) + u' ' + tabs->tabText(tab));
        } else if (auto *bar = qobject_cast<QMenuBar *>(control)) {
            for (QAction *action : bar->actions()) {
                if (action->isVisible() && !action->text().isEmpty())
                    texts << measure(shot, inWindow(bar, bar->actionGeometry(action)), role(bar, QPalette::ButtonText),
                                     nameOf(bar) + u' ' + action->text());
            }
        } else if (auto *list = qobject_cast<QTreeWidget *>(control)) {
            QWidget *viewport = list->viewport();
            for (QTreeWidgetItem *item = list->topLevelItemCount() ? list->topLevelItem(0) : nullptr; item;
                 item = list->itemBelow(item)) {
                const QRect row = list->visualItemRect(item).intersected(viewport->rect());
                if (row.isEmpty())
                    continue;
                const QColor colour =
                    role(list, item->isSelected() ? QPalette::HighlightedText : QPalette::Text);
                texts << measure(shot, inWindow(viewport, row), colour, nameOf(list) + u' ' + item->text(0));
                for (const QColor &accent : accents) {
                    const ShownText part = measure(shot, inWindow(viewport, row), accent,
                                                   nameOf(list) + QStringLiteral(" part of ") + item->text(0));
                    if (part.found)
                        texts << part;
                }
            }
        }
    }
    return texts;
}

// The texts of `window` below `least`, or not drawn in their control's text colour, one line
// each; empty when every text can be read.
inline QStringList unreadableTexts(QWidget &window, const QList<QColor> &accents = {}, double least = 4.5)
{
    QStringList faults;
    for (const ShownText &shown : shownTexts(window, accents)) {
        if (!shown.found)
            faults << QStringLiteral("%1: not drawn in %2").arg(shown.where, shown.text.name());
        else if (shown.ratio < least)
            faults << QStringLiteral("%1: %2 on %3, %4:1")
                          .arg(shown.where, shown.text.name(), shown.background.name())
                          .arg(shown.ratio, 0, 'f', 2);
    }
    return faults;
}

} // namespace ostrelle::test
