#include "browser/folder_tree.h"

#include "store/sqlite.h"

#include <QSet>

#include <algorithm>

namespace ostrelle::browser {

FolderRow folderRowAt(const sql::Statement &query)
{
    return {query.int64(0), query.int64(1), query.int64(2), query.text(3), query.text(4)};
}

QList<FolderRow> FolderTree::readRows(sql::Connection &db)
{
    sql::Statement query = db.prepare(
        "SELECT ID, parent_id, position, title, description FROM Folders WHERE ID IS NOT NULL "
        "ORDER BY position ASC;");
    QList<FolderRow> rows;
    while (query.step())
        rows.append(folderRowAt(query));
    return rows;
}

namespace {

// Adds the loop `loop` (its ids in any order) unless a walk met it before.
void addProblem(QList<FolderProblem> &problems, QSet<QList<qint64>> &met, QList<qint64> loop,
                const QString &stoppedAt)
{
    std::sort(loop.begin(), loop.end());
    if (met.contains(loop))
        return;
    met.insert(loop);
    problems.append({std::move(loop), FolderTree::cycleMessage(stoppedAt)});
}

} // namespace

QString FolderTree::cycleMessage(const QString &title)
{
    return QStringLiteral("ERROR: Folder-ID equals its own parent-id. App is skipping that lib. Folder: ") + title;
}

FolderTree FolderTree::build(const QList<FolderRow> &rows, QList<FolderProblem> *problems)
{
    FolderTree tree;
    tree.m_entries.reserve(rows.size());
    for (const FolderRow &row : rows) {
        tree.m_entries.insert(row.id, {row.parent_id, row.title, !row.description.isEmpty(), {}});
        tree.m_order.append(row.id);
    }

    QSet<QList<qint64>> met;
    for (const FolderRow &row : rows) {
        // Walk up from the folder while the ids are folders of this tree, collecting the path
        // from the bottom; a parent already met closes a cycle and ends the walk.
        QList<qint64> path;
        qint64 k = row.id;
        while (k >= 1) {
            const auto found = tree.m_entries.constFind(k);
            if (found == tree.m_entries.cend())
                break;
            path.append(k);
            const qint64 parent = found->parent_id;
            const qsizetype loopStart = path.indexOf(parent);
            if (loopStart >= 0) {
                if (problems)
                    addProblem(*problems, met, path.mid(loopStart), found->title);
                break;
            }
            k = parent;
        }
        std::reverse(path.begin(), path.end());
        tree.m_entries[row.id].path = std::move(path);

        tree.m_children[row.parent_id].append(row.id);
        if (row.parent_id < 1)
            tree.m_topLevel.append(row.id);
    }
    return tree;
}

const FolderEntry *FolderTree::entry(qint64 id) const
{
    const auto found = m_entries.constFind(id);
    return found == m_entries.cend() ? nullptr : &*found;
}

QString FolderTree::pathText(qint64 id) const
{
    QStringList parts;
    if (const FolderEntry *folder = entry(id)) {
        for (qint64 step : folder->path)
            parts.append(QString::number(step));
    }
    return parts.join(QLatin1Char(','));
}

QString FolderTree::titlePath(qint64 id) const
{
    QString text;
    if (const FolderEntry *folder = entry(id)) {
        for (qint64 step : folder->path)
            text += m_entries.value(step).title + QLatin1Char('/');
    }
    return text;
}

const QList<qint64> &FolderTree::children(qint64 parentId) const
{
    static const QList<qint64> none;
    const auto found = m_children.constFind(parentId);
    return found == m_children.cend() ? none : *found;
}

bool FolderTree::iam_in_path(qint64 a, qint64 b) const
{
    if (a < 1)
        return false;
    if (a == b)
        return true;
    // The stored path is exactly the walk up from a, ended at the first repeated id.
    const FolderEntry *folder = entry(a);
    return folder && folder->path.contains(b);
}

} // namespace ostrelle::browser
