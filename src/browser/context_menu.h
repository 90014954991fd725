#pragma once
// The record list's pop-up menu for a context click: the items offered for what lies under the
// pointer (a record row, a folder row or the empty area below the last row), and what a chosen
// item does. The window opens the menu and carries out the choice.
#include "browser/list_rows.h"
#include "platform_gui/popup_menu.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrelle::browser {

// What a context click hit: a row's kind and id, or no kind for the empty area.
struct ContextClick {
    std::optional<RowKind> kind;
    qint64 id = -1;

    // Where new records and a new subfolder go: the folder clicked, -1 (the top level) otherwise.
    qint64 targetFolder() const { return kind == RowKind::Folder ? id : -1; }
    // The record that "show" opens: the record clicked, -1 otherwise.
    qint64 recordToShow() const { return kind == RowKind::Password ? id : -1; }
    // A folder row with an id of 1 or more gets the folder menu; a folder row with a lower id
    // gets the menu of the empty area.
    bool isFolderMenu() const { return kind == RowKind::Folder && id >= 1; }
};

// The items from top to bottom. "remove" is enabled only when `folderIsEmpty` (the folder holds
// neither subfolders nor records); every other item is enabled.
QList<platform::PopupItem> contextMenuItems(const ContextClick &click, bool folderIsEmpty);

enum class ContextAction {
    None,
    Show,
    AddLogin,
    AddPassword,
    AddCreditCard,
    AddEmailaddress,
    AddSubfolder,
    CreateFolder,
    Edit,
    Remove,
};

// What the item with this text does; None for a dismissed menu.
ContextAction contextMenuAction(const QString &item);

} // namespace ostrelle::browser
