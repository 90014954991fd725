/*
 * Sends a quit request to the stored hook if one is set, and otherwise to Qt, whose exit() has no
 * effect before the event loop runs.
 */
#include "platform_gui/application_quit.h"

#include <QCoreApplication>

namespace ostrelle::platform {

namespace {

QuitHook &quitHook()
{
    static QuitHook hook;
    return hook;
}

} // namespace

void quitApplication(int exitCode)
{
    if (quitHook()) {
        quitHook()(exitCode);
        return;
    }
    QCoreApplication::exit(exitCode);
}

void setQuitHook(QuitHook hook)
{
    quitHook() = std::move(hook);
}

} // namespace ostrelle::platform
