#pragma once
// The design of the eight control arrays that make a property row of the record form: label
// input, value input, label, copy, run and menu buttons, and the two lines of a separator row.
// The window's design makes each template (index 0) with these makers; the record form makes
// one clone of every array for each row, under one index, so a row's controls share it.
namespace ostrelle {

class PasswordsWindow;

namespace property_row_design {

// Gives the window's eight property-row arrays their makers: each new member is created on the
// window's newRowControlsParent at the template's place, with the template's design and its events
// hooked to the window's Property..._ handlers.
void installMakers(PasswordsWindow &window);

} // namespace property_row_design

} // namespace ostrelle
