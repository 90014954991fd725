#pragma once
// The blue in which a highlighted property row and a match in the record list are drawn in the
// dark appearance, texts and pictures alike: the light appearance's blue (RGB 36, 101, 217)
// stands out from a dark field at about 2:1 only; this one at 4.5:1 or more from the lightest
// dark fields.
#include <QColor>

namespace ostrelle {

inline const QColor kHighlightOnDark{0x8A, 0xB4, 0xF8};

} // namespace ostrelle
