#pragma once
// What the record browser needs of its window: the current folder and record, the record list,
// the `Find` object, message boxes and hints, the rebuild of the folder view, and the entry
// points of the record form that the list opens. The main window is the host; tests use small
// ones of their own.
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

    // A modal message box with `text` and an optional explanation below it.
    virtual void showMessage(const QString &text, const QString &explanation = {}) = 0;
    // A hint bubble over the window; the number has no effect.
    virtual void show_hint(const QString &message, bool alert, qint64 number) = 0;
    // PasswordsWindow.refresh_folder_view: reloads the folder model and rebuilds the list.
    virtual void refresh_folder_view() = 0;

    // --- The record form's entry points that the list calls ------------------------------------

    virtual void load_record(qint64 id) = 0;
    virtual void clear_form() = 0;
    // New records from a template in a folder (-1: the top level).
    virtual void new_login(qint64 folderId) = 0;
    virtual void new_password(qint64 folderId) = 0;
    virtual void new_credit_card(qint64 folderId) = 0;
    virtual void new_emailaddress(qint64 folderId) = 0;
    // The folder form: (folder, -1) edits a folder, (-1, parent) starts one under a parent
    // (-1: the top level).
    virtual void folder_form_show(qint64 folderId, qint64 parentId) = 0;
    // The keyboard highlight goes to the current record's last used property.
    virtual void key_naviagtion_last_property() = 0;
    // The folder's information panel in the form area.
    virtual void show_folder_info(qint64 folderId) = 0;
};

} // namespace ostrelle::browser
