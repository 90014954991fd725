#pragma once
// A text field that answers only the keys typed into it. Keys that hand the focus on (an arrow
// leaving the list, Tab leaving a form, Escape closing one) are pressed in one control and
// released in the next: the release of such a key, pressed before the field had the focus,
// is no key-up of the field (DesignTextField::skipReleaseOf).
namespace ostrelle {

class DesignTextField;

// From now on, for as long as the field lives.
void skipReleasesOfKeysPressedElsewhere(DesignTextField *field);

} // namespace ostrelle
