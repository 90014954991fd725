// The folder information panel: a folder's title and description, read-only, in the form area
// in place of a record.
#include "mainwindow/passwords_window.h"

#include "mainwindow/control_metrics.h"
#include "mainwindow/folder_info_geometry.h"
#include "mainwindow/positions.h"
#include "store/credential.h"

namespace ostrelle {

using namespace mainwindow;

// Its caller passes only folders of the list whose description it has just read; an id that no
// row holds leaves the form as it is.
void PasswordsWindow::show_folder_info(qint64 folderId)
{
    const FoundFolder folder = CredentialInstance->find_folder(folderId, -1);
    if (folder.id < 1)
        return;
    clear_form();

    // Measured at the width the description has before the form's pass widens it.
    const FolderInfoGeometry geometry = folderInfoGeometry(pos->measurer(), folder.description,
                                                           fontSpecOf(DescriptionInput->font()),
                                                           textAreaWrapWidth(*DescriptionInput));
    FolderTitleLabel->move(FolderTitleLabel->x(), geometry.titleTop);
    FolderTitleLabel->setText(folder.title);
    FolderTitleLabel->show();

    DescriptionInput->setReadOnly(true);
    DescriptionInput->setWholeText(folder.description);
    DescriptionInput->show();
    // The area's frame and margins, and the note of a text held in part, come on top of the
    // text's height, so that it shows whole.
    DescriptionInput->setGeometry(DescriptionInput->x(), geometry.descriptionTop, DescriptionInput->width(),
                                  geometry.descriptionHeight + textAreaChromeHeight(*DescriptionInput)
                                      + DescriptionInput->partNoteHeight());

    KeyGreyBig->hide();
    // The panel runs no vertical pass; the form ends with the description.
    m_formBottom = DescriptionInput->geometry().bottom() + 1;
    set_form_widths();
}

} // namespace ostrelle
