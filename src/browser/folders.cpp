/*
 * Holds the folder tree in memory and writes folder removals and moves of folders and records to
 * the database. A load rebuilds the tree when the database's content mark has changed; loop checks
 * and title paths are answered from that tree, while counts, single-folder reads and the writes go
 * straight to the database. A removal or move does not change the tree here: it sets the host's
 * current folder where needed and asks for a refresh, so the tree keeps its earlier state until
 * the next load.
 */
#include "browser/folders.h"

#include "browser/drag_drop.h"
#include "browser/find.h"
#include "store/row_support.h"
#include "store/sqlite.h"

namespace ostrelle::browser {

namespace {

qint64 countRows(sql::Connection &db, const char *statement, qint64 id)
{
    sql::Statement query = db.prepare(statement);
    query.bind(1, id);
    return query.step() ? query.int64(0) : 0;
}

} // namespace

Folders::Folders(std::shared_ptr<sql::Connection> db, BrowserHost &host)
    : m_db(std::move(db))
    , m_host(host)
{
}

sql::Connection &Folders::db()
{
    return openConnection(m_db);
}

void Folders::load()
{
    // Every unlocked store has its database open; with a stand-in store that has none there is
    // nothing to read, and the tree stays empty.
    if (!m_db)
        return;
    // Taken before the rows are read, so that a change landing between the two leaves an older
    // mark stored and the next load reads again. Without a mark the tree is rebuilt on each call.
    const std::optional<sql::ContentMark> now = db().contentMark();
    if (now && now == m_treeMatches)
        return;
    QList<FolderProblem> problems;
    FolderTree loaded = FolderTree::build(FolderTree::readRows(db()), &problems);
    // Each message box is modal, and closing it gives the focus back to the search field, whose
    // handler loads again: the tree and the reported loops are in place before the first box.
    QStringList fresh;
    QSet<QList<qint64>> present;
    for (const FolderProblem &problem : problems) {
        // The loop's ids are sorted, so a loop of folders 3 and 7 is recognised as [3, 7]
        // whichever folder the walk met first.
        if (!m_reportedLoops.contains(problem.loop))
            fresh.append(problem.message);
        present.insert(problem.loop);
    }
    // Replaced rather than added to: a loop that was mended drops out and is reported again if it
    // comes back.
    m_reportedLoops = std::move(present);
    m_tree = std::move(loaded);
    m_treeMatches = now;
    for (const QString &message : fresh)
        m_host.showMessage(message);
}

// Counts direct children only: 2 subfolders and 3 records give a total of 5, whatever lies inside
// the subfolders. A folder that is its own parent counts itself.
ChildrenCount Folders::children_count(qint64 id)
{
    ChildrenCount count;
    count.folders = countRows(db(), "SELECT COUNT(*) FROM Folders WHERE parent_id = ?;", id);
    count.passwords = countRows(db(), "SELECT COUNT(*) FROM Passwords WHERE folder_id = ?;", id);
    count.total = count.folders + count.passwords;
    return count;
}

bool Folders::remove_folder(qint64 id)
{
    if (!find(id))
        return false;
    // With -1 no folder is on the current path, so a rebuilt view opens none.
    if (iam_in_path(m_host.currentFolderId(), id))
        m_host.setCurrentFolderId(-1);
    // The statement names only the folder's own row. Child folders that still hold its id as
    // parent_id are listed at the top level once the tree is rebuilt.
    sql::Statement remove = db().prepare("DELETE FROM Folders WHERE ID = ?;");
    remove.bind(1, id).run();
    clear_cache(false);
    m_host.refresh_folder_view();
    return true;
}

// Reads the database rather than m_tree, so a folder added since the last load is found too.
std::optional<FolderRow> Folders::find(qint64 id)
{
    sql::Statement query =
        db().prepare("SELECT ID, parent_id, position, title, description FROM Folders WHERE ID = ?;");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return folderRowAt(query);
}

SearchResult Folders::path_json(const QList<RecordRow> &hits) const
{
    return buildSearchResult(m_tree, hits);
}

namespace {

// The statements of a move, fixed text for each kind: the parent column, the moved row's parent
// change, its siblings in position order (under a parent, or at the top level) and a position.
struct MoveStatements {
    const char *readParent;
    // Parameter 1 is the new value and parameter 2 the row's id, as in writePosition;
    // move_and_order binds both kinds by these numbers.
    const char *writeParent;
    const char *siblingsUnder;
    const char *siblingsAtTop;
    const char *writePosition;
};

const MoveStatements kRecordMove{
    "SELECT folder_id FROM Passwords WHERE ID = ?;",
    "UPDATE Passwords SET folder_id = ? WHERE ID = ?;",
    "SELECT ID FROM Passwords WHERE folder_id = ? ORDER BY position ASC;",
    "SELECT ID FROM Passwords WHERE folder_id IS NULL OR folder_id < 1 ORDER BY position ASC;",
    "UPDATE Passwords SET position = ? WHERE ID = ?;",
};

const MoveStatements kFolderMove{
    "SELECT parent_id FROM Folders WHERE ID = ?;",
    "UPDATE Folders SET parent_id = ? WHERE ID = ?;",
    "SELECT ID FROM Folders WHERE parent_id = ? ORDER BY position ASC;",
    "SELECT ID FROM Folders WHERE parent_id IS NULL OR parent_id < 1 ORDER BY position ASC;",
    "UPDATE Folders SET position = ? WHERE ID = ?;",
};

// A parent below 1 is the top level.
qint64 parentOrTop(qint64 parent)
{
    return parent < 1 ? 0 : parent;
}

} // namespace

void Folders::move_and_order(qint64 id, qint64 parent, qint64 position, RowKind kind)
{
    if (kind == RowKind::Folder && parent == id) {
        m_host.showMessage(QStringLiteral("ERROR: parent-ID equals folder-ID"));
        return;
    }
    // With folder 7 inside folder 3, moving 3 into 7 is refused, since the links from 7 lead up to
    // 3. Records skip both checks: their ids come from another table and may equal a folder's id.
    if (kind == RowKind::Folder && m_tree.parentsLeadTo(parent, id)) {
        m_host.showMessage(QStringLiteral("ERROR: a folder cannot go into one of its own subfolders"));
        return;
    }
    const MoveStatements &statements = kind == RowKind::Folder ? kFolderMove : kRecordMove;
    try {
        // The new parent and the new positions are committed together; a row that no longer exists
        // ends the move before anything is written.
        sql::Transaction transaction(db());
        sql::Statement readParent = db().prepare(statements.readParent);
        readParent.bind(1, id);
        if (!readParent.step())
            return;
        // NULL, 0 and -1 all mean the top level, so going from one to another is a reordering, not
        // a change of parent.
        const bool fromAnotherParent = parentOrTop(readParent.int64(0)) != parentOrTop(parent);
        db().prepare(statements.writeParent)
            .bind(1, parent >= 1 ? std::optional<qint64>(parent) : std::nullopt)
            .bind(2, id)
            .run();

        // Read after the parent was written, so the moved row is already among its new siblings.
        sql::Statement siblings = db().prepare(parent >= 1 ? statements.siblingsUnder : statements.siblingsAtTop);
        if (parent >= 1)
            siblings.bind(1, parent);
        // Collected in full before any position is written, because the query is ordered by the
        // column those updates change.
        QList<qint64> order;
        while (siblings.step())
            order.append(siblings.int64(0));
        for (const auto &[sibling, number] : renumberSiblings(order, id, position, fromAnotherParent))
            db().prepare(statements.writePosition).bind(1, number).bind(2, sibling).run();
        transaction.commit();
    } catch (const sql::DatabaseError &error) {
        m_host.showMessage(error.isDamage() ? error.message() : QStringLiteral("DB Error: ") + error.message(),
                           kind == RowKind::Folder ? QStringLiteral("The folder was not moved.")
                                                   : QStringLiteral("The record was not moved."));
        return;
    }
    m_host.show_hint(kindText(kind) + QStringLiteral(" moved"), false, 30);
    m_host.setCurrentFolderId(parent);
    m_host.refresh_folder_view();
}

void Folders::clear_cache(bool all)
{
    Q_UNUSED(all)
    m_host.finder().keyNavFormat = HighlightTable();
}

qint64 Folders::parent_folder_id() const
{
    const RecordListRows &list = m_host.list();
    const int selected = list.selectedRow();
    // Without a valid selection the answer is -1, as for a record row with no parent row.
    if (selected < 0 || selected >= list.rowCount())
        return -1;
    const ListRow row = list.row(selected);
    if (row.kind == RowKind::Folder)
        return row.id;
    const int parent = parentRowIndex(list, selected);
    return parent < 0 ? -1 : list.row(parent).id;
}

// An unknown kind or a row not in the list leaves the selection as it is.
void Folders::select_box_row(qint64 id, const QString &kind)
{
    const std::optional<RowKind> wanted = kindFromText(kind);
    if (!wanted)
        return;
    const int index = rowIndexOf(m_host.list(), *wanted, id);
    if (index >= 0)
        m_host.list().selectRow(index);
}

// An id below 1 stands for the current folder; with none the path is empty. Otherwise it reads
// like "Top/Sub/", with titles as of the last load.
QString Folders::current_folder_path(qint64 id) const
{
    if (id < 1)
        id = m_host.currentFolderId();
    if (id < 1)
        return QString();
    return m_tree.titlePath(id);
}

} // namespace ostrelle::browser
