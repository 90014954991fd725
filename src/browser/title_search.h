#pragma once
// The title search: the records whose title contains the search text, sorted into a copy of
// their folders' paths, and the rows of the result tree with the highlight of each hit inside a
// folder. Titles are stored in the clear, so nothing is decrypted.
#include "browser/find.h"
#include "browser/folder_tree.h"
#include "browser/list_rows.h"

#include <QHash>
#include <QList>

namespace ostrelle::sql {
class Connection;
}

namespace ostrelle::browser {

// The records whose title matches the LIKE pattern "%" + term + "%", in position order. The term
// is a bound parameter, never statement text: a quote is an ordinary character, while "%" and "_"
// keep their LIKE meaning (any run of characters, any one character) and no escape character is
// declared. Letters A to Z match in either case, other letters only in the same case. A NULL
// title never matches. Throws sql::DatabaseError.
QList<RecordRow> searchTitles(sql::Connection &db, const QString &term);
// Its statement, one parameter: the pattern.
extern const char kSearchTitlesStatement[];

// The hits sorted by folder.
struct SearchResult {
    // Every folder on a hit's folder path, with the hits whose own folder it is, in query order
    // (an empty list for a folder that only lies on the way to hits). Each folder has one path,
    // so this holds the nested result tree flat: a folder's children in the tree are its child
    // folders (in the folder tree's order) that have an entry here.
    QHash<qint64, QList<RecordRow>> folderHits;
    // The hits in no known folder (folder_id below 1, or a folder that no longer exists), in
    // query order.
    QList<RecordRow> topLevelHits;
    qsizetype hitCount = 0;
};

SearchResult buildSearchResult(const FolderTree &tree, const QList<RecordRow> &hits);

// The result tree as list rows, to be appended after `firstIndex` rows already in the list.
struct SearchListing {
    // Each folder shown at the top (FolderTree::shownAtTop) that holds a hit in its subtree,
    // expanded; beneath a folder first its own hits, then its child folders that hold hits, each
    // followed by its own rows; after the tree the top-level hits at depth 0. Nothing is bold or
    // selected. Any depth of nesting is walked without recursion.
    QList<ListRow> rows;
    // The highlight of every hit row inside a folder, keyed by its row index in the list
    // (firstIndex + its index in rows); top-level hits and folder rows get none.
    HighlightTable highlights;
};

SearchListing searchRows(const FolderTree &tree, const SearchResult &result, const QString &term,
                         qint64 firstIndex = 0);

} // namespace ostrelle::browser
