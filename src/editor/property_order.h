#pragma once
// The property rows of the record form without their widgets: the control indexes they are made
// under, the type of each row and the order in which the shown rows stand. The window keeps the
// rows' controls (one clone per control array under the row's index) and their texts; this keeps
// which indexes exist, which are shown, in what order, and of what type.
#include "editor/properties_json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <map>
#include <vector>

namespace ostrelle::editor {

// The index that a row's clones share in every control array; 1 or more.
using ControlIndex = qint64;

// The kinds of row that the form knows. Any other type text makes a row of the "name" kind
// that keeps its own type text.
enum class PropertyKind { Name, Password, Url, Shell, HiddenShell, Separator, Other };

// The kind of a type text, ignoring letter case.
PropertyKind propertyKind(const QString &type);

// Control index to the row's type text, stored unchanged. A hidden row keeps its type until
// the window gives its controls to another row.
class PropertyTypes {
public:
    void insert(ControlIndex index, const QString &type) { m_types[index] = type; }
    void erase(ControlIndex index) { m_types.erase(index); }
    // The row's type; empty for an index that was never made.
    QString value(ControlIndex index) const;
    PropertyKind kind(ControlIndex index) const { return propertyKind(value(index)); }
    bool contains(ControlIndex index) const { return m_types.count(index) != 0; }
    qsizetype size() const { return static_cast<qsizetype>(m_types.size()); }

private:
    std::map<ControlIndex, QString> m_types;
};

enum class MoveDirection { Up, Down };

// The control indexes of the shown rows, top row first. Every walk over a record's properties
// follows it.
class PropertiesOrder {
public:
    using const_iterator = QList<ControlIndex>::const_iterator;

    const_iterator begin() const { return m_indexes.cbegin(); }
    const_iterator end() const { return m_indexes.cend(); }
    qsizetype size() const { return m_indexes.size(); }
    bool isEmpty() const { return m_indexes.isEmpty(); }
    ControlIndex at(qsizetype position) const { return m_indexes.at(position); }
    bool contains(ControlIndex index) const { return m_indexes.contains(index); }
    const QList<ControlIndex> &indexes() const { return m_indexes; }

    // The row's display position, 0 for the top row; also 0 for an index that is not listed.
    qint64 properties_position(ControlIndex index) const;

    // Lists `index` just before the row now at `position`; -1, any other negative position and
    // a position past the last row append it at the bottom.
    void insert(ControlIndex index, qint64 position);
    // Swaps the row with its neighbour above or below. False, and nothing changes, when there is
    // no such neighbour or the index is not listed.
    bool move(ControlIndex index, MoveDirection direction);
    // Takes the index out of the order; false when it was not listed.
    bool remove(ControlIndex index);
    void clear() { m_indexes.clear(); }

private:
    QList<ControlIndex> m_indexes;
};

// The texts that a row's controls hold, as the window reaches them by control index.
class RowTexts {
public:
    virtual ~RowTexts() = default;
    // The label input's and the value input's texts.
    virtual QString labelText(ControlIndex index) const = 0;
    virtual QString valueText(ControlIndex index) const = 0;
    // Empties every text of the row (label input, static label, value input, with any undo
    // history they keep), so that a hidden row holds no password for the rest of the window's life.
    virtual void eraseTexts(ControlIndex index) = 0;
};

// The rows of one window: hands out control indexes (from 1, growing, never reused) and keeps
// the types and the display order in step.
class PropertyRows {
public:
    // A new row of `type` at display `position` (see PropertiesOrder::insert); returns its index,
    // one above every index made before.
    ControlIndex create_property(const QString &type, qint64 position);
    // See PropertiesOrder::move.
    bool move_property(ControlIndex index, MoveDirection direction) { return m_order.move(index, direction); }
    // Hides a row: takes it out of the order and erases its texts; its index and type stay.
    // False when the row was not shown.
    bool delete_property(ControlIndex index, RowTexts &texts);
    // Hides every shown row, top first, as delete_property does.
    void clear_properties(RowTexts &texts);
    // Drops the types of hidden rows whose controls go to other rows; shown rows keep theirs.
    void forget(const QList<ControlIndex> &indexes);

    qint64 properties_position(ControlIndex index) const { return m_order.properties_position(index); }
    const PropertiesOrder &order() const { return m_order; }
    const PropertyTypes &types() const { return m_types; }
    // The highest index made so far; 0 before the first row.
    ControlIndex lastIndex() const { return m_lastIndex; }

    // The shown rows in display order, as the save writes them and the change check compares them.
    std::vector<PropertyEntry> entries(const RowTexts &texts) const;

private:
    ControlIndex m_lastIndex = 0;
    PropertyTypes m_types;
    PropertiesOrder m_order;
};

} // namespace ostrelle::editor
