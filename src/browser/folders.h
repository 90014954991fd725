#pragma once
// The main window's folder model: the folder tree loaded from table Folders, the small folder
// queries that the record browser and the record editor share, and the list operations that
// select by folder. It reaches its window only through BrowserHost.
#include "browser/browser_host.h"
#include "browser/folder_tree.h"
#include "browser/title_search.h"
#include "store/sqlite.h"

#include <QSet>

#include <memory>
#include <optional>

namespace ostrelle::browser {

// The direct children of a folder: child folders and records (their contents not counted).
struct ChildrenCount {
    qint64 folders = 0;
    qint64 passwords = 0;
    qint64 total = 0;
};

class Folders {
public:
    // `db` is the unlocked store's connection. Call load before anything else reads the tree.
    Folders(std::shared_ptr<sql::Connection> db, BrowserHost &host);

    // Reads table Folders into a new tree and replaces the tree with it. Each loop of parent
    // links is reported by one message box when a load first finds it; later loads that find it
    // again say nothing, while a loop that is gone and comes back counts as new. On a database
    // error the old tree stays; the error propagates. Without a connection nothing is read, and
    // nor is it when the table cannot have changed since the tree was read (see
    // sql::ContentMark), since the read would give the same tree and report nothing new.
    void load();

    // The loaded tree (the folder cache and the child order); replaced whole by every load.
    const FolderTree &tree() const { return m_tree; }

    // Counts the folder's child folders and records in the database.
    ChildrenCount children_count(qint64 id);

    // Deletes the folder's row (its children keep their parent ids), clears the current folder
    // when it is the removed folder or lies below it, empties the type-ahead highlights and
    // rebuilds the folder view. False, with nothing done, when no folder has the id.
    bool remove_folder(qint64 id);

    // The folder's row from the database; nothing when no folder has the id.
    std::optional<FolderRow> find(qint64 id);

    // The title search's hits sorted into the folder tree.
    SearchResult path_json(const QList<RecordRow> &hits) const;

    // True when folder b is folder a or one of a's ancestors (see FolderTree::iam_in_path).
    bool iam_in_path(qint64 a, qint64 b) const { return m_tree.iam_in_path(a, b); }

    // Moves the record or folder `id` under `parent` (below 1: the top level, stored as NULL) and
    // gives it `position` among its siblings of its kind, whose positions are written anew; all
    // of it in one transaction. Then the hint "<kind> moved", the parent becomes the current
    // folder and the folder view is rebuilt. A folder that would become its own parent, or go
    // into one of its own subfolders (the stored parents of `parent` lead to it, also round a
    // loop), is refused with a message that says which; a database error is rolled back and
    // shown as a message that says the item was not moved: in both cases nothing is written and
    // nothing else happens.
    void move_and_order(qint64 id, qint64 parent, qint64 position, RowKind kind);

    // Empties the type-ahead highlights; the argument has no effect.
    void clear_cache(bool all);

    // The folder that the list's selection stands for: the selected folder, or the folder that
    // holds the selected record; -1 for no selection and for a top-level record.
    qint64 parent_folder_id() const;

    // Selects the first list row with that id and kind ("password" or "folder", any case); the
    // selection stays when no row matches.
    void select_box_row(qint64 id, const QString &kind);

    // The titles from the top level down to the folder, each followed by "/" ("Top/Sub/Leaf/").
    // An id below 1 stands for the current folder; "" when that is below 1 too, or when the
    // folder is not in the tree. Titles come from the loaded tree.
    QString current_folder_path(qint64 id) const;

private:
    sql::Connection &db();

    std::shared_ptr<sql::Connection> m_db;
    BrowserHost &m_host;
    FolderTree m_tree;
    QSet<QList<qint64>> m_reportedLoops; // the loops that the last load found, all reported
    std::optional<sql::ContentMark> m_treeMatches; // the content that the tree was read from
};

} // namespace ostrelle::browser
