#pragma once
// Checks of the property rows of the real main window: where they stand on the form page, what
// the mouse and Tab reach.
#include "editor/row_layout.h"
#include "mainwindow/form/property_row_controls.h"
#include "mainwindow/passwords_window.h"

#include "text_fit.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ostrelle::test {

// The next control after `control` that Tab would give the focus to.
inline QWidget *nextTabStop(QWidget *control)
{
    for (QWidget *next = control->nextInFocusChain(); next != control; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(next->window()) && next->isEnabled())
            return next;
    }
    return control;
}

// Where a control stands on the form page, whichever widget holds it.
inline QRect onPage(const PasswordsWindow &w, const QWidget *control)
{
    return QRect(control->mapTo(w.formPage(), QPoint(0, 0)), control->size());
}

// The mouse at the middle of the control, anywhere on the page, reaches it.
inline bool reachedByMouse(const PasswordsWindow &w, QWidget *control)
{
    QWidget *hit = w.formPage()->childAt(onPage(w, control).center());
    return hit == control || control->isAncestorOf(hit);
}

// Every listed row stands at its place on the page, whole inside what holds it, the mouse
// reaches each of its shown controls, and those in sight are repainted when they change; its
// inputs show their text whole; the description follows right below the last row. Rows whose
// controls are not made yet are looked up, which makes them, unless `madeOnly`: then they are
// passed over, and a fault when in sight.
// Rows are 30 px apart with the design's inputs 22 px high; a font that needs taller inputs
// keeps 8 px between them, the buttons in the middle of the row.
inline QString rowsAsShownFault(const PasswordsWindow &w, bool madeOnly = false)
{
    const QWidget *page = w.formPage();
    const QRect sight(page->mapFromParent(QPoint(0, 0)), page->parentWidget()->size());
    const int height = rowInputHeight(w);
    const int pitch = std::max(30, height + 8);
    const int down = (height - 22) / 2;
    for (qsizetype position = 0; position < w.PropertiesOrder.size(); ++position) {
        const qint64 index = w.PropertiesOrder.at(position);
        const int top = w.form_top() + pitch * int(position);
        const auto fault = [&](const QString &what) { return QStringLiteral("row %1: %2").arg(position).arg(what); };
        if (madeOnly && w.PropertyLabelInput.waiting(index)) {
            if (QRect(0, top, page->width(), pitch).intersects(sight))
                return fault(QStringLiteral("in sight without its controls"));
            continue;
        }
        if (onPage(w, w.PropertyLabelInput[index]).top() != top || onPage(w, w.PropertyLabel[index]).top() != top
            || onPage(w, w.PropertyValueInput[index]).top() != top
            || onPage(w, w.PropertyCopyButton[index]).top() != top + 2 + down
            || onPage(w, w.PropertyRunButton[index]).top() != top + 2 + down
            || onPage(w, w.PropertyDropdownButton[index]).top() != top + 3 + down)
            return fault(QStringLiteral("out of place"));
        if (w.PropertyLabelInput[index]->height() != height || w.PropertyValueInput[index]->height() != height
            || w.PropertyLabel[index]->height() != height - 2)
            return fault(QStringLiteral("not as high as the rows"));
        if (!textFitsField(*w.PropertyLabelInput[index]) || !textFitsField(*w.PropertyValueInput[index])
            || w.PropertyLabel[index]->height() < QFontMetrics(w.PropertyLabel[index]->font()).height())
            return fault(QStringLiteral("text cut"));
        for (QWidget *line : {static_cast<QWidget *>(w.PropertyLabelSeparatorLine[index]),
                              static_cast<QWidget *>(w.PropertyValueSeparatorLine[index])}) {
            if (line->isVisibleTo(page) && onPage(w, line).top() != editor::separatorLineY(top, height))
                return fault(QStringLiteral("separator line out of place"));
        }
        for (QWidget *control :
             {static_cast<QWidget *>(w.PropertyLabelInput[index]), static_cast<QWidget *>(w.PropertyLabel[index]),
              static_cast<QWidget *>(w.PropertyValueInput[index]), static_cast<QWidget *>(w.PropertyCopyButton[index]),
              static_cast<QWidget *>(w.PropertyRunButton[index]),
              static_cast<QWidget *>(w.PropertyDropdownButton[index])}) {
            if (!control->isVisibleTo(page))
                continue;
            if (!control->parentWidget()->rect().contains(control->geometry()))
                return fault(control->objectName() + QStringLiteral(" cut off"));
            if (!reachedByMouse(w, control))
                return fault(control->objectName() + QStringLiteral(" out of the mouse's reach"));
            if (onPage(w, control).intersects(sight) && !control->updatesEnabled())
                return fault(control->objectName() + QStringLiteral(" in sight but never repainted"));
        }
    }
    if (onPage(w, w.DescriptionInput).top() != w.form_top() + pitch * int(w.PropertiesOrder.size()))
        return QStringLiteral("description out of place");
    if (!reachedByMouse(w, w.DescriptionInput))
        return QStringLiteral("description out of the mouse's reach");
    return {};
}

} // namespace ostrelle::test
