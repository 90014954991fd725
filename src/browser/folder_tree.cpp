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
void addProblem(QList<FolderProblem> &problems, QSet<QList<qint64>> &met, QList<qint64> loop, QString message)
{
    std::sort(loop.begin(), loop.end());
    if (met.contains(loop))
        return;
    met.insert(loop);
    problems.append({std::move(loop), std::move(message)});
}

// A loop message names this many folders at most; a longer loop is counted.
constexpr qsizetype kMostNamedFolders = 5;

QString quoted(const QString &title)
{
    return QLatin1Char('"') + title + QLatin1Char('"');
}

} // namespace

QString FolderTree::cycleMessage(const QString &title)
{
    return loopMessage({title});
}

QString FolderTree::loopMessage(const QStringList &titles)
{
    if (titles.size() == 1) {
        return QStringLiteral("ERROR: Folder ") + quoted(titles.first())
               + QStringLiteral(" is its own parent-id. App lists it at the top level: move it elsewhere to mend "
                                "the loop.");
    }
    QStringList named;
    for (qsizetype i = 0; i < titles.size() && i < kMostNamedFolders; ++i)
        named.append(quoted(titles[i]));
    const qsizetype unnamed = titles.size() - named.size();
    QString folders;
    if (unnamed > 0)
        folders = named.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(unnamed);
    else
        folders = named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + named.last();
    const QString found = titles.size() == 2 ? QStringLiteral(" are each other's parent-id.")
                                             : QStringLiteral(" form a loop of parent-ids.");
    return QStringLiteral("ERROR: Folders ") + folders + found + QStringLiteral(" App lists ") + quoted(titles.first())
           + QStringLiteral(" at the top level: move one of them elsewhere to mend the loop.");
}

FolderTree FolderTree::build(const QList<FolderRow> &rows, QList<FolderProblem> *problems)
{
    FolderTree tree;
    QHash<qint64, qsizetype> rank; // the place in position order
    tree.m_entries.reserve(rows.size());
    rank.reserve(rows.size());
    for (const FolderRow &row : rows) {
        // A folder table that lost its key may repeat an id: the first row in position order
        // stands for the folder, so that each folder is listed and walked once.
        if (tree.m_entries.contains(row.id))
            continue;
        rank.insert(row.id, tree.m_order.size());
        tree.m_entries.insert(row.id, {row.parent_id, row.title, !row.description.isEmpty()});
        tree.m_order.append(row.id);
    }
    // The stored parent when it is a folder of this tree, otherwise 0.
    const auto parentInTree = [&tree](qint64 id) {
        const qint64 parent = tree.m_entries.constFind(id)->parent_id;
        return parent >= 1 && tree.m_entries.contains(parent) ? parent : 0;
    };

    // Each folder's walk up goes only as far as the first folder that an earlier walk visited,
    // so every folder is visited once. A walk that meets a folder it visited itself has gone
    // round a loop; the loop is cut at its folder that comes first in position order.
    QHash<qint64, qsizetype> visitedBy;
    visitedBy.reserve(rows.size());
    QSet<QList<qint64>> met;
    QList<qint64> walk;
    for (qsizetype i = 0; i < tree.m_order.size(); ++i) {
        walk.clear();
        qint64 k = tree.m_order[i];
        while (k != 0 && !visitedBy.contains(k)) {
            visitedBy.insert(k, i);
            walk.append(k);
            k = parentInTree(k);
        }
        if (k == 0 || visitedBy.value(k) != i)
            continue;
        // The loop as walked: from k up through its parents to the folder whose parent is k.
        const QList<qint64> loop = walk.mid(walk.indexOf(k));
        qsizetype cut = 0;
        for (qsizetype j = 1; j < loop.size(); ++j) {
            if (rank.value(loop[j]) < rank.value(loop[cut]))
                cut = j;
        }
        tree.m_entries[loop[cut]].cutsLoop = true;
        if (!problems)
            continue;
        if (loop.size() == 1) {
            addProblem(*problems, met, loop, cycleMessage(tree.m_entries.value(k).title));
            continue;
        }
        // Down from the cut, as the list shows them: each next folder is the child of the last.
        QStringList titles;
        for (qsizetype j = 0; j < loop.size(); ++j)
            titles.append(tree.m_entries.value(loop[(cut - j + loop.size()) % loop.size()]).title);
        addProblem(*problems, met, loop, loopMessage(titles));
    }

    // Folders whose parent link leads to no folder the list shows them under: the cut of each
    // loop, and a folder whose parent no longer exists.
    QList<qint64> unplaced;
    for (qint64 id : std::as_const(tree.m_order)) {
        FolderEntry &folder = tree.m_entries[id];
        folder.up = folder.cutsLoop ? 0 : parentInTree(id);
        tree.m_children[folder.parent_id].append(id);
        if (folder.parent_id < 1)
            tree.m_topLevel.append(id);
        else if (folder.up == 0)
            unplaced.append(id);
        if (folder.up >= 1)
            tree.m_shownChildren[folder.up].append(id);
    }
    tree.m_shownAtTop = tree.m_topLevel + unplaced;

    // Number the folders in a walk down from each folder at the top of its chain; with every
    // loop cut, the walks reach each folder exactly once. The walk keeps its own stack, since a
    // chain may be thousands of folders deep.
    qsizetype counter = 0;
    QList<std::pair<qint64, qsizetype>> stack; // a folder and the index of its next child
    for (qint64 root : std::as_const(tree.m_order)) {
        if (tree.m_entries.constFind(root)->up != 0)
            continue;
        tree.m_entries[root].first = counter++;
        stack.append({root, 0});
        while (!stack.isEmpty()) {
            const qint64 folder = stack.last().first;
            const QList<qint64> &below = tree.shownChildren(folder);
            const qsizetype next = stack.last().second++;
            if (next < below.size()) {
                tree.m_entries[below[next]].first = counter++;
                stack.append({below[next], 0});
            } else {
                tree.m_entries[folder].end = counter;
                stack.removeLast();
            }
        }
    }
    return tree;
}

const FolderEntry *FolderTree::entry(qint64 id) const
{
    const auto found = m_entries.constFind(id);
    return found == m_entries.cend() ? nullptr : &*found;
}

QList<qint64> FolderTree::path(qint64 id) const
{
    QList<qint64> path;
    for (const FolderEntry *folder = entry(id); folder; folder = folder->up >= 1 ? entry(folder->up) : nullptr) {
        path.append(id);
        id = folder->up;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

QString FolderTree::pathText(qint64 id) const
{
    QStringList parts;
    for (qint64 step : path(id))
        parts.append(QString::number(step));
    return parts.join(QLatin1Char(','));
}

QString FolderTree::titlePath(qint64 id) const
{
    QString text;
    for (qint64 step : path(id))
        text += m_entries.value(step).title + QLatin1Char('/');
    return text;
}

const QList<qint64> &FolderTree::children(qint64 parentId) const
{
    static const QList<qint64> none;
    const auto found = m_children.constFind(parentId);
    return found == m_children.cend() ? none : *found;
}

const QList<qint64> &FolderTree::shownChildren(qint64 id) const
{
    static const QList<qint64> none;
    const auto found = m_shownChildren.constFind(id);
    return found == m_shownChildren.cend() ? none : *found;
}

bool FolderTree::shownBeneath(qint64 child, qint64 parentId) const
{
    const FolderEntry *folder = entry(child);
    return !(folder && folder->cutsLoop && folder->parent_id == parentId);
}

bool FolderTree::iam_in_path(qint64 a, qint64 b) const
{
    if (a < 1)
        return false;
    if (a == b)
        return true;
    const FolderEntry *below = entry(a);
    const FolderEntry *above = entry(b);
    return below && above && above->first <= below->first && below->first < above->end;
}

bool FolderTree::parentsLeadTo(qint64 from, qint64 to) const
{
    // Round a loop and back to its first folder is at most one step per folder.
    for (qsizetype steps = 0; steps <= m_order.size(); ++steps) {
        if (from == to)
            return true;
        const FolderEntry *folder = from >= 1 ? entry(from) : nullptr;
        if (!folder)
            return false;
        from = folder->parent_id;
    }
    return false;
}

} // namespace ostrelle::browser
