#pragma once
// Runs a shell command line out of sight and hands back what it printed. The run is
// asynchronous: the event loop goes on meanwhile (no nested loop in which the same action could
// start again), and the answer comes through a callback once the command has ended, was killed
// at the time limit, or could not be started.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QProcess;
class QTimer;

namespace ostrelle::platform {

struct ShellOutcome {
    enum class Status { Finished, TimedOut, FailedToStart };
    Status status = Status::Finished;
    // What the command wrote to its output and error output, in the order written, as UTF-8.
    // At most kShellOutputLimit bytes are kept; the rest is read and dropped.
    QString output;
};

inline constexpr std::chrono::milliseconds kShellTimeLimit{30'000};
inline constexpr qsizetype kShellOutputLimit = 1 << 20;

class ShellRunner {
public:
    using Done = std::function<void(const ShellOutcome &)>;

    virtual ~ShellRunner() = default;
    // Runs `commandLine` with /bin/sh -c and calls `done` from the event loop when it is over.
    // One command at a time: while one runs, another is refused (false, `done` is never called).
    // `done` runs as a slot does, so its body must not let an exception escape.
    virtual bool run(const QString &commandLine, Done done) = 0;
    virtual bool busy() const = 0;
};

// The runner over QProcess. The command gets an empty input, and runs in a process group of its
// own, so that at the time limit the whole group (the shell and what it started) is killed.
// Destroying the runner kills a command still running, without calling its `done`.
class ProcessShellRunner final : public QObject, public ShellRunner {
    Q_OBJECT

public:
    // `timeLimit` is a seam for tests; the program uses kShellTimeLimit.
    explicit ProcessShellRunner(std::chrono::milliseconds timeLimit = kShellTimeLimit,
                                QObject *parent = nullptr);
    ~ProcessShellRunner() override;

    bool run(const QString &commandLine, Done done) override;
    bool busy() const override { return m_process != nullptr; }

private:
    void readOutput();
    void timeOut();
    void finish(ShellOutcome::Status status);
    void killGroup();

    std::chrono::milliseconds m_timeLimit;
    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    Done m_done;
    QByteArray m_output;
    bool m_timedOut = false;
};

} // namespace ostrelle::platform
