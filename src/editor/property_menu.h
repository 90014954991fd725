#pragma once
// The pop-up menu of a property row's menu button, as plain functions: which items it offers
// for the row and the form's state, and what each chosen item asks the window to do. The window
// builds the pop-up from the item list at every press and carries out the choice.
#include "editor/property_order.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ostrelle::editor {

// What the menu is built from, read when the button is pressed.
struct PropertyMenuState {
    QString type;                 // the row's type
    bool editing = false;         // the form is in edit mode
    qint64 position = 0;          // the row's display position, 0 at the top
    qint64 lastPosition = 0;      // the last display position (rows - 1)
    QString nextType;             // the type of the row below; empty for the last row
    bool advancedOptions = false; // the preferences' advanced options
};

// The state of the row `index` of `rows`; the other two values come from the form and the
// preferences.
PropertyMenuState propertyMenuState(const PropertyRows &rows, ControlIndex index, bool editing,
                                    bool advancedOptions);

// The separator line of the item list.
inline const QString kMenuSeparator = QStringLiteral("-");

// The items offered, in menu order; "-" is a separator line. "above" items appear on the top
// row only, shell-command items only with advanced options, and nothing but "show" and a
// separator on a password row in view mode.
QStringList propertyMenuItems(const PropertyMenuState &state);

enum class PropertyMenuAction { None, GeneratePassword, Show, Hide, AddProperty, MoveUp, MoveDown, Remove };

// What a chosen item does. An AddProperty choice makes a new row of `type` at display
// `position` with empty label and value, after which the form checks its changes (Save becomes
// available). The window follows MoveUp, MoveDown and Remove with the row layout and the
// change check as well; GeneratePassword opens the generator for the row.
struct PropertyMenuChoice {
    PropertyMenuAction action = PropertyMenuAction::None;
    QString type;      // AddProperty only
    qint64 position = 0; // AddProperty only: the row's position or the one below it
};

// The choice behind an item's text for a row at display `position`; None for a text that is
// no item (a separator, a dismissed menu).
PropertyMenuChoice propertyMenuChoice(const QString &item, qint64 position);

} // namespace ostrelle::editor
