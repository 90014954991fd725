// Moving a record or a folder in the folder view by drag and drop: the row's drag text, and the
// drop, which moves the item in the store and rebuilds the folder view.
#include "mainwindow/passwords_window.h"

#include "browser/drag_drop.h"
#include "browser/folders.h"
#include "browser/search_passwords_box.h"
#include "platform_gui/error_boundary.h"

namespace ostrelle {

QString PasswordsWindow::SearchPasswordsBox_DragRow(ostrelle::SearchPasswordsBox *control, int row)
{
    const browser::ListRow dragged = control->row(row);
    return browser::dragText(dragged.kind, dragged.id);
}

void PasswordsWindow::SearchPasswordsBox_DragOverRow(ostrelle::SearchPasswordsBox *)
{
    platform::later(1, this, [this] { highlight_parent_folder_row(); });
}

// A drag text that names no record or folder moves nothing; the view is rebuilt all the same.
void PasswordsWindow::SearchPasswordsBox_DropObjectOnRow(ostrelle::SearchPasswordsBox *control,
                                                         const QString &dragText, int dropRow, int parentRow)
{
    if (dragText.isEmpty())
        return;
    if (const std::optional<browser::DraggedItem> item = browser::parseDragText(dragText)) {
        const qint64 parent = parentRow < 0 ? 0 : control->row(parentRow).id;
        const qint64 position = browser::dropPosition(*control, item->kind, dropRow, parentRow);
        folders->move_and_order(item->id, parent, position, item->kind);
    }
    refresh_folder_view();
    platform::later(1, this, [this] { highlight_parent_folder_row(); });
}

} // namespace ostrelle
