#pragma once
// Whether controls show their texts whole in their fonts, and whether a window draws its texts
// in one size: what a larger desktop font must leave intact.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFrame>
#include <QWidget>

namespace ostrelle::test {

// The height of the line in which the field draws its text: what its frame and its margins
// leave of its own height, less the field's own pixel above and below.
inline int textLineHeight(const QLineEdit &field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    return contents.height() - margins.top() - margins.bottom() - 2;
}

// The field shows its text whole, descenders included, in its font.
inline bool textFitsField(const QLineEdit &field)
{
    return textLineHeight(field) >= QFontMetrics(field.font()).height();
}

// The button's label shows whole in its font, descenders included.
inline bool textFitsButton(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).height()
           >= QFontMetrics(button.font()).height();
}

// The first control of `window` whose text is not drawn at the desktop font's size, or is cut:
// a label lower or narrower than its text, a field lower than its line, a button or check box
// smaller than it asks for. Controls named in `ownSize` have a size of their own. Empty when
// there is none.
inline QString textFault(const QWidget &window, const QStringList &ownSize = {})
{
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    const auto fault = [](const QWidget *control, const QString &what) {
        return (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                : control->objectName())
               + u' ' + what;
    };
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        const bool text = qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control)
                          || qobject_cast<const QLineEdit *>(control) || qobject_cast<const QMenuBar *>(control);
        if (!text || control->window() != &window || ownSize.contains(control->objectName()))
            continue;
        const int size = QFontInfo(control->font()).pixelSize();
        if (size != desktop)
            return fault(control, QStringLiteral("drawn at %1 px, the desktop's font at %2 px").arg(size).arg(desktop));
        const QFontMetrics metrics(control->font());
        if (const auto *label = qobject_cast<const QLabel *>(control); label && !label->text().isEmpty()) {
            if (label->height() < metrics.height() || label->width() < metrics.horizontalAdvance(label->text()))
                return fault(control, QStringLiteral("cut"));
        } else if (const auto *field = qobject_cast<const QLineEdit *>(control)) {
            if (!textFitsField(*field))
                return fault(control, QStringLiteral("cut"));
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(control);
                   button && !button->text().isEmpty()) {
            if (button->width() < button->sizeHint().width())
                return fault(control, QStringLiteral("cut"));
            if (const auto *push = qobject_cast<const QPushButton *>(button); push && !textFitsButton(*push))
                return fault(control, QStringLiteral("cut"));
        }
    }
    return {};
}

} // namespace ostrelle::test
