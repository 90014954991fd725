/*
 * Runs one shell at a time and gathers its output as it arrives. A run ends in finish(), reached
 * from the process's finished or failed-to-start signal; the timer only sets a flag and kills, and
 * the finished signal that follows reports the timeout. A non-null m_process marks the runner
 * busy.
 */
#include "platform/shell_runner.h"

#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace ostrelle::platform {

ProcessShellRunner::ProcessShellRunner(std::chrono::milliseconds timeLimit, QObject *parent)
    : QObject(parent)
    , m_timeLimit(timeLimit)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ProcessShellRunner::timeOut);
}

ProcessShellRunner::~ProcessShellRunner()
{
    if (!m_process)
        return;
    // Comes before the kill, so that the process's end cannot call finish() and `done` during
    // destruction.
    disconnect(m_process, nullptr, this, nullptr);
    killGroup();
    m_process->kill();
    m_process->waitForFinished(1000);
}

bool ProcessShellRunner::run(const QString &commandLine, Done done)
{
    if (busy())
        return false;
    m_done = std::move(done);
    m_output.clear();
    m_timedOut = false;

    m_process = new QProcess(this);
    m_process->setProgram(QStringLiteral("/bin/sh"));
    m_process->setArguments({QStringLiteral("-c"), commandLine});
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its input gets an end of file at once instead of waiting for the limit.
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before exec: the shell leads a group numbered by its own pid.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ProcessShellRunner::readOutput);
    connect(m_process, &QProcess::finished, this,
            [this] { finish(m_timedOut ? ShellOutcome::Status::TimedOut : ShellOutcome::Status::Finished); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(ShellOutcome::Status::FailedToStart);
    });
    m_timer->start(m_timeLimit);
    m_process->start();
    return true;
}

void ProcessShellRunner::readOutput()
{
    const QByteArray chunk = m_process->readAll();
    // With 1,048,570 bytes kept, room is 6, and a chunk of 100 adds 6.
    const qsizetype room = kShellOutputLimit - m_output.size();
    if (room > 0)
        m_output.append(chunk.left(room));
}

void ProcessShellRunner::timeOut()
{
    if (!m_process)
        return;
    m_timedOut = true;
    killGroup();
    m_process->kill();
}

void ProcessShellRunner::killGroup()
{
    const qint64 pid = m_process->processId();
    // A negative pid addresses the group, 4321 as -4321; 0, meaning not running, would signal this
    // program's own group.
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

void ProcessShellRunner::finish(ShellOutcome::Status status)
{
    if (!m_process)
        return;
    m_timer->stop();
    // Fetches what is still buffered, while m_process is set.
    readOutput();
    disconnect(m_process, nullptr, this, nullptr);
    // Deletion is deferred because this runs inside a signal of that same process.
    m_process->deleteLater();
    m_process = nullptr;

    ShellOutcome outcome;
    outcome.status = status;
    outcome.output = QString::fromUtf8(m_output);
    m_output.clear();
    // The runner is free again before `done` runs, so `done` may start the next command.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
}

} // namespace ostrelle::platform
