#include "browser/folders.h"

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
    QStringList problems;
    FolderTree loaded = FolderTree::build(FolderTree::readRows(db()), &problems);
    for (const QString &problem : problems)
        m_host.showMessage(problem);
    m_tree = std::move(loaded);
}

void Folders::constrain_current_folder_to_current_item()
{
    const qint64 record = m_host.currentRecordId();
    if (record < 1)
        return;
    sql::Statement query = db().prepare("SELECT folder_id FROM Passwords WHERE ID = ?;");
    query.bind(1, record);
    m_host.setCurrentFolderId(query.step() ? query.int64(0) : 0);
}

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
    if (iam_in_path(m_host.currentFolderId(), id))
        m_host.setCurrentFolderId(-1);
    sql::Statement remove = db().prepare("DELETE FROM Folders WHERE ID = ?;");
    remove.bind(1, id).run();
    clear_cache(false);
    m_host.refresh_folder_view();
    return true;
}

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

void Folders::clear_cache(bool all)
{
    Q_UNUSED(all)
    m_host.finder().keyNavFormat = HighlightTable();
}

qint64 Folders::parent_folder_id() const
{
    const RecordListRows &list = m_host.list();
    const int selected = list.selectedRow();
    if (selected < 0 || selected >= list.rowCount())
        return -1;
    const ListRow row = list.row(selected);
    if (row.kind == RowKind::Folder)
        return row.id;
    const int parent = parentRowIndex(list, selected);
    return parent < 0 ? -1 : list.row(parent).id;
}

void Folders::select_box_row(qint64 id, const QString &kind)
{
    const std::optional<RowKind> wanted = kindFromText(kind);
    if (!wanted)
        return;
    const int index = rowIndexOf(m_host.list(), *wanted, id);
    if (index >= 0)
        m_host.list().selectRow(index);
}

QString Folders::current_folder_path(qint64 id) const
{
    if (id < 1)
        id = m_host.currentFolderId();
    if (id < 1)
        return QString();
    return m_tree.titlePath(id);
}

} // namespace ostrelle::browser
