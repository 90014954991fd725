/*
 * Looks rows up by linear scans of the list's pre-order.
 */
#include "browser/list_rows.h"

namespace ostrelle::browser {

int rowIndexOf(const RecordListRows &list, RowKind kind, qint64 id)
{
    const int count = list.rowCount();
    for (int index = 0; index < count; ++index) {
        const ListRow row = list.row(index);
        // The kind must match too, as a folder and a record can share an id.
        if (row.kind == kind && row.id == id)
            return index;
    }
    return -1;
}

int parentRowIndex(const RecordListRows &list, int index)
{
    if (index < 0 || index >= list.rowCount())
        return -1;
    const int depth = list.row(index).depth;
    for (int above = index - 1; above >= 0; --above) {
        // Siblings and their subtrees are passed over: with depths 0, 1, 2, 1, index 3 gives 0.
        if (list.row(above).depth < depth)
            return above;
    }
    return -1;
}

} // namespace ostrelle::browser
