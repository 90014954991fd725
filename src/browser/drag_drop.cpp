/*
 * Writes a dragged row as text, reads that text back strictly, and works out the place and the new
 * sibling numbers for a drop.
 */
#include "browser/drag_drop.h"

namespace ostrelle::browser {

QString dragText(RowKind kind, qint64 id)
{
    return (kind == RowKind::Password ? QStringLiteral("pw-") : QStringLiteral("fd-")) + QString::number(id);
}

std::optional<DraggedItem> parseDragText(const QString &text)
{
    DraggedItem item;
    if (text.startsWith(QLatin1String("pw-"), Qt::CaseInsensitive))
        item.kind = RowKind::Password;
    else if (text.startsWith(QLatin1String("fd-"), Qt::CaseInsensitive))
        item.kind = RowKind::Folder;
    else
        return std::nullopt;
    const QStringView number = QStringView(text).mid(3);
    // toLongLong would also accept a plus sign or surrounding spaces, so the characters are
    // checked first; its own check then catches overflow.
    const QStringView digits = number.startsWith(QLatin1Char('-')) ? number.mid(1) : number;
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    item.id = number.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return item;
}

qint64 dropPosition(const RecordListRows &list, RowKind kind, int dropRow, int parentRow)
{
    const int start = parentRow < 0 ? 0 : parentRow + 1;
    const int childDepth = parentRow < 0 ? 0 : list.row(parentRow).depth + 1;
    const int end = qMin(dropRow, list.rowCount() - 1);
    qint64 position = 0;
    for (int i = start; i <= end; ++i) {
        const ListRow row = list.row(i);
        // A shallower row ends the parent's subtree; deeper rows lie inside open subfolders and
        // are skipped without ending the count.
        if (row.depth < childDepth)
            break;
        if (row.depth == childDepth && row.kind == kind)
            ++position;
    }
    return position;
}

QList<std::pair<qint64, qint64>> renumberSiblings(const QList<qint64> &siblings, qint64 movedId, qint64 position,
                                                  bool fromAnotherParent)
{
    QList<qint64> order = siblings;
    // With siblings 9, 10, 11 and 9 dropped at 1, this gives 10 -> 0, 11 -> 2, 9 -> 1; left in
    // front, 9 would use up number 0 and land before 10.
    if (fromAnotherParent && order.removeOne(movedId))
        order.append(movedId);
    QList<std::pair<qint64, qint64>> numbers;
    numbers.reserve(order.size());
    qint64 i = 0;
    for (qint64 id : order) {
        if (id == movedId) {
            numbers.append({id, position});
        } else {
            // The moved item's number is skipped for the others: moving 10 to 2 among 10, 11, 12
            // gives 10 -> 2, 11 -> 1, 12 -> 3.
            if (i == position)
                ++i;
            numbers.append({id, i});
        }
        ++i;
    }
    return numbers;
}

} // namespace ostrelle::browser
