#include "browser/title_search.h"

#include "browser/folder_view.h"
#include "store/sqlite.h"

namespace ostrelle::browser {

namespace {

class ResultTreeRows {
public:
    ResultTreeRows(const FolderTree &tree, const SearchResult &result, const QString &term, qint64 firstIndex)
        : m_tree(tree)
        , m_result(result)
        , m_term(term)
        , m_firstIndex(firstIndex)
    {
    }

    SearchListing rows()
    {
        const qsizetype hitsInFolders = m_result.hitCount - m_result.topLevelHits.size();
        m_listing.rows.reserve(m_result.folderHits.size() + m_result.hitCount);
        m_listing.highlights.reserve(hitsInFolders);
        addFolders();
        for (const RecordRow &hit : m_result.topLevelHits)
            m_listing.rows.append({hit.title, hit.id, RowKind::Password, 0, false, false, false});
        return std::move(m_listing);
    }

private:
    // Each folder that holds a hit in its subtree, its own hits beneath it, then its child
    // folders. The hits' paths may be nested hundreds of thousands of folders deep, so the walk
    // keeps its own stack: the folders still to be looked at on each level.
    void addFolders()
    {
        QList<std::pair<const QList<qint64> *, qsizetype>> open{{&m_tree.shownAtTop(), 0}};
        while (!open.isEmpty()) {
            const int depth = int(open.size() - 1);
            auto &[folders, next] = open.last();
            if (next == folders->size()) {
                open.removeLast();
                continue;
            }
            const qint64 folder = folders->at(next++);
            const auto hits = m_result.folderHits.constFind(folder);
            if (hits == m_result.folderHits.cend())
                continue;
            m_listing.rows.append({m_tree.entry(folder)->title, folder, RowKind::Folder, depth, true, false, false});
            for (const RecordRow &hit : *hits) {
                if (!m_term.isEmpty())
                    m_listing.highlights.insert(m_firstIndex + m_listing.rows.size(),
                                                Find::highlight_middle(hit.title, m_term, false));
                m_listing.rows.append({hit.title, hit.id, RowKind::Password, depth + 1, false, false, false});
            }
            open.append({&m_tree.shownChildren(folder), 0});
        }
    }

    const FolderTree &m_tree;
    const SearchResult &m_result;
    const QString &m_term;
    const qint64 m_firstIndex;
    SearchListing m_listing;
};

} // namespace

QList<RecordRow> searchTitles(sql::Connection &db, const QString &term)
{
    sql::Statement query =
        db.prepare("SELECT ID, title, folder_id, position FROM Passwords WHERE title LIKE ? ORDER BY position ASC;");
    query.bind(1, QStringLiteral("%") + term + QStringLiteral("%"));
    QList<RecordRow> hits;
    while (query.step())
        hits.append(recordRowAt(query));
    return hits;
}

SearchResult buildSearchResult(const FolderTree &tree, const QList<RecordRow> &hits)
{
    SearchResult result;
    result.hitCount = hits.size();
    for (const RecordRow &hit : hits) {
        if (!tree.isKnownFolder(hit.folder_id)) {
            result.topLevelHits.append(hit);
            continue;
        }
        auto own = result.folderHits.find(hit.folder_id);
        if (own == result.folderHits.end()) {
            // A folder's path goes in whole, so a folder already listed has its path listed too:
            // the walk up stops there.
            for (qint64 folder = tree.entry(hit.folder_id)->up; folder >= 1 && !result.folderHits.contains(folder);
                 folder = tree.entry(folder)->up)
                result.folderHits.insert(folder, {});
            own = result.folderHits.insert(hit.folder_id, {});
        }
        own->append(hit);
    }
    return result;
}

SearchListing searchRows(const FolderTree &tree, const SearchResult &result, const QString &term, qint64 firstIndex)
{
    return ResultTreeRows(tree, result, term, firstIndex).rows();
}

} // namespace ostrelle::browser
