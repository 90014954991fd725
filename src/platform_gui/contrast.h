#pragma once
// How well a text stands out from what it is drawn on, by the relative luminance of the two
// colours (the measure of the common web accessibility guidelines: 1 for equal colours, 21 for
// black on white; 4.5 is the least for ordinary text).
#include <QColor>

class QTabWidget;

namespace ostrelle {

// The least contrast of ordinary text with what it is drawn on.
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an opaque colour, 0 for black and 1 for white. Its transparency is
// ignored.
double relativeLuminance(const QColor &colour);

// The contrast ratio of text in `text` on `background`, both opaque, from 1 to 21.
double contrastRatio(const QColor &text, const QColor &background);

// `colour` when text in it reads on `background` at `least` or more; otherwise the colour
// nearest to it that does: mixed with black on a light background, with white on a dark one,
// only as far as needed, so that a design's grey or red stays a grey or a red. A translucent
// `colour` is taken as it shows on `background`, and the answer is then opaque.
QColor readableOn(const QColor &colour, const QColor &background, double least = kReadableContrast);

// The colour the style fills a page of `tabs` with; a style may draw the pane lighter or darker
// than the window.
QColor tabPageColour(const QTabWidget *tabs);

} // namespace ostrelle
