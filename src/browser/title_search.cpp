#include "browser/title_search.h"

#include "browser/folder_view.h"
#include "browser/record_reads.h"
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
    // Each folder on a hit's path, its own hits beneath it, then its child folders on hit paths.
    // The shown tree has no loop (each is cut at a folder shown at the top); it is walked with a
    // list of the levels being listed rather than a call per level, since a chain may be deeper
    // than any stack.
    void addFolders()
    {
        struct Level {
            const QList<qint64> *folders;
            qsizetype next;
            int depth;
        };
        QList<Level> levels{{&m_tree.shownAtTop(), 0, 0}};
        while (!levels.isEmpty()) {
            Level &level = levels.last();
            if (level.next == level.folders->size()) {
                levels.removeLast();
                continue;
            }
            const qint64 folder = level.folders->at(level.next++);
            const int depth = level.depth;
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
            levels.append({&m_tree.shownChildren(folder), 0, depth + 1});
        }
    }

    const FolderTree &m_tree;
    const SearchResult &m_result;
    const QString &m_term;
    const qint64 m_firstIndex;
    SearchListing m_listing;
};

} // namespace

const char kSearchTitlesStatement[] =
    "SELECT ID, title, folder_id, position FROM Passwords WHERE title LIKE ? ORDER BY position ASC;";

QList<RecordRow> searchTitles(sql::Connection &db, const QString &term)
{
    return readPastDamage([&](QByteArrayView way) {
        sql::Statement query = db.prepare(alongWay(kSearchTitlesStatement, way).constData());
        query.bind(1, QStringLiteral("%") + term + QStringLiteral("%"));
        QList<RecordRow> hits;
        while (query.step())
            hits.append(recordRowAt(query));
        return hits;
    });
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
