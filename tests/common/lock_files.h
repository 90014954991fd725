#pragma once
// Lock files as a data folder may hold them: left by a run that ended, held by one that runs,
// written on another computer, or no lock at all.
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

#include <sys/stat.h>

namespace ostrelle::test {

enum class LockFile {
    Empty,
    NotALock,      // bytes of no lock
    Fifo,          // a FIFO in the lock's place
    Unreadable,    // a lock of this program that its user may not read
    EndedRun,      // the lock of a run that has ended
    RunningHere,   // the lock of a running program of this computer (the test itself)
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
// id, boot id) with the process `pid` as holder and, where given, another host name and
// machine id.
inline QByteArray lockFileNaming(qint64 pid, const QByteArray &hostName = {}, const QByteArray &machineId = {})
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
    if (!hostName.isEmpty())
        lines[2] = hostName;
    if (!machineId.isEmpty())
        lines[3] = machineId;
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
    case LockFile::RunningHere:
        content = lockFileNaming(QCoreApplication::applicationPid());
        break;
    case LockFile::EndedRun:
        content = lockFileNaming(endedProcessId());
        break;
    case LockFile::OtherComputer:
        // Its process id runs here too: no process of this computer tells whether it is live.
        content = lockFileNaming(QCoreApplication::applicationPid(), "far-away", QByteArray(32, 'f'));
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return kind != LockFile::Unreadable || file.setPermissions({});
}

} // namespace ostrelle::test

Q_DECLARE_METATYPE(ostrelle::test::LockFile)
