/*
 * Runs real shell commands through ProcessShellRunner and checks what its callback reports: the
 * status, the captured output and how often it is called. A Run records the reports; most tests
 * spin the event loop until its count rises and only then read the stored outcome. The two tests
 * about killing let the command write the pid of a background sleep to a file, then look that
 * process up in /proc, which shows that the shell's children die with it.
 */
#include "platform/shell_runner.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using ostrelle::platform::ProcessShellRunner;
using ostrelle::platform::ShellOutcome;
using Status = ShellOutcome::Status;

namespace {

// The outcome is empty until the first report, so a test waits for `calls` before it dereferences
// it. The separate count also shows a report that came twice or not at all.
struct Run {
    std::optional<ShellOutcome> outcome;
    int calls = 0;
};

bool start(ProcessShellRunner &runner, const QString &command, Run &run)
{
    // The callback writes through a reference, so `run` must outlive any report the runner can
    // still make.
    return runner.run(command, [&run](const ShellOutcome &outcome) {
        run.outcome = outcome;
        ++run.calls;
    });
}

// Whether the process is gone: no longer listed, or a zombie that nothing has reaped yet.
bool processGone(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may itself hold a ")", so the search runs from the end.
    // In "12 (sleep) Z 1" the last ")" is at 9 and the state letter at 11, hence the + 2 below.
    const qsizetype afterName = line.lastIndexOf(')');
    // An empty read gives -1 and counts as not gone yet; the callers poll, so a later try settles
    // it.
    return afterName >= 0 && line.mid(afterName + 2, 1) == "Z";
}

// The pid that the command wrote into `file`, once it is there.
QString waitForPid(const QString &file)
{
    QString pid;
    (void)QTest::qWaitFor([&] {
        // Opened anew on each try: the shell creates the file before echo has written to it, so an
        // empty read just means waiting on.
        QFile pidFile(file);
        if (pidFile.open(QIODevice::ReadOnly))
            pid = QString::fromUtf8(pidFile.readAll()).trimmed();
        return !pid.isEmpty();
    }, 5000);
    // Still empty after five seconds without a pid, which the callers must check.
    return pid;
}

} // namespace

class ShellRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void output_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        QTest::newRow("printf") << R"(printf 'ok\n')" << "ok\n";
        QTest::newRow("nothing printed") << "true" << "";
        QTest::newRow("error output too, in order") << "echo out; echo err >&2; echo again" << "out\nerr\nagain\n";
        // A non-zero exit code still counts as Finished, since output() expects that status for
        // every row.
        QTest::newRow("failing command") << "echo partial; exit 3" << "partial\n";
        // cat returns only at the end of its input, so an input left open would hang this row
        // until the wait runs out.
        QTest::newRow("input is empty") << "cat; echo done" << "done\n";
        // The shell's printf turns the octal escapes into the bytes C3 A9, which are é in UTF-8.
        QTest::newRow("UTF-8") << "printf '\\303\\251\\n'" << "é\n";
    }

    void output()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        ProcessShellRunner runner;
        Run run;
        QVERIFY(start(runner, command, run));
        QTRY_COMPARE_WITH_TIMEOUT(run.calls, 1, 10'000);
        QCOMPARE(run.outcome->status, Status::Finished);
        QCOMPARE(run.outcome->output, output);
        QVERIFY(!runner.busy());
    }

    // Past the limit the shell and what it started are killed, and the caller is told.
    void killedAtTheTimeLimit()
    {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("pid"));
        ProcessShellRunner runner(300ms);
        Run run;
        // `$!` is the pid of the background sleep, and `wait` keeps the shell alive beside it, so
        // the 300 ms limit strikes while both run. "late" could only appear if the shell outlived
        // the sleep.
        QVERIFY(start(runner, QStringLiteral("echo started; sleep 30 & echo $! > '%1'; wait; echo late").arg(pidFile), run));
        const QString sleeper = waitForPid(pidFile);
        QVERIFY(!sleeper.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(run.calls, 1, 10'000);
        QCOMPARE(run.outcome->status, Status::TimedOut);
        QVERIFY(!run.outcome->output.contains(QStringLiteral("late")));
        QTRY_VERIFY_WITH_TIMEOUT(processGone(sleeper), 5000);
    }

    void oneCommandAtATime()
    {
        ProcessShellRunner runner;
        Run first;
        Run second;
        Run refused;
        // Calls run() directly because this callback must also start the second command, which the
        // helper's callback cannot do.
        QVERIFY(runner.run(QStringLiteral("sleep 0.2; echo one"), [&](const ShellOutcome &outcome) {
            first.outcome = outcome;
            ++first.calls;
            // The runner is free again when it reports, so the next command may start from here.
            QVERIFY(start(runner, QStringLiteral("echo two"), second));
        }));
        QVERIFY(runner.busy());
        QVERIFY(!start(runner, QStringLiteral("echo refused"), refused));
        // Waiting for the second command is enough: it is started only from the first one's
        // report.
        QTRY_COMPARE_WITH_TIMEOUT(second.calls, 1, 10'000);
        QCOMPARE(first.outcome->output, QStringLiteral("one\n"));
        QCOMPARE(second.outcome->output, QStringLiteral("two\n"));
        // Gives a stray report of the refused command, or a second one of the first, time to
        // arrive before the counts are checked.
        QTest::qWait(50);
        QCOMPARE(refused.calls, 0);
        QCOMPARE(first.calls, 1);
    }

    // A command that prints without end cannot fill the memory: the first part is kept, the rest
    // is read and dropped, and the command still ends normally.
    void outputIsCapped()
    {
        ProcessShellRunner runner;
        Run run;
        // tr turns the zero bytes into 3,000,000 letters, one byte per character, so the size of
        // the decoded text can be compared with the limit directly.
        QVERIFY(start(runner, QStringLiteral("head -c 3000000 /dev/zero | tr '\\000' a"), run));
        QTRY_COMPARE_WITH_TIMEOUT(run.calls, 1, 10'000);
        QCOMPARE(run.outcome->status, Status::Finished);
        QCOMPARE(run.outcome->output.size(), ostrelle::platform::kShellOutputLimit);
    }

    void destroyingTheRunnerKillsTheCommandSilently()
    {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("pid"));
        auto runner = std::make_unique<ProcessShellRunner>();
        Run run;
        QVERIFY(start(*runner, QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(pidFile), run));
        const QString sleeper = waitForPid(pidFile);
        QVERIFY(!sleeper.isEmpty());
        runner.reset();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(sleeper), 5000);
        // The process is gone by now; the extra wait runs the event loop so that a report still
        // queued would be counted.
        QTest::qWait(50);
        QCOMPARE(run.calls, 0);
    }
};

OSTRELLE_REGISTER_TEST(ShellRunnerTest)
#include "tst_shell_runner.moc"
