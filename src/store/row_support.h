#pragma once
// Helpers shared by the store's row operations.
#include "store/sqlite.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace ostrelle {

// Every date-time column holds UTC as "yyyy-MM-dd HH:mm:ss".
inline QString dbDateTime(const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    if (date.year() < 1 || date.year() > 9999)
        return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Written out by hand: formatting by a pattern goes through the locale and the calendar,
    // which costs more than the row's own write when an import saves thousands of records.
    char text[] = "0000-00-00 00:00:00";
    const auto put = [&text](int at, int value, int digits) {
        for (int place = at + digits - 1; place >= at; --place, value /= 10)
            text[place] = static_cast<char>('0' + value % 10);
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    put(11, clock.hour(), 2);
    put(14, clock.minute(), 2);
    put(17, clock.second(), 2);
    return QString::fromLatin1(text, sizeof text - 1);
}

inline QString dbNow()
{
    return dbDateTime(QDateTime::currentDateTimeUtc());
}

// A date-time argument that is absent (or not a valid date-time) is not written.
inline std::optional<QString> dbDateTime(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return std::nullopt;
    return dbDateTime(*time);
}

// An optional integer argument is given when it reaches `least`; otherwise it is not written.
inline std::optional<qint64> givenFrom(qint64 value, qint64 least)
{
    return value >= least ? std::optional<qint64>(value) : std::nullopt;
}

// The open connection of an unlocked store; a store without one cannot read or write rows.
inline sql::Connection &openConnection(const std::shared_ptr<sql::Connection> &connection)
{
    if (!connection)
        throw sql::DatabaseError(SQLITE_MISUSE, QStringLiteral("The store is not unlocked: it has no open database."));
    return *connection;
}

} // namespace ostrelle
