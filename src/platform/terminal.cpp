#include "platform/terminal.h"

#include <QProcess>

namespace ostrelle::platform {

QString linuxTerminalScript()
{
    // `command eval` keeps a syntax error in the command line from ending the script, so the
    // window stays open with the message; the shell then starts where the command's cd left it.
    return QStringLiteral(R"(command eval "$1"; exec "${SHELL:-/bin/sh}")");
}

ProcessCall linuxTerminalCall(const QString &commandLine)
{
    return {QStringLiteral("x-terminal-emulator"),
            {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), linuxTerminalScript(),
             QStringLiteral("sh"), commandLine}};
}

QStringList macTerminalCommandLines(const QString &commandLine)
{
    QString appleScriptText = commandLine;
    appleScriptText.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    appleScriptText.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QString shellWord = appleScriptText;
    shellWord.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return {QStringLiteral(R"(osascript -e 'tell app "Terminal" to do script ")") + shellWord
                + QStringLiteral(R"("')"),
            QStringLiteral(R"(osascript -e 'tell app "Terminal" to activate')")};
}

ProcessCall macTerminalCall(const QString &commandLine)
{
    return {QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), macTerminalCommandLines(commandLine).join(QLatin1Char('\n'))}};
}

ProcessCall SystemTerminal::call(const QString &commandLine)
{
#ifdef Q_OS_MACOS
    return macTerminalCall(commandLine);
#else
    return linuxTerminalCall(commandLine);
#endif
}

bool SystemTerminal::run(const QString &commandLine)
{
    const ProcessCall started = call(commandLine);
    return QProcess::startDetached(started.program, started.arguments);
}

} // namespace ostrelle::platform
