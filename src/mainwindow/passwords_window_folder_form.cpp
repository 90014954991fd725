// The folder form on the main window: a folder's title and description in the place of the
// record form, opened for a new folder or to edit one. The rules are editor/folder_form.h.
#include "mainwindow/passwords_window.h"

#include "app/pictures.h"
#include "browser/folders.h"
#include "browser/search_passwords_box.h"
#include "editor/folder_form.h"
#include "mainwindow/positions.h"
#include "platform_gui/screen.h"
#include "store/credential.h"

#include <QPushButton>

namespace ostrelle {

void PasswordsWindow::folder_form_show(qint64 folderId, qint64 parentId)
{
    clear_form();
    const editor::FolderFormTarget target = editor::folderFormTarget(folderId, parentId);
    m_folderForm = target;
    CurrentFolderID = target.folderId;
    CurrentParentFolderID = target.parentId;
    FolderTitleInput2->clear();
    const editor::FolderFormPlacement place = editor::folderFormPlacement(target.parentShown());
    if (place.parentShown) {
        FolderParentTitleLabel->move(Form_left(), place.parentTop);
        FolderParentTitleLabel->setText(folders->current_folder_path(target.parentId));
        FolderParentTitleLabel->resize(
            editor::folderPathLabelWidth(pos->text_width(FolderParentTitleLabel->text(), FolderParentTitleLabel)),
            FolderParentTitleLabel->height());
        FolderParentTitleLabel->show();
    }
    // The information panel shows a folder's title in the same label.
    FolderTitleLabel->setText(QStringLiteral("Folder Title"));
    FolderTitleLabel->move(Form_left(), place.titleTop);
    FolderTitleLabel->show();
    CancelFolderButton->move(Form_left(), place.buttonsTop);
    CancelFolderButton->show();
    SaveFolderButton->move(form_values_left(), place.buttonsTop);
    SaveFolderButton->show();
    KeyGreyBig->hide();
    NewPasswordButton->setEnabled(false);

    if (target.editing()) {
        const FoundFolder folder = CredentialInstance->find_folder(target.folderId, -1);
        FolderTitleInput2->setWholeText(folder.title);
        DescriptionInput->setWholeText(folder.description);
    } else {
        DescriptionInput->setWholeText(QString());
    }
    FolderTitleInput2->move(form_values_left(), place.titleTop);
    FolderTitleInput2->show();
    FolderTitleInput2->setFocus();
    focusLater(editor::kFolderTitleRefocusMilliseconds, FolderTitleInput2, [this] { FolderTitleInput2->setFocus(); });

    DescriptionInput->show();
    DescriptionInput->setEnabled(true);
    DescriptionInput->setReadOnly(false);
    DescriptionInput->move(DescriptionInput->x(), place.descriptionTop);
    DescriptionLabel->move(DescriptionLabel->x(), place.descriptionTop);
    DescriptionLabel->show();
    set_text_area_height(DescriptionInput);
    LayoutPartDragFormLabelIcon->show();
    pos->adjust_withs_to_required_min(-1, editor::kFolderFormMinLabelWidth, editor::kFolderFormMinValueWidth);
}

void PasswordsWindow::folder_form_hide()
{
    for (QWidget *control : {static_cast<QWidget *>(CancelFolderButton), static_cast<QWidget *>(SaveFolderButton),
                             static_cast<QWidget *>(FolderTitleInput2), static_cast<QWidget *>(FolderTitleLabel)})
        control->hide();
    KeyGreyBig->setBackdrop(platform::isDarkMode() ? pictures::key_grey_big_for_darkmode() : pictures::key_grey_big());
    KeyGreyBig->show();
    FolderParentTitleLabel->hide();
    NewPasswordButton->setEnabled(true);
    CurrentFolderID = -1;
    CurrentParentFolderID = -1;
    LayoutPartDragFormLabelIcon->hide();
    DescriptionLabel->hide();
    DescriptionInput->hide();
}

void PasswordsWindow::CancelFolderButton_Action(QPushButton *) { folder_form_hide(); }

// Goes by the folder and parent the form was opened with: expanding a folder row meanwhile moves
// CurrentFolderID, and the save must still reach the folder that was shown. A database error
// (a file another program holds locked, a damaged page) stores nothing and leaves the form open
// with the texts; its message says so.
void PasswordsWindow::SaveFolderButton_Action(QPushButton *)
{
    const QString notSaved =
        QStringLiteral("The folder was not saved. Your changes are still in the form, so that you can save them again.");
    editor::FolderSaveOutcome outcome;
    if (!platform::guardedWrite(notSaved, [&] {
            outcome = editor::saveFolder(*CredentialInstance, m_folderForm, FolderTitleInput2->wholeText(),
                                         DescriptionInput->wholeText(),
                                         DescriptionInput->isEdited() ? editor::DescriptionOrigin::Typed
                                                                      : editor::DescriptionOrigin::Stored);
        }))
        return;
    if (outcome.closed) {
        show_hint(outcome.hint.text, outcome.hint.alert, 400);
        folder_form_hide();
        CurrentFolderID = outcome.currentFolderId;
        list_folders();
        refresh_folder_view();
        if (outcome.selectFolderRow >= 1)
            folders->select_box_row(outcome.selectFolderRow, QStringLiteral("folder"));
    } else {
        // The store refuses an insert without a word (a file another program holds locked), and
        // an update that finds no row: an alert hint alone would leave the user guessing.
        showMessage(m_folderForm.editing() ? QStringLiteral("The folder could not be updated.")
                                           : QStringLiteral("The folder could not be created."),
                    notSaved);
    }
    LayoutPartDragFormLabelIcon->hide();
}

void PasswordsWindow::FolderTitleInput2_TextChange(DesignTextField *control) { set_inputs_width(control); }
void PasswordsWindow::FolderTitleInput2_Open(DesignTextField *control) { set_inputs_width(control); }

// A new folder under the list's selection, or at the top level when nothing is selected.
bool PasswordsWindow::_PasswordsNewFolder_Action()
{
    const bool selected = SearchPasswordsBox->selectedRow() >= 0;
    folder_form_show(-1, editor::newFolderMenuParent(selected, selected ? folders->parent_folder_id() : -1));
    return true;
}

} // namespace ostrelle
