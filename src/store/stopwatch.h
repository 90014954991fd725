#pragma once
#include <QElapsedTimer>

namespace ostrelle {

// The time since `timer` started, in milliseconds with the fraction (nanosecond clock).
inline double elapsedMilliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1.0e6;
}

} // namespace ostrelle
