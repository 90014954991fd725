/*
 * Formats the countdown text and keeps a session's end as a reading of a monotonic clock. The end
 * is compared with later readings of the same clock, so after setClock() it means nothing until
 * renew() sets it again.
 */
#include "mainwindow/session_countdown.h"

#include <QElapsedTimer>

#include <algorithm>

namespace ostrelle {

namespace {

constexpr qint64 kLongestSessionSeconds = 1'000'000'000;

qint64 monotonicMilliseconds()
{
    // Starts at the first call, so readings count from then.
    static const QElapsedTimer sinceStart = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return sinceStart.elapsed();
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString sessionExpiryText(qint64 secondsLeft)
{
    const qint64 left = std::max<qint64>(secondsLeft, 0);
    const qint64 hours = left / 3600;
    // 3725 seconds give 1, 2 and 5, shown as "1:02:05".
    const qint64 minutes = left / 60 % 60;
    const qint64 seconds = left % 60;
    const QString hoursPart = hours >= 1 ? QString::number(hours) + QLatin1Char(':') : QString();
    return QStringLiteral("Session will expire in ") + hoursPart + twoDigits(minutes) + QLatin1Char(':')
        + twoDigits(seconds);
}

SessionDeadline::SessionDeadline()
    : m_clock(monotonicMilliseconds)
{
}

void SessionDeadline::setClock(MonotonicClock clock)
{
    m_clock = clock ? std::move(clock) : MonotonicClock(monotonicMilliseconds);
}

void SessionDeadline::renew(qint64 sessionSeconds)
{
    // A length read from a damaged preferences file must not overflow the sum.
    const qint64 seconds = std::clamp<qint64>(sessionSeconds, -1, kLongestSessionSeconds);
    // At reading 0, 900 seconds put the end at 901000; -1 puts it at the current reading, which
    // passes once the clock advances.
    m_deadline = m_clock() + (seconds + 1) * 1000;
}

bool SessionDeadline::passed() const
{
    return !m_deadline || m_clock() > *m_deadline;
}

qint64 SessionDeadline::secondsLeft() const
{
    if (passed())
        return 0;
    return (*m_deadline - m_clock()) / 1000;
}

} // namespace ostrelle
