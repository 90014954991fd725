/*
 * Checks the calls that open a terminal with a given command on Linux and macOS, without opening
 * one. Some tests compare the built arguments and lines with the expected text; others run the
 * built script in /bin/sh and look at what arrives. For those, SHELL names a program with known
 * output, or a shell function takes the place of osascript. One table of awkward commands feeds
 * both platforms, because each command must come through character for character.
 */
#include "platform/terminal.h"
#include "test_registry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using ostrelle::platform::ProcessCall;

namespace {

// Command lines with every character that shell and AppleScript quoting care about.
void addAwkwardCommands()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("plain") << QStringLiteral("ls -l");
    QTest::newRow("with the shell directory") << QStringLiteral("cd ~/. && ls -l");
    QTest::newRow("double quotes") << QStringLiteral(R"(echo "say "hi"")");
    QTest::newRow("single quotes") << QStringLiteral("echo 'it'\\''s'");
    QTest::newRow("backslashes") << QStringLiteral(R"(printf 'a\\b\n' \\)");
    QTest::newRow("all three") << QStringLiteral(R"(echo "it's" '\"' \\\" $HOME `x`)");
    // The line break has to stay inside the one argument and must not start a second command line.
    QTest::newRow("line break") << QStringLiteral("echo one\necho two");
    QTest::newRow("empty") << QString();
}

// Undoes the AppleScript text literal's escapes: \\ and \".
QString appleScriptLiteral(const QString &source, bool *ok)
{
    *ok = source.size() >= 2 && source.startsWith(QLatin1Char('"')) && source.endsWith(QLatin1Char('"'));
    QString text;
    // Walks only between the outer quotes. The body of `""` is empty, so the loop never runs and
    // the empty text is valid.
    for (qsizetype i = 1; *ok && i < source.size() - 1; ++i) {
        QChar c = source.at(i);
        if (c == QLatin1Char('\\')) {
            // The index stays in range because the loop ends before the closing quote. In `"a\"`
            // the backslash at 2 moves it to 3, the closing quote itself, and the check below
            // rejects that.
            c = source.at(++i);
            *ok = i < source.size() - 1 && (c == QLatin1Char('\\') || c == QLatin1Char('"'));
        } else if (c == QLatin1Char('"')) {
            *ok = false;  // an unescaped quote would end the literal early
        }
        text.append(c);
    }
    // Text comes back even for a malformed literal, so callers must check `ok` as well.
    return text;
}

QByteArray runShell(const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // Setting an empty environment would clear the child's variables; leaving the call out lets it
    // inherit those of the test.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), arguments);
    // The result is not checked: a shell that fails to start or hangs gives missing output, and
    // the caller's comparison fails.
    process.waitForFinished(10'000);
    return process.readAllStandardOutput();
}

} // namespace

class TerminalTest : public QObject {
    Q_OBJECT

private slots:
    void linuxCallHoldsTheCommandAsOneArgument_data();
    void linuxCallHoldsTheCommandAsOneArgument();
    void linuxScriptRunsTheCommandThenTheShell();
    void linuxScriptKeepsTheShellAfterASyntaxError();
    void macLines_data();
    void macLines();
    void macCallHandsTheCommandOverIntact_data();
    void macCallHandsTheCommandOverIntact();
};

void TerminalTest::linuxCallHoldsTheCommandAsOneArgument_data()
{
    addAwkwardCommands();
}

void TerminalTest::linuxCallHoldsTheCommandAsOneArgument()
{
    QFETCH(QString, command);
    const ProcessCall call = ostrelle::platform::linuxTerminalCall(command);
    QCOMPARE(call.program, QStringLiteral("x-terminal-emulator"));
    // The word after the script becomes `$0`, so the command arrives as `$1`. It is passed as data
    // and never pasted into the script, which is why it needs no quoting here.
    QCOMPARE(call.arguments,
             (QStringList{"-e", "sh", "-c", ostrelle::platform::linuxTerminalScript(), "sh", command}));
}

// The script run as the terminal runs it, with a "shell" that prints the folder it starts in:
// the command's output comes out exactly, and the shell follows in the folder it cd'ed into.
void TerminalTest::linuxScriptRunsTheCommandThenTheShell()
{
    QTemporaryDir folder;
    // printf repeats its format for each argument, so every one of the three ends in "|" and a
    // wrongly split argument would show.
    const QString command = QStringLiteral(R"(cd '%1' && printf '%s|' "it's" 'say "hi"' 'a\b')").arg(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/pwd"));
    const ProcessCall call = ostrelle::platform::linuxTerminalCall(command);
    // Drops "-e" and "sh", since runShell() starts the shell itself; "-c", the script, "sh" and
    // the command remain.
    const QByteArray output = runShell(call.arguments.mid(2), environment);
    QCOMPARE(QString::fromUtf8(output), QStringLiteral(R"(it's|say "hi"|a\b|)") + folder.path() + "\n");
}

void TerminalTest::linuxScriptKeepsTheShellAfterASyntaxError()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without arguments echo prints a single line break, which is the sign that the shell was
    // started.
    environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/echo"));
    // A syntax error ends a non-interactive sh that parses it, so this shows that the script
    // survives the broken command. The error message goes to standard error, which runShell() does
    // not return.
    const ProcessCall call = ostrelle::platform::linuxTerminalCall(QStringLiteral("if then"));
    QCOMPARE(runShell(call.arguments.mid(2), environment), QByteArray("\n"));
}

void TerminalTest::macLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("script");
    QTest::newRow("plain") << "ls -l" << "ls -l";
    QTest::newRow("double quotes") << R"(say "hi")" << R"(say \"hi\")";
    // A single quote cannot be escaped inside single quotes: the text is closed, an escaped quote
    // added, and the text opened again.
    QTest::newRow("single quote") << "it's" << R"(it'\''s)";
    QTest::newRow("backslash") << R"(a\b)" << R"(a\\b)";
    // The AppleScript escapes come first, the shell's second: `\"` becomes `\\\"` and `'` becomes
    // `'\''`. In the reverse order the backslash in `'\''` would be doubled too.
    QTest::newRow("all three") << R"(echo "it's" \" done)" << R"(echo \"it'\''s\" \\\" done)";
    QTest::newRow("empty") << "" << "";
}

void TerminalTest::macLines()
{
    QFETCH(QString, command);
    QFETCH(QString, script);
    const QString opening = QStringLiteral(R"(osascript -e 'tell app "Terminal" to do script ")");
    QCOMPARE(opening.size(), 48);
    const QStringList lines = ostrelle::platform::macTerminalCommandLines(command);
    QCOMPARE(lines.size(), 2);
    // The double quote ends the AppleScript literal and the single quote ends the shell's
    // argument.
    QCOMPARE(lines.at(0), opening + script + QStringLiteral(R"("')"));
    QCOMPARE(lines.at(1), QStringLiteral(R"(osascript -e 'tell app "Terminal" to activate')"));
    QCOMPARE(lines.at(1).size(), 46);
}

// Both lines run by /bin/sh as macTerminalCall runs them, with osascript replaced by a
// function that prints its arguments: AppleScript receives one literal that reads back as
// the command exactly as typed, and the lines run in order.
void TerminalTest::macCallHandsTheCommandOverIntact_data()
{
    addAwkwardCommands();
}

void TerminalTest::macCallHandsTheCommandOverIntact()
{
    QFETCH(QString, command);
    const ProcessCall call = ostrelle::platform::macTerminalCall(command);
    QCOMPARE(call.program, QStringLiteral("/bin/sh"));
    QCOMPARE(call.arguments.size(), 2);
    // The function is found before any program of that name. It ends each argument with byte 1E
    // and each call with 1D, because line breaks and spaces occur in the commands themselves and
    // could not mark the ends.
    const QString printer = QStringLiteral("osascript() { for a; do printf '%s\\036' \"$a\"; done; printf '\\035'; }\n");
    const QStringList runs = QString::fromUtf8(runShell({"-c", printer + call.arguments.at(1)}))
                                 .split(QChar(0x1d), Qt::SkipEmptyParts);
    // A third run would mean that part of the command had escaped its quotes, and a single one
    // that a line was lost.
    QCOMPARE(runs.size(), 2);
    const QStringList first = runs.at(0).split(QChar(0x1e), Qt::SkipEmptyParts);
    // Broken shell quoting would split the script text into more arguments than "-e" and the text
    // itself.
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0), QStringLiteral("-e"));
    const QString prefix = QStringLiteral(R"(tell app "Terminal" to do script )");
    QVERIFY(first.at(1).startsWith(prefix));
    bool ok = false;
    // What follows the prefix is the literal with its quotes; undoing the escapes must give back
    // the typed command.
    QCOMPARE(appleScriptLiteral(first.at(1).mid(prefix.size()), &ok), command);
    QVERIFY(ok);
    // This run was not split at 1E, so the separators after both arguments are still in the text.
    QCOMPARE(runs.at(1), QStringLiteral("-e\036tell app \"Terminal\" to activate\036"));
}

OSTRELLE_REGISTER_TEST(TerminalTest)
#include "tst_terminal.moc"
