#pragma once
// The folder view's rows: the top-level folders, with exactly the folders on the current
// folder's path expanded (each showing its child folders, then its records), followed by the
// records that lie in no known folder. Which rows, at which depth, expanded, bold and selected is
// a function of the folder tree, the records and the current folder and record; the list only
// shows what these functions give.
#include "browser/folder_tree.h"
#include "browser/list_rows.h"

namespace ostrelle::sql {
class Connection;
class Statement;
}

namespace ostrelle::browser {

// The record row at a statement's current row, whose columns are ID, title, folder_id and
// position, in this order.
RecordRow recordRowAt(const sql::Statement &query);

// Every record's id, title, folder_id and position, in position order. Nothing is decrypted.
// Throws sql::DatabaseError.
QList<RecordRow> readRecordRows(sql::Connection &db);

// The records that the folder view of `tree` with `currentFolder` shows: those in no known folder
// and those in the folders on the current folder's path, in position order (equal positions in
// id order, as readRecordRows gives them). folderViewRows gives the same rows from these as from
// every record. The folders are found through the index on folder_id, so the other folders'
// records are not read. Throws sql::DatabaseError.
QList<RecordRow> readFolderViewRecords(sql::Connection &db, const FolderTree &tree, qint64 currentFolder);

// The rows of the folder view after a rebuild. A folder row is expanded and bold when it lies on
// the current folder's path (none when currentFolder is below 1); the record row of
// currentRecord is bold and selected. After the top-level folders come the folders that the list
// cannot show under their parent (FolderTree::shownAtTop): one folder of each loop of parent
// links, with the loop beneath it, and each folder whose parent no longer exists. Any depth of
// nesting is walked without recursion.
QList<ListRow> folderViewRows(const FolderTree &tree, const QList<RecordRow> &records, qint64 currentFolder,
                              qint64 currentRecord);

// What an expansion of one folder shows: its child folders and its records, each in position
// order, read afresh from the database.
struct FolderChildren {
    QList<FolderRow> folders;
    QList<RecordRow> records;
};

// Reads the children of `folderId` (two queries, the id bound). Throws sql::DatabaseError.
FolderChildren readFolderChildren(sql::Connection &db, qint64 folderId);

// The rows that an expansion of folder `folderId` puts beneath its row: the child folders,
// collapsed, then the records, all at `depth` (the folder's depth + 1), none bold or selected
// yet. A child at which `tree` cuts a loop is left out: the list shows it at the top level.
QList<ListRow> expansionRows(const FolderTree &tree, qint64 folderId, const FolderChildren &children, int depth);

// Whether a row is drawn bold: a folder row on the current folder's path, or the record row of
// the current record.
bool rowIsBold(const FolderTree &tree, RowKind kind, qint64 id, qint64 currentFolder, qint64 currentRecord);

} // namespace ostrelle::browser
