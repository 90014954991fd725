/*
 * Keeps the rows of the form: their display order, their types by control index, and the matching
 * of type names to kinds. A control index identifies a row for good, while its position changes as
 * rows are inserted, moved or removed. PropertyRows ties the parts together: create_property
 * enters a row in both the order and the types, while deleting or clearing takes it out of the
 * order and erases its texts. Its type stays until forget is called with its index.
 */
#include "editor/property_order.h"

#include <QSet>

namespace ostrelle::editor {

PropertyKind propertyKind(const QString &type)
{
    static const struct {
        QLatin1String name;
        PropertyKind kind;
    } kinds[] = {
        {QLatin1String("name"), PropertyKind::Name},
        {QLatin1String("password"), PropertyKind::Password},
        {QLatin1String("url"), PropertyKind::Url},
        {QLatin1String("shell"), PropertyKind::Shell},
        {QLatin1String("hidden-shell"), PropertyKind::HiddenShell},
        {QLatin1String("separator"), PropertyKind::Separator},
    };
    for (const auto &entry : kinds) {
        // Letter case is ignored, so "URL" and "url" are the same kind; a name that matches no
        // entry, the empty one included, becomes Other.
        if (type.compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return PropertyKind::Other;
}

QString PropertyTypes::value(ControlIndex index) const
{
    const auto found = m_types.find(index);
    // An unknown index gives an empty type instead of an error, and propertyKind turns that into
    // Other.
    return found == m_types.end() ? QString() : found->second;
}

qint64 PropertiesOrder::properties_position(ControlIndex index) const
{
    const qsizetype position = m_indexes.indexOf(index);
    // A result of 0 means either the top row or a missing one; move needs to tell them apart and
    // so calls indexOf itself.
    return position < 0 ? 0 : position;
}

void PropertiesOrder::insert(ControlIndex index, qint64 position)
{
    // With three rows, position 1 inserts before the row now at 1, while -1 and 3 both append.
    if (position < 0 || position >= m_indexes.size())
        m_indexes.append(index);
    else
        m_indexes.insert(position, index);
}

bool PropertiesOrder::move(ControlIndex index, MoveDirection direction)
{
    const qsizetype from = m_indexes.indexOf(index);
    if (from < 0)
        return false;
    // A move swaps the row with its neighbour and does not wrap. In the order 4, 7, 9, moving 9 up
    // gives 4, 9, 7; moving 4 up would need position -1 and returns false.
    const qsizetype to = direction == MoveDirection::Up ? from - 1 : from + 1;
    if (to < 0 || to >= m_indexes.size())
        return false;
    m_indexes.swapItemsAt(from, to);
    return true;
}

bool PropertiesOrder::remove(ControlIndex index)
{
    return m_indexes.removeOne(index);
}

ControlIndex PropertyRows::create_property(const QString &type, qint64 position)
{
    // The counter only goes up here, so a new row does not pick up the type still stored for a
    // deleted one.
    const ControlIndex index = ++m_lastIndex;
    m_types.insert(index, type);
    m_order.insert(index, position);
    return index;
}

bool PropertyRows::delete_property(ControlIndex index, RowTexts &texts)
{
    // The order is asked first, so for a row that is not shown the texts stay untouched.
    if (!m_order.remove(index))
        return false;
    texts.eraseTexts(index);
    return true;
}

// Taking the rows out one by one would shift the rest of the list each time.
void PropertyRows::clear_properties(RowTexts &texts)
{
    for (const ControlIndex index : m_order)
        texts.eraseTexts(index);
    // Must follow the loop, which needs the order to know whose texts to erase.
    m_order.clear();
}

// A clear gives up the rows of the record shown before the last one: thousands of them against
// thousands of shown rows, which are looked up in a set.
void PropertyRows::forget(const QList<ControlIndex> &indexes)
{
    const QSet<ControlIndex> shown(m_order.begin(), m_order.end());
    for (const ControlIndex index : indexes) {
        // A row still in the order keeps its type even when the caller lists it, since entries and
        // the menu read it.
        if (!shown.contains(index))
            m_types.erase(index);
    }
}

std::vector<PropertyEntry> PropertyRows::entries(const RowTexts &texts) const
{
    std::vector<PropertyEntry> result;
    result.reserve(static_cast<size_t>(m_order.size()));
    for (const ControlIndex index : m_order)
        result.push_back({texts.labelText(index), texts.valueText(index), m_types.value(index)});
    return result;
}

} // namespace ostrelle::editor
