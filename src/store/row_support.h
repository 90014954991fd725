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
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
