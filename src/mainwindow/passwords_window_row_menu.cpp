// The property rows' menu button on the main window: the pop-up built from the row's state at
// each press and the choice carried out, the hover highlight, showing and hiding a password, and
// the password generator's link to the row it fills.
#include "mainwindow/passwords_window.h"

#include "app/pictures.h"
#include "app/preferences.h"
#include "editor/property_actions.h"
#include "editor/property_menu.h"
#include "editor/property_navigation.h"
#include "mainwindow/form/record_form.h"
#include "generator/password_generator_window.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QPushButton>

namespace ostrelle {

// --- The menu ------------------------------------------------------------------------------------

QStringList PasswordsWindow::property_menu_items(qint64 index) const
{
    const bool advanced = PreferencesInstance && PreferencesInstance->AdvancedOptions;
    return editor::propertyMenuItems(
        editor::propertyMenuState(m_recordForm->rows().rows(), index, CancelButton->isEnabled(), advanced));
}

// Builds the menu anew from the row's state, shows it at the pointer and waits for the choice.
bool PasswordsWindow::PropertyDropdownButton_MouseDown(PictureCanvas *control, int, int)
{
    const qint64 index = control->Index;
    QMenu menu(this);
    for (const QString &item : property_menu_items(index)) {
        if (item == editor::kMenuSeparator)
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    const QAction *chosen = menu.exec(QCursor::pos());
    // The pop-up holds the pointer while it is open, so the button is told of no leaving: the
    // hover ends here when the pointer is no longer over it.
    if (!control->rect().contains(control->mapFromGlobal(QCursor::pos())))
        PropertyDropdownButton_MouseExit(control);
    property_menu_choice(index, chosen ? chosen->text() : QString());
    return true;
}

void PasswordsWindow::property_menu_choice(qint64 index, const QString &item)
{
    // The row may have moved while the menu was open: its place is read now.
    const editor::PropertyMenuChoice choice = editor::propertyMenuChoice(item, properties_position(index));
    switch (choice.action) {
    case editor::PropertyMenuAction::None:
        return;
    case editor::PropertyMenuAction::GeneratePassword:
        generate_password_for(index);
        return;
    case editor::PropertyMenuAction::Show:
        show_password(index);
        return;
    case editor::PropertyMenuAction::Hide:
        hide_the_password(index);
        return;
    case editor::PropertyMenuAction::AddProperty:
        create_property(choice.type, choice.position, QString(), QString());
        form_status_changed();
        return;
    case editor::PropertyMenuAction::MoveUp:
        move_property(index, QStringLiteral("up"));
        return;
    case editor::PropertyMenuAction::MoveDown:
        move_property(index, QStringLiteral("down"));
        return;
    case editor::PropertyMenuAction::Remove:
        delete_property(index);
        order_properties();
        form_status_changed();
        return;
    }
}

void PasswordsWindow::generate_password_for(qint64 index)
{
    auto *sheet = new PasswordGeneratorWindow(this, index, this);
    highlight_property(index, true);
    highlight_property_lock = true;
    sheet->open();
}

// --- Hover ---------------------------------------------------------------------------------------

void PasswordsWindow::PropertyDropdownButton_MouseEnter(PictureCanvas *control)
{
    const qint64 index = control->Index;
    if (editor::propertyKind(PropertyTypes.value(index)) == editor::PropertyKind::Password
        || CancelButton->isEnabled())
        highlight_property(index, true);
}

// Unlike the copy button's, this highlight ends with the pointer's leaving, clicked row or not.
void PasswordsWindow::PropertyDropdownButton_MouseExit(PictureCanvas *control)
{
    highlight_property(control->Index, false);
}

// --- Highlight, show and hide ----------------------------------------------------------------------

// The row's looks, the show and the mask live with the record form; the menu and the generator
// reach them through the window's own names.
void PasswordsWindow::highlight_property(qint64 index, bool on)
{
    if (PropertyLabelInput[index])
        m_recordForm->highlight().highlight_property(index, on);
}

void PasswordsWindow::show_password(qint64 index)
{
    if (PropertyValueInput[index])
        m_recordForm->actions().show_password(index);
}

// Masks the row of the latest show in view mode, whatever the form's mode is by now.
void PasswordsWindow::hide_pw()
{
    hide_the_password(method_integer_param);
}

void PasswordsWindow::hide_the_password(qint64 index)
{
    if (PropertyValueInput[index])
        m_recordForm->actions().hide_the_password(index);
}

// --- The generator's way into the window -----------------------------------------------------------

void PasswordsWindow::setPropertyValue(qint64 index, const QString &value)
{
    if (DesignTextField *input = PropertyValueInput[index])
        input->setWholeText(value);
}

void PasswordsWindow::setHighlightPropertyLock(bool locked) { highlight_property_lock = locked; }

} // namespace ostrelle
