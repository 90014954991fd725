#pragma once
// What the folder model reads and writes of its window: the current folder and record, the
// record list, the `Find` object, message boxes and the rebuild of the folder view. The main
// window is the host; tests use a small one of their own.
#include "browser/list_rows.h"

#include <QString>
#include <QtGlobal>

namespace ostrelle::browser {

class Find;

class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    // The window's CurrentFolderID (below 1: none).
    virtual qint64 currentFolderId() const = 0;
    virtual void setCurrentFolderId(qint64 id) = 0;
    // The window's CurrentRecordID, the record in the form (below 1: none).
    virtual qint64 currentRecordId() const = 0;

    // The list SearchPasswordsBox.
    virtual RecordListRows &list() = 0;
    // The window's `Find` object (its field `find`).
    virtual Find &finder() = 0;

    // A modal message box with `text`.
    virtual void showMessage(const QString &text) = 0;
    // PasswordsWindow.refresh_folder_view: reloads the folder model and rebuilds the list.
    virtual void refresh_folder_view() = 0;
};

} // namespace ostrelle::browser
