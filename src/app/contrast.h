#pragma once
// How well a text stands out from what it is drawn on, by the relative luminance of the two
// colours (the measure of the common web accessibility guidelines: 1 for equal colours, 21 for
// black on white; 4.5 is the least for ordinary text).
#include <QColor>

namespace ostrelle {

// The relative luminance of an opaque colour, 0 for black and 1 for white. Its transparency is
// ignored.
double relativeLuminance(const QColor &colour);

// The contrast ratio of text in `text` on `background`, both opaque, from 1 to 21.
double contrastRatio(const QColor &text, const QColor &background);

} // namespace ostrelle
