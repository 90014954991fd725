// The record list's entry points on the main window. The record browser fills them in; until
// then the list stays empty and its events change nothing.
#include "mainwindow/passwords_window.h"

#include "browser/search_passwords_box.h"
#include "store/credential.h"

namespace ostrelle {

// Same result as a full read of the record: its folder, 0 at the top level, and 0 for an id
// that no row holds any more. The row is read without decrypting the record, so closing the
// window and opening a record cost no second key derivation.
void PasswordsWindow::constrain_current_folder_to_current_item()
{
    if (CurrentRecordID < 1)
        return;
    CurrentFolderID = CredentialInstance->record_folder_id(CurrentRecordID).value_or(0);
}

void PasswordsWindow::refresh_folder_view() {}
void PasswordsWindow::search_box_colors() {}
void PasswordsWindow::highlight_parent_folder_row() {}
void PasswordsWindow::find_records(bool) {}
void PasswordsWindow::list_folders() {}

void PasswordsWindow::SearchInput_KeyUp(DesignTextField *, const QString &) {}
bool PasswordsWindow::SearchInput_KeyDown(DesignTextField *, const QString &) { return false; }
void PasswordsWindow::SearchInput_GotFocus(DesignTextField *) {}
bool PasswordsWindow::SearchPasswordsBox_MouseDown(ostrelle::SearchPasswordsBox *, int, int) { return false; }
void PasswordsWindow::SearchPasswordsBox_ExpandRow(ostrelle::SearchPasswordsBox *, QTreeWidgetItem *) {}
void PasswordsWindow::SearchPasswordsBox_CollapseRow(ostrelle::SearchPasswordsBox *, QTreeWidgetItem *) {}
bool PasswordsWindow::SearchPasswordsBox_KeyDown(ostrelle::SearchPasswordsBox *, const QString &) { return false; }
bool PasswordsWindow::ResetFindButton_MouseDown(PictureCanvas *, int, int) { return false; }

} // namespace ostrelle
