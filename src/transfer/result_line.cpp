/*
 * Computes a line's rectangle from its fixed right edge: the width follows the text between the
 * design width and the free room, and the left edge follows the width.
 */
#include "transfer/result_line.h"

#include <algorithm>
#include <cmath>

namespace ostrelle::transfer {

ResultLineFit fitResultLine(const QRect &line, int designWidth, int leftLimit, double textWidth)
{
    const int needed = static_cast<int>(std::ceil(textWidth));
    const int widest = line.right() + 1 - leftLimit;
    // The design width wins even where the room up to the limit is smaller.
    const int width = std::max(designWidth, std::min(needed, widest));
    QRect geometry = line;
    geometry.setLeft(line.right() + 1 - width);
    return {geometry, needed > width};
}

} // namespace ostrelle::transfer
