#pragma once
// The user's preferences (session length, the folder in which shell commands start, whether
// shell-command properties are offered) and the end of the current unlocked session.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ostrelle {

class Preferences {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 DefaultSessionDuration = 900;

    // Reads "p". Without the file the defaults apply and nothing is written. A file that cannot
    // be read, decrypted or parsed leaves the defaults in place; a member that is missing, of
    // another type or out of range (a session length other than 60 to 6000 seconds, what the
    // preferences window writes) takes its default, and the others are read. The file is kept
    // as it is; the first such failure of a run is shown in a message box over `messageParent`,
    // naming the file and what was wrong with it (its size, its content, each member unused).
    explicit Preferences(QWidget *messageParent = nullptr);

    qint64 SessionDuration = DefaultSessionDuration; // seconds
    QString ShellDirectoryPath = QStringLiteral("~/.");
    std::optional<QDateTime> SessionAliveUntil;
    bool AdvancedOptions = false;

    // "cd <folder> && " in front of a shell command, or "" without a folder. The folder goes in
    // as the user typed it, as shell text: the shell expands "~" and "$HOME" in it, and a folder
    // name with blanks or quotes must be quoted there by the user, as at a prompt.
    QString shell_praefix() const;

    // The session ends SessionDuration + 1 seconds from now.
    void renew_session_end();
    // True once the session end has passed, or when it was never set.
    bool sessionEnded() const;
    // Whole seconds until the session end, 0 once it has passed or when it was never set.
    qint64 secondsLeft() const;
    QDateTime now() const;

    // Tests and the main window's own tests replace the local wall clock.
    void setClock(Clock clock);

    // The path of "p" in the data folder (created when missing).
    static QString file();
    // Whether reading "p" failed in whole or in part and defaults are in use.
    bool readFailed() const { return m_readFailed; }

    // Writes "p" with the three values, replacing the old file in one step. Throws the
    // envelope's file error.
    static void write(qint64 sessionDuration, const QString &shellDirectoryPath, bool advancedOptions);

    // The read failure is reported once per run; tests start each case afresh.
    static void forgetReportedReadFailure();

private:
    struct ReadProblem {
        QString text;
        QString explanation;
    };
    std::optional<ReadProblem> load(const QString &path);

    Clock m_clock;
    bool m_readFailed = false;
};

} // namespace ostrelle
