#pragma once
// Keyboard navigation and highlighting of the property rows, as plain functions of the rows'
// types and display positions: where Up, Down and "no direction" land, what a highlighted row
// looks like, and what each key does on a row's copy and run buttons. The window applies the
// results to its controls.
#include "editor/property_order.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ostrelle::editor {

enum class NavigationDirection { None, Up, Down };

// The display position that key_navigation_properties(position, direction) highlights, given
// the kinds of the shown rows in display order. Up and Down move one row, wrapping at both ends
// (Up from 0 or below goes to the last row, Down from the last row or beyond goes to 0); no
// direction stays. A position outside the rows after that move gives nothing. Separator rows
// are stepped over in the direction of travel, and with no direction downwards, wrapping; the
// search looks at each row at most once, so when every row is a separator nothing is given.
std::optional<qint64> navigationTarget(const QList<PropertyKind> &kinds, qint64 position,
                                       NavigationDirection direction);
// The same over the window's rows: the control index of the row to highlight.
std::optional<ControlIndex> navigationTarget(const PropertyRows &rows, qint64 position,
                                             NavigationDirection direction);

// The button of a row that takes the focus when the row is highlighted by navigation: the copy
// button on "password" and "name" rows, the run button on "url", "shell" and "hidden-shell"
// rows; none on other rows.
enum class ActingButton { None, Copy, Run };
ActingButton actingButton(PropertyKind kind);

// The highlight colour of a row's texts: #2465D9; in the dark appearance kHighlightOnDark.
inline const QColor kHighlightColour{36, 101, 217};
QColor highlightColour(bool darkMode);
// Whether a row's text colour is the highlight's, in either appearance.
bool isHighlightColour(const QColor &colour);

// What highlight_property(I, on) gives the row's controls.
struct HighlightLook {
    // Label input, static label and value input; none when plain: the palette's text colour,
    // which is the colour the controls start with and stays readable in the dark appearance.
    std::optional<QColor> textColour;
    QString copyPicture;
    QString runPicture;   // "link"/"play" and their highlighted forms; empty leaves the button
    QString menuPicture;  // only on "password" rows or in edit mode; empty leaves the button
};
HighlightLook highlightLook(const QString &type, bool on, bool editMode, bool darkMode);

// current_property_index: the first row in display order that is highlighted, or -1.
ControlIndex currentPropertyIndex(const PropertiesOrder &order,
                                  const std::function<bool(ControlIndex)> &isHighlighted);

// The keys that the copy and run buttons and the label inputs tell apart.
enum class ButtonKey { Down, Up, Left, Right, Tab, Return, Enter, Space, Other };
struct KeyPress {
    ButtonKey key = ButtonKey::Other;
    bool shift = false;  // as recorded with the key event
};
// A Qt key event's key and modifiers. Qt delivers Shift-Tab as Backtab: that is Tab with Shift.
KeyPress keyPress(int qtKey, Qt::KeyboardModifiers modifiers);

enum class PropertyButton { Copy, Run };

enum class ButtonKeyAction {
    None,
    NavigateDown,         // key_navigation_properties(P, "down")
    NavigateUp,           // key_navigation_properties(P, "up")
    FocusRecordList,      // focus SearchPasswordsBox
    RememberThenCopy,     // remember P for CurrentRecordID, then copy_property(I, true)
    RunThenRemember,      // run_property(I, true), then remember P for CurrentRecordID
    FocusSearchField,     // focus SearchInput
    FocusFirstListRow,    // focus SearchPasswordsBox and select its first row (loads nothing)
};
struct ButtonKeyResult {
    ButtonKeyAction action = ButtonKeyAction::None;
    bool consumed = false;  // false lets the platform handle the key as well

    friend bool operator==(const ButtonKeyResult &, const ButtonKeyResult &) = default;
};
// PropertyCopyButton_KeyDown and PropertyRunButton_KeyDown.
ButtonKeyResult buttonKeyResult(PropertyButton button, KeyPress press);

// PropertyLabelInput_KeyDown: Tab, with or without Shift, moves the focus to the same row's
// value input.
bool labelInputKeyFocusesValue(KeyPress press);

// PropertyCopyButton_MouseEnter: whether the row last clicked is released first (clicked row set
// to -1, focus taken from every control, all rows plain, focus to the record list) before row
// `index` is highlighted. True when a row is clicked (0 or more) and it is another row.
bool copyEnterReleasesClickedRow(qint64 clickedIndex, ControlIndex index);
// PropertyCopyButton_MouseExit: row `index` turns plain unless it is the clicked row.
bool copyExitMakesRowPlain(qint64 clickedIndex, ControlIndex index);

} // namespace ostrelle::editor
