/*
 * Turns the highlight of property rows on and off and moves it, together with the keyboard focus,
 * from row to row. No highlighted row is stored: the colour of a row's static label is the state,
 * written when a row is highlighted and read back to find the current one. Navigation picks a
 * target row, makes the listed rows plain, highlights the target and focuses its acting button.
 * Rows whose controls are not made yet are passed over when clearing and searching, but a target
 * row gets its controls.
 */
#include "mainwindow/form/property_row_highlight.h"

#include "app/pictures.h"
#include "editor/property_actions.h"
#include "mainwindow/form/record_form.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/screen.h"

#include <QApplication>
#include <QDebug>
#include <QPushButton>

namespace ostrelle {

namespace {

// The highlight colour, or the platform's own text colour of that kind of control when plain.
void setTextColour(QWidget *control, QPalette::ColorRole role, const std::optional<QColor> &colour)
{
    QPalette palette = control->palette();
    // The plain colour comes from the application's palette for this class of widget, because the
    // control's own palette may still hold the highlight colour.
    palette.setColor(role, colour.value_or(QApplication::palette(control).color(role)));
    control->setPalette(palette);
}

void setPicture(PictureCanvas *button, const QString &name)
{
    // An empty name leaves the button's present picture as it is.
    if (!name.isEmpty())
        button->setBackdrop(PictureStore::shared().picture(name));
}

} // namespace

PropertyRowHighlight::PropertyRowHighlight(PasswordsWindow &window)
    : w(window)
{
}

void PropertyRowHighlight::highlight_property(qint64 index, bool on)
{
    if (w.highlight_property_lock) {
        qDebug() << "Properties highlighting locked";
        return;
    }
    const editor::HighlightLook look =
        editor::highlightLook(w.PropertyTypes.value(index), on, w.CancelButton->isEnabled(), platform::isDarkMode());
    // Looking a row up with [] makes its controls if it is still waiting, so callers that must not
    // cause this check waiting() first.
    setTextColour(w.PropertyLabelInput[index], QPalette::Text, look.textColour);
    setTextColour(w.PropertyLabel[index], QPalette::WindowText, look.textColour);
    setTextColour(w.PropertyValueInput[index], QPalette::Text, look.textColour);
    setPicture(w.PropertyCopyButton[index], look.copyPicture);
    setPicture(w.PropertyRunButton[index], look.runPicture);
    setPicture(w.PropertyDropdownButton[index], look.menuPicture);
}

void PropertyRowHighlight::highlight_property_clear_all()
{
    // A row that waits for its controls has no highlight to clear.
    for (const qint64 index : w.PropertiesOrder) {
        if (!w.PropertyLabel.waiting(index))
            highlight_property(index, false);
    }
}

qint64 PropertyRowHighlight::current_property_index() const
{
    // The result is a control index, not a display position. The waiting test has to come first,
    // since reading the label would otherwise make the controls of each waiting row searched.
    return editor::currentPropertyIndex(w.recordForm().rows().rows().order(), [this](editor::ControlIndex index) {
        return !w.PropertyLabel.waiting(index)
            && editor::isHighlightColour(w.PropertyLabel[index]->palette().color(QPalette::WindowText));
    });
}

void PropertyRowHighlight::key_navigation_properties(qint64 position, editor::NavigationDirection direction)
{
    const editor::PropertyRows &rows = w.recordForm().rows().rows();
    const std::optional<editor::ControlIndex> target = editor::navigationTarget(rows, position, direction);
    if (!target)
        return;
    // Clearing comes after the target is known, so a move that lands nowhere keeps the present
    // highlight. While highlight_property_lock is set the looks stay unchanged, but the focus
    // still moves.
    highlight_property_clear_all();
    highlight_property(*target, true);
    switch (editor::actingButton(editor::propertyKind(w.PropertyTypes.value(*target)))) {
    case editor::ActingButton::Copy: w.PropertyCopyButton[*target]->setFocus(); break;
    case editor::ActingButton::Run: w.PropertyRunButton[*target]->setFocus(); break;
    case editor::ActingButton::None: break;
    }
}

void PropertyRowHighlight::key_naviagtion_last_property()
{
    // Without a remembered start for the current record, both highlight and focus stay where they
    // are.
    if (const std::optional<qint64> start = editor::lastPropertyStart(w.LastUsedPropertyPosition, w.CurrentRecordID))
        key_navigation_properties(*start, editor::NavigationDirection::None);
}

} // namespace ostrelle
