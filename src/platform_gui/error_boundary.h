#pragma once
// In Qt an exception that leaves a slot, a timer call or a menu handler ends the process.
// Every handler and deferred call runs through guarded(): an error is written as one line to
// the debug log and shown in a message box, and the event loop goes on.
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>

class QObject;
class QWidget;

namespace ostrelle::platform {

// Reports an error that reached the boundary, with an optional explanation below it. The text
// must never hold a key, a password or a record value; the store's errors are written that way.
void reportUnhandledError(const QString &message, const QString &explanation = {});

namespace detail {
// Runs `body`; an error that leaves it is reported, with `explanation` below it, and the result
// is a default one.
template <typename F>
auto reportingErrors(F &&body, const QString &explanation) -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::exception &error) {
        reportUnhandledError(QString::fromUtf8(error.what()), explanation);
    } catch (...) {
        reportUnhandledError(QStringLiteral("Unknown error"), explanation);
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}
} // namespace detail

template <typename F>
auto guarded(F &&body) -> decltype(body())
{
    return detail::reportingErrors(body, QString());
}

// For a step that writes all or nothing (one statement, one transaction): runs `body` as
// guarded() does, and the message of an error says below it what did not happen (`notDone`,
// "The record was not saved."), so that nobody takes the edit for stored. True when `body` ran
// to its end.
inline bool guardedWrite(const QString &notDone, const std::function<void()> &body)
{
    return detail::reportingErrors([&] { body(); return true; }, notDone);
}

// A one-shot timer call that runs guarded and is dropped when `context` goes away.
inline void later(int milliseconds, QObject *context, std::function<void()> body)
{
    QTimer::singleShot(milliseconds, context, [body = std::move(body)] { guarded(body); });
}

} // namespace ostrelle::platform
