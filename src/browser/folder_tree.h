#pragma once
// The folder tree as one read of table Folders: the folder cache (each folder's parent, title,
// whether it has a description, and its path of ids from the top) and the child order per parent.
// The folder view, the title search and the painter walk it in memory; a walk never queries the
// database and always ends, whatever parent links are stored.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ostrelle::sql {
class Connection;
class Statement;
}

namespace ostrelle::browser {

// A row of table Folders as the browser reads it.
struct FolderRow {
    qint64 id = 0;
    qint64 parent_id = 0; // NULL reads as 0
    qint64 position = 0;
    QString title;
    QString description;  // NULL reads as ""
};

// The folder row at a statement's current row, whose columns are ID, parent_id, position, title
// and description, in this order.
FolderRow folderRowAt(const sql::Statement &query);

// A loop in the stored parent links: a folder that is its own parent, or folders that are each
// other's ancestors. However many folders lead into it, a loop is one problem.
struct FolderProblem {
    QList<qint64> loop;  // the ids of the folders that form the loop, ascending: its identity
    QString message;     // the message that names the folder at which the first walk stopped
};

struct FolderEntry {
    qint64 parent_id = 0;
    QString title;
    bool hasDescription = false;
    // The ids of the folder's topmost reachable ancestor, of each folder between, and of the
    // folder itself. The walk up stops at a parent below 1, at a parent that is not in the tree,
    // and at a parent already on the path (a cycle of any length).
    QList<qint64> path;
};

class FolderTree {
public:
    // Every row of table Folders, in position order. Throws sql::DatabaseError.
    static QList<FolderRow> readRows(sql::Connection &db);

    // The tree of `rows`, which come in position order with distinct ids. `problems` receives
    // each loop of parent links once, in the order in which the walks (in position order) first
    // meet them; the walks of the folders whose chain of parents leads into a loop add nothing.
    static FolderTree build(const QList<FolderRow> &rows, QList<FolderProblem> *problems = nullptr);

    // The message for a walk that stopped at the folder titled `title`.
    static QString cycleMessage(const QString &title);

    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    bool contains(qint64 id) const { return m_entries.contains(id); }
    // The folder's entry; nullptr when no folder has the id.
    const FolderEntry *entry(qint64 id) const;
    // Every folder id in position order.
    const QList<qint64> &ids() const { return m_order; }

    // The path as decimal ids joined by ",", "3,7,12"; empty when no folder has the id.
    QString pathText(qint64 id) const;
    // The titles of the path from the top down, each followed by "/": "Top/Sub/Leaf/". Empty when
    // no folder has the id.
    QString titlePath(qint64 id) const;

    // The child folders that name `parentId` as their parent (NULL counted as 0), in position
    // order. A parent id that no folder exists for has its list all the same.
    const QList<qint64> &children(qint64 parentId) const;
    // The top-level folders: those whose parent id is NULL or below 1, in position order.
    const QList<qint64> &topLevel() const { return m_topLevel; }

    // True when folder b is folder a or one of a's ancestors. False when a is below 1; a walk
    // that reaches a folder not in the tree ends there.
    bool iam_in_path(qint64 a, qint64 b) const;

    // Whether records with this folder_id lie in a known folder. Records that do not are shown
    // at the top level (folder_id NULL, 0, negative, or a folder that no longer exists).
    bool isKnownFolder(qint64 folderId) const { return folderId >= 1 && contains(folderId); }

private:
    QHash<qint64, FolderEntry> m_entries;
    QList<qint64> m_order;
    QHash<qint64, QList<qint64>> m_children;
    QList<qint64> m_topLevel;
};

} // namespace ostrelle::browser
