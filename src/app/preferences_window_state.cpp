/*
 * Converts the session length between stored seconds and the minutes in the input field.
 */
#include "app/preferences_window_state.h"

#include <cmath>

namespace ostrelle {

qint64 sessionMinutesShown(qint64 sessionSeconds)
{
    return std::llround(static_cast<double>(sessionSeconds) / 60.0);
}

std::optional<qint64> sessionMinutesEntered(const QString &text)
{
    bool isNumber = false;
    qint64 minutes = text.trimmed().toLongLong(&isNumber);
    // Empty text and numbers too large for 64 bits also end up here.
    if (!isNumber)
        minutes = 0;
    if (minutes < MinSessionMinutes || minutes > MaxSessionMinutes)
        return std::nullopt;
    return minutes;
}

} // namespace ostrelle
