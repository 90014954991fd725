#pragma once
// Runs a shell command line in a new terminal window, where the user sees it run and can go on
// working. The command line is always handed over as one piece of data, never spliced into other
// shell text unquoted, so quotes and backslashes in it reach the shell exactly as typed.
#include <QString>
#include <QStringList>

namespace ostrelle::platform {

// A program and its arguments, started without a shell around them.
struct ProcessCall {
    QString program;
    QStringList arguments;

    friend bool operator==(const ProcessCall &, const ProcessCall &) = default;
};

// Linux: x-terminal-emulator -e sh -c <script> sh <commandLine>. The script runs the command
// line (its last argument) and then replaces itself with the user's shell, in the folder the
// command left it in. A syntax error in the command line is reported in the window and still
// leaves the shell open.
ProcessCall linuxTerminalCall(const QString &commandLine);
// The script of linuxTerminalCall.
QString linuxTerminalScript();

// macOS: the two osascript command lines, in order: the first has Terminal run the command line
// in a new window, the second brings Terminal to the front. Backslashes and double quotes are
// escaped for the AppleScript text, then single quotes for the shell word around it, so
// Terminal receives the command line exactly as typed.
QStringList macTerminalCommandLines(const QString &commandLine);
// macOS: /bin/sh -c with both command lines, one after the other, each to its end.
ProcessCall macTerminalCall(const QString &commandLine);

class Terminal {
public:
    virtual ~Terminal() = default;
    // Starts the terminal with the command line and returns at once; false when the terminal
    // program could not be started. The command's own success is not followed.
    virtual bool run(const QString &commandLine) = 0;
};

// The terminal of the running system: macTerminalCall on macOS, linuxTerminalCall elsewhere,
// started detached so that it outlives neither the window's wait nor the program.
class SystemTerminal final : public Terminal {
public:
    bool run(const QString &commandLine) override;
    // The call that run() starts on this system.
    static ProcessCall call(const QString &commandLine);
};

} // namespace ostrelle::platform
