#pragma once
// Lock files as a data folder may hold them: left by a run that ended, held by one that runs,
// written on another computer, or no lock at all; and the kernel lock that a running holder
// keeps on its file.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::test {

enum class LockFile {
    Empty,
    NotALock,      // bytes of no lock
    Fifo,          // a FIFO in the lock's place
    Unreadable,    // a lock of this program that its user may not read
    EndedRun,      // the lock of a run that has ended
    SameProcessId, // the lock of an earlier run that had this process's id (a process namespace)
    Running,       // the same lines, held by a running program once the test takes its KernelLock
    OtherComputer, // the lock of a program on the computer "far-away"
    EmptyFolder,   // a folder in the lock's place
    FullFolder,    // a folder holding a file of the user's
};

// The id of a process that has ended.
inline qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A lock file as this Qt writes it, its lines (process id, program name, host name, machine
// id, boot id) with the process `pid` as holder and, where given, another host name, machine
// id, program name and boot id.
inline QByteArray lockFileNaming(qint64 pid, const QByteArray &hostName = {}, const QByteArray &machineId = {},
                                 const QByteArray &programName = {}, const QByteArray &bootId = {})
{
    QTemporaryDir scratch;
    QLockFile real(scratch.filePath(QStringLiteral("lock")));
    if (!real.tryLock(0))
        return {};
    QFile written(scratch.filePath(QStringLiteral("lock")));
    if (!written.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = written.readAll().split('\n');
    real.unlock();
    if (lines.size() < 5)
        return {};
    lines[0] = QByteArray::number(pid);
    if (!programName.isEmpty())
        lines[1] = programName;
    if (!hostName.isEmpty())
        lines[2] = hostName;
    if (!machineId.isEmpty())
        lines[3] = machineId;
    if (!bootId.isEmpty())
        lines[4] = bootId;
    return lines.join('\n');
}

inline bool makeLockFile(LockFile kind, const QString &path)
{
    QByteArray content;
    switch (kind) {
    case LockFile::Empty:
        break;
    case LockFile::NotALock:
        content = QByteArray("\x7f\x45LF\x02\x01\x01\n\xff\xfe not a lock");
        break;
    case LockFile::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case LockFile::EmptyFolder:
        return QDir().mkdir(path);
    case LockFile::FullFolder: {
        QFile kept(path + QStringLiteral("/kept"));
        return QDir().mkdir(path) && kept.open(QIODevice::WriteOnly) && kept.write("the user's") == 10;
    }
    case LockFile::Unreadable:
    case LockFile::SameProcessId:
    case LockFile::Running:
        content = lockFileNaming(QCoreApplication::applicationPid());
        break;
    case LockFile::EndedRun:
        content = lockFileNaming(endedProcessId());
        break;
    case LockFile::OtherComputer:
        // Its process id runs here too, and no kernel lock is held on it here.
        content = lockFileNaming(QCoreApplication::applicationPid(), "far-away", QByteArray(32, 'f'));
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return kind != LockFile::Unreadable || file.setPermissions({});
}

// The kernel lock on the file at `path` that its running holder keeps, taken by this process
// through a descriptor of its own, which conflicts with every other one.
class KernelLock {
public:
    explicit KernelLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~KernelLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KernelLock(const KernelLock &) = delete;
    KernelLock &operator=(const KernelLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

// Another program that holds the kernel lock of the file at `path` (made empty when missing)
// until this object goes: for the moments where this process must keep no file of the lock's
// name open itself.
class ProgramHoldingLock {
public:
    explicit ProgramHoldingLock(const QString &path)
    {
        m_process.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), path, QStringLiteral("--command"),
                                                  QStringLiteral("echo held; exec cat")});
    }
    ~ProgramHoldingLock()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    ProgramHoldingLock(const ProgramHoldingLock &) = delete;
    ProgramHoldingLock &operator=(const ProgramHoldingLock &) = delete;
    // Waits until the lock is taken.
    bool holds() { return m_process.waitForReadyRead(30000) && m_process.readLine() == "held\n"; }

private:
    QProcess m_process;
};

} // namespace ostrelle::test

Q_DECLARE_METATYPE(ostrelle::test::LockFile)
