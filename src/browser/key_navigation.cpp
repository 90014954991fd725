/*
 * Translates key text into the keys that list navigation acts on, and answers two row lookups by
 * scanning the list through RecordListRows. Nothing is kept between calls, so a returned index
 * holds only until the rows change.
 */
#include "browser/key_navigation.h"

#include "widgets/key_text.h"

namespace ostrelle::browser {

NavigationKey navigationKey(const QString &key)
{
    static const struct {
        const char *code;
        NavigationKey key;
    } codes[] = {
        {"1D", NavigationKey::Right}, {"09", NavigationKey::Tab},  {"0D", NavigationKey::Return},
        {"03", NavigationKey::Enter}, {"20", NavigationKey::Space}, {"1C", NavigationKey::Left},
        {"1E", NavigationKey::Up},    {"1F", NavigationKey::Down},
    };
    const QString code = keyCode(key);
    for (const auto &entry : codes) {
        if (code == QLatin1String(entry.code))
            return entry.key;
    }
    return NavigationKey::Other;
}

TypeAheadMatches typeAheadMatches(const RecordListRows &list, int depth, const QString &typed)
{
    TypeAheadMatches matches;
    const int count = list.rowCount();
    for (int index = 0; index < count; ++index) {
        const ListRow row = list.row(index);
        // A title shorter than the typed text is compared whole and so differs; an empty typed
        // text matches every row at this depth.
        if (row.depth != depth || row.title.left(typed.size()).compare(typed, Qt::CaseInsensitive) != 0)
            continue;
        if (matches.count++ == 0)
            matches.first = index;
    }
    return matches;
}

int rowAboveAtOtherDepth(const RecordListRows &list, int index)
{
    if (index < 0 || index >= list.rowCount())
        return -1;
    const int depth = list.row(index).depth;
    for (int above = index - 1; above >= 0; --above) {
        // A deeper row stops the scan too: with depths 0, 1, 2, 1, index 3 gives 2, where
        // parentRowIndex gives 0.
        if (list.row(above).depth != depth)
            return above;
    }
    return -1;
}

} // namespace ostrelle::browser
