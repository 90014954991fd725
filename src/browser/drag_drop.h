#pragma once
// Moving a record or a folder by drag and drop, without widgets: the text a dragged row
// carries, its strict reading, the place among its new siblings that a drop point gives, and the
// new position numbers of the siblings.
#include "browser/list_rows.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace ostrelle::browser {

// "pw-" and the id for a record row, "fd-" and the id for a folder row: "pw-42".
QString dragText(RowKind kind, qint64 id);

struct DraggedItem {
    RowKind kind = RowKind::Password;
    qint64 id = 0;

    bool operator==(const DraggedItem &) const = default;
};

// The item that a drag text names: "pw-" or "fd-" in any case, then a decimal integer with an
// optional minus sign and nothing else that fits in 64 bits. Nothing for any other text.
std::optional<DraggedItem> parseDragText(const QString &text);

// The dragged item's place among its siblings of its kind after a drop: how many of the parent
// row's direct children of that kind lie from its first child down to the drop row (the dragged
// row among them when it is one). Rows of the other kind and the rows inside open subfolders are
// passed over. `parentRow` -1 stands for the top level, `dropRow` -1 for before the first row.
qint64 dropPosition(const RecordListRows &list, RowKind kind, int dropRow, int parentRow);

// The new position of each sibling, in the order of `siblings` (ids in their old position
// order, the moved item among them): the siblings whose old place lies before `position`
// first, in their old order, then the moved item at `position`, then the others, numbered so
// that no two share a number (gaps are allowed). An item that comes from another parent has no
// old place among them: it counts as if it stood after the last of them, so that it lands where
// it was dropped.
QList<std::pair<qint64, qint64>> renumberSiblings(const QList<qint64> &siblings, qint64 movedId, qint64 position,
                                                  bool fromAnotherParent);

} // namespace ostrelle::browser
