#pragma once
// The place of a right-aligned result line of the import sheet for a text of a given width. No
// widgets here.
#include <QRect>

namespace ostrelle::transfer {

struct ResultLineFit {
    QRect geometry;
    // The text is wider than the line and is shown elided.
    bool elided = false;
};

// The line at `line` keeps its right edge, its top and its height, and at least `designWidth`;
// for a text of `textWidth` pixels it widens to the left as far as the column `leftLimit`, and
// the text is elided when even that is too narrow.
ResultLineFit fitResultLine(const QRect &line, int designWidth, int leftLimit, double textWidth);

} // namespace ostrelle::transfer
