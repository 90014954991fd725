#pragma once
// The keys that the record list and the search field tell apart, and the row lookups of the
// list's keyboard navigation: the type-ahead's matches and the row that Shift+Tab goes up to.
#include "browser/list_rows.h"

#include <QString>

namespace ostrelle::browser {

// A key by the code of its text ("1D" Right, "09" Tab with or without Shift, "0D" Return,
// "03" keypad Enter, "20" Space, "1C" Left, "1E" Up, "1F" Down); Other for every other key.
enum class NavigationKey { Right, Tab, Return, Enter, Space, Left, Up, Down, Other };
NavigationKey navigationKey(const QString &key);

struct TypeAheadMatches {
    int count = 0;  // rows that match
    int first = -1; // the first of them in list order, -1 for none
};

// The rows at `depth` whose title begins with `typed`, ignoring letter case; rows at that depth
// under any folder count.
TypeAheadMatches typeAheadMatches(const RecordListRows &list, int depth, const QString &typed);

// Going up from the row above `index`, the first row whose depth differs from that of row
// `index`: among siblings the parent folder, or the last row of an open sibling folder directly
// above. -1 when none.
int rowAboveAtOtherDepth(const RecordListRows &list, int index);

} // namespace ostrelle::browser
