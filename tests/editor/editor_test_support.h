#pragma once
// Shared by the editor's tests: the rows' texts as a window's controls would hold them.
#include "editor/property_order.h"

#include <QHash>
#include <QString>

namespace ostrelle::test {

// Label and value texts by control index, in place of the window's row controls.
class FakeRowTexts : public editor::RowTexts {
public:
    void set(editor::ControlIndex index, const QString &label, const QString &value)
    {
        m_labels[index] = label;
        m_values[index] = value;
    }
    QString labelText(editor::ControlIndex index) const override { return m_labels.value(index); }
    QString valueText(editor::ControlIndex index) const override { return m_values.value(index); }
    void eraseTexts(editor::ControlIndex index) override
    {
        m_labels[index].clear();
        m_values[index].clear();
    }

private:
    QHash<editor::ControlIndex, QString> m_labels;
    QHash<editor::ControlIndex, QString> m_values;
};

// Rows and their texts, made the way create_properties_set makes them: each appended.
struct FormRows {
    editor::PropertyRows rows;
    FakeRowTexts texts;

    editor::ControlIndex add(const QString &type, const QString &label, const QString &value,
                             qint64 position = -1)
    {
        const editor::ControlIndex index = rows.create_property(type, position);
        texts.set(index, label, value);
        return index;
    }

    void load(const std::vector<editor::PropertyEntry> &entries)
    {
        rows.clear_properties(texts);
        for (const editor::PropertyEntry &entry : entries)
            add(entry.type, entry.label, entry.value);
    }

    QString json() const { return editor::properties_json(rows.entries(texts)); }
};

} // namespace ostrelle::test
