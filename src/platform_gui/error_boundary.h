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

// Reports an error that reached the boundary. The text must never hold a key, a password or a
// record value; the store's errors are written that way.
void reportUnhandledError(const QString &message);

template <typename F>
auto guarded(F &&body) -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::exception &error) {
        reportUnhandledError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportUnhandledError(QStringLiteral("Unknown error"));
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

// A one-shot timer call that runs guarded and is dropped when `context` goes away.
inline void later(int milliseconds, QObject *context, std::function<void()> body)
{
    QTimer::singleShot(milliseconds, context, [body = std::move(body)] { guarded(body); });
}

} // namespace ostrelle::platform
