#pragma once
// The rules of the session countdown, apart from the window: the text of the countdown line and
// a session end kept on the monotonic clock, which setting the wall clock back cannot move.
#include <QString>

#include <functional>
#include <optional>

namespace ostrelle {

// "Session will expire in " and the time left: hours and ":" only when there are any, then
// two-digit minutes, ":" and two-digit seconds (900 gives "15:00", 3600 "1:00:00"). A time
// left below 0 reads as 0.
QString sessionExpiryText(qint64 secondsLeft);

// The session end on the monotonic clock. The wall-clock end stays with the preferences; the
// window ends the session when either end has passed.
class SessionDeadline {
public:
    // Milliseconds on a clock that never goes back; by default the system's monotonic clock.
    using MonotonicClock = std::function<qint64()>;

    SessionDeadline();

    // Tests replace the clock; an empty clock restores the system's.
    void setClock(MonotonicClock clock);

    // The end lies the session length plus one second from now, like the preferences' end.
    void renew(qint64 sessionSeconds);
    // True once the end has passed (strictly), and before the first renewal.
    bool passed() const;
    // Whole seconds until the end, the fraction dropped; 0 once it has passed or before the
    // first renewal.
    qint64 secondsLeft() const;

private:
    MonotonicClock m_clock;
    std::optional<qint64> m_deadline;
};

} // namespace ostrelle
