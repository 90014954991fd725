#pragma once
// Fakes of the terminal and the hidden-shell runner: they start nothing and keep what they were
// asked, and the test ends a hidden command when and how it likes.
#include "platform/shell_runner.h"
#include "platform/terminal.h"

#include <QStringList>

namespace ostrelle::test {

class FakeTerminal final : public platform::Terminal {
public:
    bool run(const QString &commandLine) override
    {
        commandLines << commandLine;
        return starts;
    }

    QStringList commandLines;
    bool starts = true;  // what run() reports
};

class FakeShellRunner final : public platform::ShellRunner {
public:
    bool run(const QString &commandLine, Done done) override
    {
        if (busy())
            return false;
        commandLines << commandLine;
        m_done = std::move(done);
        return true;
    }
    bool busy() const override { return static_cast<bool>(m_done); }

    // Ends the running command with `outcome`; false when none runs.
    bool finish(const platform::ShellOutcome &outcome)
    {
        if (!m_done)
            return false;
        Done done = std::move(m_done);
        m_done = nullptr;
        done(outcome);
        return true;
    }
    bool finish(const QString &output)
    {
        return finish(platform::ShellOutcome{platform::ShellOutcome::Status::Finished, output});
    }

    QStringList commandLines;

private:
    Done m_done;
};

} // namespace ostrelle::test
