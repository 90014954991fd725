// The record form's entry points on the main window: each hands over to RecordForm. The
// handlers of the form's controls change nothing until the record editor fills them in; the
// change check already follows every key typed into the title and the description.
#include "mainwindow/passwords_window.h"

#include "editor/record_form.h"

namespace ostrelle {

void PasswordsWindow::set_form_status(const QString &state) { m_recordForm->set_form_status(state); }
void PasswordsWindow::clear_form() { m_recordForm->clear_form(); }
void PasswordsWindow::load_record(qint64 id) { m_recordForm->load_record(id); }
bool PasswordsWindow::form_status_changed() { return m_recordForm->form_status_changed(); }
void PasswordsWindow::create_properties_set(const Json &properties) { m_recordForm->create_properties_set(properties); }
QString PasswordsWindow::properties_json() const { return m_recordForm->properties_json(); }

QString PasswordsWindow::attributes_string(const QString &title, const QString &properties, const QString &description)
{
    return RecordForm::attributes_string(title, properties, description);
}

void PasswordsWindow::order_properties() {}
void PasswordsWindow::SetSyncedAt() {}

void PasswordsWindow::DescriptionInput_KeyUp(DesignTextArea *, const QString &) { form_status_changed(); }
void PasswordsWindow::DescriptionInput_TextChange(DesignTextArea *) {}
void PasswordsWindow::DescriptionInput_GotFocus(DesignTextArea *) {}
void PasswordsWindow::TitleInput_KeyUp(DesignTextField *, const QString &) { form_status_changed(); }
void PasswordsWindow::TitleInput_Open(DesignTextField *) {}
void PasswordsWindow::TitleInput_TextChange(DesignTextField *) {}
bool PasswordsWindow::TitleInput_KeyDown(DesignTextField *, const QString &) { return false; }
void PasswordsWindow::SaveButton_Action(QPushButton *) {}
void PasswordsWindow::EditButton_Action(QPushButton *) {}
void PasswordsWindow::CancelButton_Action(QPushButton *) {}
void PasswordsWindow::DeleteButton_Action(QPushButton *) {}
void PasswordsWindow::NewPasswordButton_Action(QPushButton *) {}
void PasswordsWindow::CancelFolderButton_Action(QPushButton *) {}
void PasswordsWindow::SaveFolderButton_Action(QPushButton *) {}
void PasswordsWindow::FolderTitleInput2_TextChange(DesignTextField *) {}
void PasswordsWindow::FolderTitleInput2_Open(DesignTextField *) {}
bool PasswordsWindow::TitleCopyButton_MouseDown(PictureCanvas *, int, int) { return false; }
void PasswordsWindow::TitleCopyButton_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::TitleCopyButton_MouseExit(PictureCanvas *) {}

void PasswordsWindow::new_login(qint64) {}
void PasswordsWindow::new_password(qint64) {}
void PasswordsWindow::new_credit_card(qint64) {}
void PasswordsWindow::new_emailaddress(qint64) {}
void PasswordsWindow::folder_form_show(qint64, qint64) {}
void PasswordsWindow::key_naviagtion_last_property() {}

void PasswordsWindow::PropertyValueInput_KeyUp(DesignTextField *, const QString &) {}
void PasswordsWindow::PropertyLabelInput_KeyUp(DesignTextField *, const QString &) {}
bool PasswordsWindow::PropertyLabelInput_KeyDown(DesignTextField *, const QString &) { return false; }
bool PasswordsWindow::PropertyCopyButton_MouseDown(PictureCanvas *, int, int) { return false; }
void PasswordsWindow::PropertyCopyButton_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::PropertyCopyButton_MouseExit(PictureCanvas *) {}
bool PasswordsWindow::PropertyCopyButton_KeyDown(PictureCanvas *, const QString &) { return false; }
bool PasswordsWindow::PropertyDropdownButton_MouseDown(PictureCanvas *, int, int) { return false; }
void PasswordsWindow::PropertyDropdownButton_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::PropertyDropdownButton_MouseExit(PictureCanvas *) {}
bool PasswordsWindow::PropertyRunButton_MouseDown(PictureCanvas *, int, int) { return false; }
void PasswordsWindow::PropertyRunButton_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::PropertyRunButton_MouseExit(PictureCanvas *) {}
bool PasswordsWindow::PropertyRunButton_KeyDown(PictureCanvas *, const QString &) { return false; }

} // namespace ostrelle
