#include "browser/folder_view.h"

#include "browser/record_reads.h"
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
        for (qint64 id : m_tree.shownAtTop())
            addFolder(id);
        for (const RecordRow &record : m_records) {
            if (!m_tree.isKnownFolder(record.folder_id))
                m_rows.append(recordRow(record, 0, m_currentRecord));
        }
        return std::move(m_rows);
    }

private:
    // The top-level folder `top` and, where it is on the current folder's path, what lies open
    // beneath it: each open folder's child folders, then its records. The path is a chain of the
    // shown tree, which has no loop; it is walked with a list of the open folders rather than a
    // call per level, since a chain may be deeper than any stack.
    void addFolder(qint64 top)
    {
        struct Open {
            qint64 id;
            int depth;
            qsizetype nextChild;
        };
        QList<Open> open;
        const auto add = [&](qint64 id, int depth) {
            const bool onPath = m_tree.iam_in_path(m_currentFolder, id);
            m_rows.append({m_tree.entry(id)->title, id, RowKind::Folder, depth, onPath, onPath, false});
            if (onPath)
                open.append({id, depth, 0});
        };
        add(top, 0);
        while (!open.isEmpty()) {
            const Open folder = open.last();
            const QList<qint64> &children = m_tree.shownChildren(folder.id);
            if (folder.nextChild < children.size()) {
                ++open.last().nextChild;
                add(children[folder.nextChild], folder.depth + 1);
                continue;
            }
            open.removeLast();
            for (qsizetype index : m_openRecords.value(folder.id))
                m_rows.append(recordRow(m_records[index], folder.depth + 1, m_currentRecord));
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

namespace {

QList<RecordRow> readRecordRowsAlong(sql::Connection &db, QByteArrayView way)
{
    sql::Statement query = db.prepare(
        alongWay("SELECT ID, title, folder_id, position FROM Passwords WHERE ID IS NOT NULL ORDER BY position ASC;", way)
            .constData());
    QList<RecordRow> records;
    while (query.step())
        records.append(recordRowAt(query));
    return records;
}

QList<RecordRow> readFolderViewRecordsAlong(sql::Connection &db, const FolderTree &tree, qint64 currentFolder,
                                            QByteArrayView way)
{
    const auto everyShownRecord = [&] {
        QList<RecordRow> all = readRecordRowsAlong(db, way);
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
    sql::Statement lowest = db.prepare(
        alongWay("SELECT lowest, typeof(lowest) FROM (SELECT MIN(folder_id) AS lowest FROM Passwords);", way).constData());
    sql::Statement above = db.prepare(
        alongWay("SELECT folder_id, typeof(folder_id) FROM Passwords WHERE folder_id > ? ORDER BY folder_id LIMIT 1;", way)
            .constData());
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
    sql::Statement query = db.prepare(alongWay(statement, way).constData());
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

} // namespace

QList<RecordRow> readRecordRows(sql::Connection &db)
{
    return readPastDamage([&](QByteArrayView way) { return readRecordRowsAlong(db, way); });
}

QList<RecordRow> readFolderViewRecords(sql::Connection &db, const FolderTree &tree, qint64 currentFolder)
{
    return readPastDamage(
        [&](QByteArrayView way) { return readFolderViewRecordsAlong(db, tree, currentFolder, way); });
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

    children.records = readPastDamage([&](QByteArrayView way) {
        sql::Statement records = db.prepare(
            alongWay("SELECT ID, title, folder_id, position FROM Passwords WHERE folder_id = ? ORDER BY position ASC;", way)
                .constData());
        records.bind(1, folderId);
        QList<RecordRow> rows;
        while (records.step())
            rows.append(recordRowAt(records));
        return rows;
    });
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
