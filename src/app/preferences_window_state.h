#pragma once
// What the preferences window shows and accepts, apart from its widgets.
#include <QString>

#include <optional>

namespace ostrelle {

inline constexpr qint64 MinSessionMinutes = 1;
inline constexpr qint64 MaxSessionMinutes = 100;

// The session length in whole minutes, rounded to the nearest minute (90 s shows as 2).
qint64 sessionMinutesShown(qint64 sessionSeconds);

// The minutes typed by the user, when they form a whole number from 1 to 100; text that is no
// number counts as 0 and is refused like any other value out of range.
std::optional<qint64> sessionMinutesEntered(const QString &text);

} // namespace ostrelle
