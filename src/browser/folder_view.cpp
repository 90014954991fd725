#include "browser/folder_view.h"

#include "store/sqlite.h"

#include <QByteArray>

#include <limits>

namespace ostrelle::browser {

namespace {

// Below the number of parameters that any build of the engine allows in one statement.
constexpr qsizetype kMostFolderLookups = 900;

ListRow recordRow(const RecordRow &record, int depth, qint64 currentRecord)
{
    const bool current = currentRecord >= 1 && record.id == currentRecord;
    return {record.title, record.id, RowKind::Password, depth, false, current, current};
}

class FolderViewBuilder {
public:
    FolderViewBuilder(const FolderTree &tree, const QList<RecordRow> &records, qint64 currentFolder,
                      qint64 currentRecord)
        : m_tree(tree)
        , m_records(records)
        , m_currentFolder(currentFolder)
        , m_currentRecord(currentRecord)
    {
        // Only the folders on the path are opened, so only their records are needed.
        for (qsizetype i = 0; i < records.size(); ++i) {
            const qint64 folder = records[i].folder_id;
            if (m_tree.isKnownFolder(folder) && m_tree.iam_in_path(m_currentFolder, folder))
                m_openRecords[folder].append(i);
        }
    }

    QList<ListRow> rows()
    {
        addFolders();
        for (const RecordRow &record : m_records) {
            if (!m_tree.isKnownFolder(record.folder_id))
                m_rows.append(recordRow(record, 0, m_currentRecord));
        }
        return std::move(m_rows);
    }

private:
    // A list of folders being added, and the folder whose children they are (0 at the top).
    struct Level {
        const QList<qint64> *folders;
        qsizetype next;
        qint64 owner;
    };

    // Each folder row, and beneath a folder on the path its child folders, then its records.
    // A chain may be nested hundreds of thousands of folders deep, so the walk keeps its own
    // stack: one level per open folder, and only the current folder's path is open.
    void addFolders()
    {
        QList<Level> open{{&m_tree.shownAtTop(), 0, 0}};
        while (!open.isEmpty()) {
            const int depth = int(open.size() - 1);
            Level &level = open.last();
            if (level.next == level.folders->size()) {
                const auto records = m_openRecords.constFind(level.owner);
                open.removeLast();
                if (records != m_openRecords.cend()) {
                    for (qsizetype index : *records)
                        m_rows.append(recordRow(m_records[index], depth, m_currentRecord));
                }
                continue;
            }
            const qint64 id = level.folders->at(level.next++);
            const bool onPath = m_tree.iam_in_path(m_currentFolder, id);
            m_rows.append({m_tree.entry(id)->title, id, RowKind::Folder, depth, onPath, onPath, false});
            if (onPath)
                open.append({&m_tree.shownChildren(id), 0, id});
        }
    }

    const FolderTree &m_tree;
    const QList<RecordRow> &m_records;
    const qint64 m_currentFolder;
    const qint64 m_currentRecord;
    QHash<qint64, QList<qsizetype>> m_openRecords;
    QList<ListRow> m_rows;
};

} // namespace

RecordRow recordRowAt(const sql::Statement &query)
{
    return {query.int64(0), query.text(1), query.int64(2), query.int64(3)};
}

QList<RecordRow> readRecordRows(sql::Connection &db)
{
    sql::Statement query =
        db.prepare("SELECT ID, title, folder_id, position FROM Passwords WHERE ID IS NOT NULL ORDER BY position ASC;");
    QList<RecordRow> records;
    while (query.step())
        records.append(recordRowAt(query));
    return records;
}

QList<RecordRow> readFolderViewRecords(sql::Connection &db, const FolderTree &tree, qint64 currentFolder)
{
    const auto everyShownRecord = [&] {
        QList<RecordRow> all = readRecordRows(db);
        all.removeIf([&](const RecordRow &record) {
            return tree.isKnownFolder(record.folder_id) && !tree.iam_in_path(currentFolder, record.folder_id);
        });
        return all;
    };
    // The open folders, the current folder's path.
    QList<qint64> open;
    if (tree.isKnownFolder(currentFolder))
        open = tree.path(currentFolder);

    // The folder ids that records name and no known folder has: their records stand at the top
    // level. The index is searched from one value to the next larger one, and from a known
    // folder on to the end of its run of consecutive known ids, so the steps follow the runs and
    // the lost ids, not the folders or the records. What the jumps pass over are known ids and
    // fractions between two of them, which read as the smaller id: each open folder's records
    // are read as the range [id, id + 1), which holds them. Any other fraction, a text or bytes
    // (the index puts numbers before texts before bytes) reads as a number only after a
    // conversion that a lookup by value does not make; then every record is read, as also when
    // the ids are too many for one statement.
    // The smallest value is found past the records at the top level without visiting them; it is
    // NULL when no record names a folder.
    sql::Statement lowest =
        db.prepare("SELECT lowest, typeof(lowest) FROM (SELECT MIN(folder_id) AS lowest FROM Passwords);");
    sql::Statement above = db.prepare(
        "SELECT folder_id, typeof(folder_id) FROM Passwords WHERE folder_id > ? ORDER BY folder_id LIMIT 1;");
    QList<qint64> lost;
    for (sql::Statement *search = &lowest; search->step(); search = &above) {
        const QString type = search->text(1);
        if (type == QLatin1String("null"))
            break;
        if (type != QLatin1String("integer") || open.size() + lost.size() >= kMostFolderLookups)
            return everyShownRecord();
        qint64 value = search->int64(0);
        if (tree.isKnownFolder(value)) {
            while (value < std::numeric_limits<qint64>::max() && tree.isKnownFolder(value + 1))
                ++value;
        } else {
            lost.append(value);
        }
        above.reset().bind(1, value);
    }
    if (open.size() + lost.size() > kMostFolderLookups)
        return everyShownRecord();

    // The statement's text holds one numbered parameter per id, the ids themselves are bound.
    QByteArray statement =
        "SELECT ID, title, folder_id, position FROM Passwords WHERE ID IS NOT NULL AND (folder_id IS NULL";
    int parameter = 0;
    for (qsizetype i = 0; i < open.size(); ++i) {
        const QByteArray number = QByteArray::number(++parameter);
        statement += " OR (folder_id >= ?" + number + " AND folder_id < ?" + number + " + 1)";
    }
    // An empty list would make the engine read the whole table.
    if (!lost.isEmpty()) {
        statement += " OR folder_id IN (";
        for (qsizetype i = 0; i < lost.size(); ++i)
            statement += (i == 0 ? "?" : ",?") + QByteArray::number(++parameter);
        statement += ')';
    }
    statement += ") ORDER BY position ASC, ID ASC;";
    sql::Statement query = db.prepare(statement.constData());
    parameter = 0;
    for (qint64 id : std::as_const(open))
        query.bind(++parameter, id);
    for (qint64 id : std::as_const(lost))
        query.bind(++parameter, id);
    QList<RecordRow> records;
    while (query.step())
        records.append(recordRowAt(query));
    return records;
}

QList<ListRow> folderViewRows(const FolderTree &tree, const QList<RecordRow> &records, qint64 currentFolder,
                              qint64 currentRecord)
{
    return FolderViewBuilder(tree, records, currentFolder, currentRecord).rows();
}

FolderChildren readFolderChildren(sql::Connection &db, qint64 folderId)
{
    FolderChildren children;
    sql::Statement folders = db.prepare(
        "SELECT ID, parent_id, position, title, description FROM Folders WHERE parent_id = ? ORDER BY position ASC;");
    folders.bind(1, folderId);
    while (folders.step())
        children.folders.append(folderRowAt(folders));

    sql::Statement records =
        db.prepare("SELECT ID, title, folder_id, position FROM Passwords WHERE folder_id = ? ORDER BY position ASC;");
    records.bind(1, folderId);
    while (records.step())
        children.records.append(recordRowAt(records));
    return children;
}

QList<ListRow> expansionRows(const FolderTree &tree, qint64 folderId, const FolderChildren &children, int depth)
{
    QList<ListRow> rows;
    rows.reserve(children.folders.size() + children.records.size());
    for (const FolderRow &folder : children.folders) {
        if (tree.shownBeneath(folder.id, folderId))
            rows.append({folder.title, folder.id, RowKind::Folder, depth, false, false, false});
    }
    for (const RecordRow &record : children.records)
        rows.append(recordRow(record, depth, 0));
    return rows;
}

bool rowIsBold(const FolderTree &tree, RowKind kind, qint64 id, qint64 currentFolder, qint64 currentRecord)
{
    if (kind == RowKind::Folder)
        return tree.iam_in_path(currentFolder, id);
    return currentRecord >= 1 && id == currentRecord;
}

} // namespace ostrelle::browser
