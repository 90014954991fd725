#pragma once
// The property rows of the record form on the main window. A row is one clone of each of the
// window's eight row arrays under one control index; editor::PropertyRows hands out the index,
// keeps the row's type and the display order, and this class keeps the window's clones in step
// with it: it makes them, lays them out in the form's mode, hides them and reads their texts.
#include "editor/form_states.h"
#include "editor/property_order.h"

#include <QString>

namespace ostrelle {

class PasswordsWindow;

// The form's appearance now: dark or light, with the window's two input colours.
editor::Appearance windowAppearance();

class PropertyRowControls final : public editor::RowTexts {
public:
    explicit PropertyRowControls(PasswordsWindow &window);

    // Makes a row of `type` at display `position` (see editor::PropertiesOrder::insert) with the
    // two texts, lays out every row and gives the new row's label input the focus. The row's
    // clones get the index the rows hand out; std::logic_error when an array is out of step.
    editor::ControlIndex create_property(const QString &type, qint64 position, const QString &label,
                                         const QString &value);

    // The layout pass: each listed row at its top, in the look of the form's mode (edit mode
    // while CancelButton is enabled), the description right below the rows, then the window's
    // vertical and horizontal passes.
    void order_properties();

    // Moves the row one place up or down when it has a neighbour there, then lays out and runs
    // the change check in any case.
    void move_property(editor::ControlIndex index, editor::MoveDirection direction);
    // Hides the row's eight controls and erases their texts; no layout pass.
    void delete_property(editor::ControlIndex index);
    // Hides every listed row, then refits the window's height; no layout pass.
    void clear_properties();

    // The row's display position; 0 also for a row that is not listed.
    qint64 properties_position(editor::ControlIndex index) const { return m_rows.properties_position(index); }

    // The properties JSON of the listed rows, in display order.
    QString properties_json() const;

    // After a save: every listed row's static label shows its label input's text.
    void showSavedLabels();

    const editor::PropertyRows &rows() const { return m_rows; }

    // The texts of a row's controls.
    QString labelText(editor::ControlIndex index) const override;
    QString valueText(editor::ControlIndex index) const override;
    void eraseTexts(editor::ControlIndex index) override;

private:
    void hideRow(editor::ControlIndex index);
    // The window's PropertyTypes and PropertiesOrder follow the rows, for the parts of the
    // window that read them (the horizontal layout, the width fitting).
    void publishOrder();

    PasswordsWindow &w;
    editor::PropertyRows m_rows;
};

} // namespace ostrelle
