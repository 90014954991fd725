// The record form's entry points and the handlers of its controls on the main window: each
// hands over to RecordForm and its property rows.
#include "mainwindow/passwords_window.h"

#include "app/pictures.h"
#include "browser/folders.h"
#include "browser/search_passwords_box.h"
#include "editor/property_actions.h"
#include "editor/property_navigation.h"
#include "mainwindow/form/record_form.h"
#include "editor/record_templates.h"
#include "widgets/key_text.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPushButton>

namespace ostrelle {

namespace {

constexpr QLatin1String kTab("09");

// Whether a control can take the keyboard focus now.
bool canTakeFocus(const QWidget *control)
{
    return control && control->isVisible() && control->isEnabled();
}

// The folder that the record list's selection stands for: the selected folder, the folder of the
// selected record, or the top level (-1).
qint64 selectedParentFolder(const PasswordsWindow &w)
{
    return w.folders ? w.folders->parent_folder_id() : -1;
}

// A template starts in folder `folderId` (below 1: the top level) whatever the form held.
void startTemplate(PasswordsWindow &w, editor::RecordTemplate recordTemplate, qint64 folderId)
{
    w.clear_form();
    w.CurrentFolderID = folderId;
    w.recordForm().new_password_form(QStringLiteral("login"));
    w.create_properties_set(editor::templateProperties(recordTemplate));
}

// A handler's key text as the key tables read it, with Shift as the key event recorded it (the
// application's modifier state is the one of the event being delivered).
editor::KeyPress keyPressOf(const QString &key)
{
    static const QHash<QString, int> qtKeys{
        {QStringLiteral("1C"), Qt::Key_Left},   {QStringLiteral("1D"), Qt::Key_Right},
        {QStringLiteral("1E"), Qt::Key_Up},     {QStringLiteral("1F"), Qt::Key_Down},
        {QStringLiteral("09"), Qt::Key_Tab},    {QStringLiteral("0D"), Qt::Key_Return},
        {QStringLiteral("03"), Qt::Key_Enter},  {QStringLiteral("20"), Qt::Key_Space},
    };
    return editor::keyPress(qtKeys.value(keyCode(key), Qt::Key_unknown), QGuiApplication::keyboardModifiers());
}

// The keys on a row's copy or run button: the key table's action on row `index`.
bool propertyButtonKeyDown(PasswordsWindow &w, editor::PropertyButton button, qint64 index, const QString &key)
{
    using Action = editor::ButtonKeyAction;
    const editor::ButtonKeyResult result = editor::buttonKeyResult(button, keyPressOf(key));
    const qint64 position = w.properties_position(index);
    PropertyRowActions &actions = w.recordForm().actions();
    switch (result.action) {
    case Action::None:
        break;
    case Action::NavigateDown:
        w.recordForm().highlight().key_navigation_properties(position, editor::NavigationDirection::Down);
        break;
    case Action::NavigateUp:
        w.recordForm().highlight().key_navigation_properties(position, editor::NavigationDirection::Up);
        break;
    case Action::FocusRecordList:
        w.SearchPasswordsBox->setFocus();
        break;
    case Action::RememberThenCopy:
        editor::rememberPropertyPosition(w.LastUsedPropertyPosition, w.CurrentRecordID, position);
        actions.copy_property(index, true);
        break;
    case Action::RunThenRemember:
        actions.run_property(index, true);
        editor::rememberPropertyPosition(w.LastUsedPropertyPosition, w.CurrentRecordID, position);
        break;
    case Action::FocusSearchField:
        w.SearchInput->setFocus();
        break;
    case Action::FocusFirstListRow:
        w.SearchPasswordsBox->setFocus();
        w.SearchPasswordsBox->selectRow(0);
        break;
    }
    return result.consumed;
}

} // namespace

void PasswordsWindow::set_form_status(const QString &state) { m_recordForm->set_form_status(state); }
void PasswordsWindow::clear_form() { m_recordForm->clear_form(); }
bool PasswordsWindow::description_present() const { return m_recordForm->description_present(); }
void PasswordsWindow::set_inputs_width(DesignTextField *field) { m_recordForm->set_inputs_width(field); }
void PasswordsWindow::set_focus_titleinput() { TitleInput->setFocus(); }
void PasswordsWindow::load_record(qint64 id) { m_recordForm->load_record(id); }
bool PasswordsWindow::form_status_changed() { return m_recordForm->form_status_changed(); }
void PasswordsWindow::SetSyncedAt() { m_recordForm->SetSyncedAt(); }
bool PasswordsWindow::validate_inputs(bool show) { return m_recordForm->validate_inputs(show); }
void PasswordsWindow::create_properties_set(const Json &properties) { m_recordForm->create_properties_set(properties); }
QString PasswordsWindow::properties_json() const { return m_recordForm->properties_json(); }

QString PasswordsWindow::attributes_string(const QString &title, const QString &properties, const QString &description)
{
    return RecordForm::attributes_string(title, properties, description);
}

// --- Property rows ----------------------------------------------------------------------------

void PasswordsWindow::create_property(const QString &type, qint64 position, const QString &label, const QString &value)
{
    m_recordForm->rows().create_property(type, position, label, value);
}

void PasswordsWindow::order_properties() { m_recordForm->rows().order_properties(); }
void PasswordsWindow::delete_property(qint64 index) { m_recordForm->rows().delete_property(index); }
void PasswordsWindow::clear_properties() { m_recordForm->rows().clear_properties(); }
qint64 PasswordsWindow::properties_position(qint64 index) const { return m_recordForm->rows().properties_position(index); }

qint64 PasswordsWindow::property_order_position_from_index(qint64 index) const
{
    return m_recordForm->rows().properties_position(index);
}

void PasswordsWindow::move_property(qint64 index, const QString &direction)
{
    const bool up = direction.compare(QLatin1String("up"), Qt::CaseInsensitive) == 0;
    m_recordForm->rows().move_property(index, up ? editor::MoveDirection::Up : editor::MoveDirection::Down);
}

// Both steps follow a Tab and land as Tab does: a field reached anew has its whole text selected.
void PasswordsWindow::focus_on_property_label_input()
{
    if (DesignTextField *labelInput = PropertyLabelInput[CurrentPropertyIndex])
        labelInput->setFocus(Qt::TabFocusReason);
}

void PasswordsWindow::focus_on_property_value_input()
{
    if (DesignTextField *valueInput = PropertyValueInput[CurrentPropertyIndex])
        valueInput->setFocus(Qt::TabFocusReason);
}

// --- Title and description ----------------------------------------------------------------------

void PasswordsWindow::TitleInput_KeyUp(DesignTextField *, const QString &) { form_status_changed(); }
void PasswordsWindow::TitleInput_Open(DesignTextField *control) { set_inputs_width(control); }
void PasswordsWindow::TitleInput_TextChange(DesignTextField *control) { set_inputs_width(control); }

// Tab leads on to the top row's label input. The focus moves before the next key is read: a
// move left for later would come after keys typed quickly behind the Tab and take the focus
// back from where they went. Without a row to go to, the platform moves the focus.
bool PasswordsWindow::TitleInput_KeyDown(DesignTextField *, const QString &key)
{
    if (keyCode(key) != kTab || PropertiesOrder.isEmpty())
        return false;
    CurrentPropertyIndex = PropertiesOrder.first();
    if (!canTakeFocus(PropertyLabelInput[CurrentPropertyIndex]))
        return false;
    focus_on_property_label_input();
    return true;
}

void PasswordsWindow::DescriptionInput_KeyUp(DesignTextArea *, const QString &) { form_status_changed(); }
void PasswordsWindow::DescriptionInput_TextChange(DesignTextArea *control) { set_text_area_height(control); }
void PasswordsWindow::DescriptionInput_GotFocus(DesignTextArea *control) { set_text_area_height(control); }

bool PasswordsWindow::TitleCopyButton_MouseDown(PictureCanvas *, int, int)
{
    m_recordForm->copyTitle();
    return false;
}

void PasswordsWindow::TitleCopyButton_MouseEnter(PictureCanvas *control) { control->setBackdrop(pictures::copy_highlighted()); }
void PasswordsWindow::TitleCopyButton_MouseExit(PictureCanvas *control) { control->setBackdrop(pictures::copy()); }

// --- Buttons ------------------------------------------------------------------------------------

void PasswordsWindow::SaveButton_Action(QPushButton *) { m_recordForm->save(); }
void PasswordsWindow::EditButton_Action(QPushButton *) { m_recordForm->edit(); }
void PasswordsWindow::CancelButton_Action(QPushButton *) { m_recordForm->cancel(); }
void PasswordsWindow::DeleteButton_Action(QPushButton *) { m_recordForm->remove(); }

// --- Property rows' events: the change check follows every key typed into a row ------------------

void PasswordsWindow::PropertyValueInput_KeyUp(DesignTextField *, const QString &) { form_status_changed(); }
void PasswordsWindow::PropertyLabelInput_KeyUp(DesignTextField *, const QString &) { form_status_changed(); }

// --- Templates and the new-record menu ------------------------------------------------------------

void PasswordsWindow::new_login(qint64 folderId) { startTemplate(*this, editor::RecordTemplate::Login, folderId); }
void PasswordsWindow::new_password(qint64 folderId) { startTemplate(*this, editor::RecordTemplate::Password, folderId); }
void PasswordsWindow::new_emailaddress(qint64 folderId)
{
    startTemplate(*this, editor::RecordTemplate::Emailaddress, folderId);
}
void PasswordsWindow::new_credit_card(qint64 folderId)
{
    startTemplate(*this, editor::RecordTemplate::CreditCard, folderId);
}

// "+" is also the window's cancel button: Escape presses it, and then only a pointer over it
// opens the menu. A click, Space on the focused button or an assistive tool's press opens it
// wherever the pointer is: at the pointer when it is over the button, else below the button.
void PasswordsWindow::NewPasswordButton_Action(QPushButton *button)
{
    const bool pointerOver =
        editor::mouseIsOverButton(button->parentWidget()->mapFromGlobal(QCursor::pos()), button->geometry());
    if (m_escapePress && !pointerOver)
        return;
    QMenu menu(this);
    for (const editor::NewRecordMenuItem &item : editor::newRecordMenuItems()) {
        if (item.action == editor::NewRecordMenuItem::Action::Separator)
            menu.addSeparator();
        else
            menu.addAction(item.text);
    }
    const QAction *chosen = menu.exec(pointerOver ? QCursor::pos() : button->mapToGlobal(QPoint(0, button->height())));
    // The list's selection as it is once the menu has closed.
    const qint64 folderId = selectedParentFolder(*this);
    CurrentFolderID = -1;
    const std::optional<editor::NewRecordMenuItem> choice =
        editor::newRecordMenuChoice(chosen ? chosen->text() : QString());
    if (!choice)
        return;
    if (choice->action == editor::NewRecordMenuItem::Action::Folder)
        folder_form_show(-1, folderId);
    else
        startTemplate(*this, choice->recordTemplate, folderId);
}

// The menu bar's items start their template whatever the form holds.
bool PasswordsWindow::_PasswordsNewPassword_Action()
{
    new_login(selectedParentFolder(*this));
    return true;
}

bool PasswordsWindow::_PasswordsNewEmailaddress_Action()
{
    new_emailaddress(selectedParentFolder(*this));
    return true;
}

// --- Property actions ------------------------------------------------------------------------------

// Copying a password or name row remembers it as the record's last used property; other rows are
// only copied.
bool PasswordsWindow::PropertyCopyButton_MouseDown(PictureCanvas *control, int, int)
{
    const qint64 index = control->Index;
    m_recordForm->actions().copy_property(index, false);
    if (editor::copyClickMarksRow(PropertyTypes.value(index))) {
        const qint64 position = properties_position(index);
        editor::rememberPropertyPosition(LastUsedPropertyPosition, CurrentRecordID, position);
        m_recordForm->highlight().key_navigation_properties(position, editor::NavigationDirection::None);
        ClickedPropertyIndex = index;
    }
    return false;
}

bool PasswordsWindow::PropertyRunButton_MouseDown(PictureCanvas *control, int, int)
{
    const qint64 index = control->Index;
    m_recordForm->actions().run_property(index, false);
    const qint64 position = properties_position(index);
    m_recordForm->highlight().key_navigation_properties(position, editor::NavigationDirection::None);
    editor::rememberPropertyPosition(LastUsedPropertyPosition, CurrentRecordID, position);
    ClickedPropertyIndex = index;
    return false;
}

// Hovering a copy button highlights its row; the row clicked last is released first when the
// pointer reaches another row, and stays highlighted when the pointer leaves it.
void PasswordsWindow::PropertyCopyButton_MouseEnter(PictureCanvas *control)
{
    PropertyRowHighlight &rows = m_recordForm->highlight();
    if (editor::copyEnterReleasesClickedRow(ClickedPropertyIndex, control->Index)) {
        ClickedPropertyIndex = -1;
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        rows.highlight_property_clear_all();
        SearchPasswordsBox->setFocus();
    }
    rows.highlight_property(control->Index, true);
}

void PasswordsWindow::PropertyCopyButton_MouseExit(PictureCanvas *control)
{
    if (editor::copyExitMakesRowPlain(ClickedPropertyIndex, control->Index))
        m_recordForm->highlight().highlight_property(control->Index, false);
}

void PasswordsWindow::PropertyRunButton_MouseEnter(PictureCanvas *control)
{
    m_recordForm->highlight().highlight_property(control->Index, true);
    ClickedPropertyIndex = -1;
}

void PasswordsWindow::PropertyRunButton_MouseExit(PictureCanvas *control)
{
    m_recordForm->highlight().highlight_property(control->Index, false);
}

void PasswordsWindow::key_naviagtion_last_property() { m_recordForm->highlight().key_naviagtion_last_property(); }

// --- Keyboard navigation ----------------------------------------------------------------------------

// Tab, with or without Shift, moves on to the same row's value input at once, as Tab in the
// title does; a row without one leaves the key to the platform.
bool PasswordsWindow::PropertyLabelInput_KeyDown(DesignTextField *control, const QString &key)
{
    if (!editor::labelInputKeyFocusesValue(keyPressOf(key)))
        return false;
    CurrentPropertyIndex = control->Index;
    if (!canTakeFocus(PropertyValueInput[CurrentPropertyIndex]))
        return false;
    focus_on_property_value_input();
    return true;
}

bool PasswordsWindow::PropertyCopyButton_KeyDown(PictureCanvas *control, const QString &key)
{
    return propertyButtonKeyDown(*this, editor::PropertyButton::Copy, control->Index, key);
}

bool PasswordsWindow::PropertyRunButton_KeyDown(PictureCanvas *control, const QString &key)
{
    return propertyButtonKeyDown(*this, editor::PropertyButton::Run, control->Index, key);
}

} // namespace ostrelle
