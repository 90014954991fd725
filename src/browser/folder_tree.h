#pragma once
// The folder tree as one read of table Folders: the folder cache (each folder's parent, title,
// whether it has a description, and its place in the tree) and the child order per parent.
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
    QString message;     // what was found, naming the folders of the loop
};

struct FolderEntry {
    qint64 parent_id = 0;
    QString title;
    bool hasDescription = false;
    // The folder's parent in the tree as the list shows it: parent_id when that is a folder of
    // the tree, 0 for a folder at the top of its chain (a parent below 1 or not in the tree) and
    // for the folder at which a loop of parent links is cut; the list shows every folder with 0
    // here at the top level (see FolderTree::shownAtTop).
    qint64 up = 0;
    // Whether the loop of parent links is cut at this folder.
    bool cutsLoop = false;
    // The folder's place in a walk of the tree that visits each folder before the folders below
    // it: the folders below it are exactly those numbered from `first` up to below `end`.
    qsizetype first = 0;
    qsizetype end = 0;
};

class FolderTree {
public:
    // Every row of table Folders, in position order. Throws sql::DatabaseError.
    static QList<FolderRow> readRows(sql::Connection &db);

    // The tree of `rows`, which come in position order; of rows with one id, the first stands
    // for the folder and the others are left out. `problems` receives
    // each loop of parent links once, in the order in which the walks up from the folders (in
    // position order) first meet them. Costs time in proportion to the number of folders,
    // however deep they are nested.
    static FolderTree build(const QList<FolderRow> &rows, QList<FolderProblem> *problems = nullptr);

    // The message for a folder that is its own parent, titled `title`.
    static QString cycleMessage(const QString &title);
    // The message for a loop of folders, their titles in the order the list shows them from the
    // folder at which the loop is cut; of one folder, the message for a folder that is its own
    // parent.
    static QString loopMessage(const QStringList &titles);

    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    bool contains(qint64 id) const { return m_entries.contains(id); }
    // The folder's entry; nullptr when no folder has the id.
    const FolderEntry *entry(qint64 id) const;
    // Every folder id in position order.
    const QList<qint64> &ids() const { return m_order; }

    // The ids of the folder's topmost ancestor in the shown tree, of each folder between, and of
    // the folder itself; empty when no folder has the id. A loop is entered at the folder where
    // it is cut, so no id repeats.
    QList<qint64> path(qint64 id) const;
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

    // What the list shows at the top level: the top-level folders, then, in position order, the
    // folders whose parent the list cannot show them under, so that they and what lies in them
    // stay in reach: one folder of each loop of parent links, and each folder whose parent no
    // longer exists. A loop is cut at its folder listed here: that folder is shown neither below
    // its stored parent nor below itself.
    const QList<qint64> &shownAtTop() const { return m_shownAtTop; }
    // The child folders that the list shows beneath the folder: its children less a folder at
    // which a loop is cut.
    const QList<qint64> &shownChildren(qint64 id) const;
    // Whether the list shows `child` beneath `parentId`; a folder not in the tree (one added
    // since the tree was read) is shown where it is stored.
    bool shownBeneath(qint64 child, qint64 parentId) const;

    // True when folder b is folder a or one of a's ancestors in the shown tree (on a's path).
    // False when a is below 1, and when b is not in the tree unless it is a. Constant time.
    bool iam_in_path(qint64 a, qint64 b) const;

    // True when the stored parent links lead from folder `from` to folder `to` (or from is to):
    // a folder made the child of `from` would then close a loop. Follows a loop round once.
    bool parentsLeadTo(qint64 from, qint64 to) const;

    // Whether records with this folder_id lie in a known folder. Records that do not are shown
    // at the top level (folder_id NULL, 0, negative, or a folder that no longer exists).
    bool isKnownFolder(qint64 folderId) const { return folderId >= 1 && contains(folderId); }

private:
    QHash<qint64, FolderEntry> m_entries;
    QList<qint64> m_order;
    QHash<qint64, QList<qint64>> m_children;
    QHash<qint64, QList<qint64>> m_shownChildren;
    QList<qint64> m_topLevel;
    QList<qint64> m_shownAtTop;
};

} // namespace ostrelle::browser
