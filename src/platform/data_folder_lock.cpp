#include "platform/data_folder_lock.h"

#include "platform/small_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <limits>
#include <optional>

#include <cerrno>
#include <signal.h>

namespace ostrelle::platform {

namespace {

// Far above the few lines that QLockFile writes; QLockFile itself reads a line of any length.
constexpr qint64 kLockFileLimit = 4096;

// What a lock file says of its holder. QLockFile writes the process id, the program's name,
// the host name, the machine id and the boot id, one a line; it hands out the first three, and
// its own test of staleness goes by the two ids where they are known.
struct Holder {
    qint64 pid = 0;
    QString hostName;
    QByteArray machineId;
    QByteArray bootId;
};

std::optional<Holder> holderOf(const QLockFile &file)
{
    Holder holder;
    if (!file.getLockInfo(&holder.pid, &holder.hostName, nullptr))
        return std::nullopt;
    try {
        const QList<QByteArray> lines = readSmallFile(file.fileName(), kLockFileLimit).split('\n');
        holder.machineId = lines.value(3);
        holder.bootId = lines.value(4);
    } catch (const SmallFileError &) {
        return std::nullopt;
    }
    return holder;
}

// A host name may change while the machine id stays, and two computers may share a name.
bool onThisComputer(const Holder &holder)
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (!holder.machineId.isEmpty() && !machineId.isEmpty())
        return holder.machineId == machineId;
    return holder.hostName.isEmpty() || holder.hostName == QSysInfo::machineHostName();
}

// A holder of this computer may run while its process exists in the boot that wrote the file.
// (A process of another user exists too: kill() then fails with EPERM.)
bool mayRun(const Holder &holder)
{
    if (!holder.bootId.isEmpty() && holder.bootId != QSysInfo::bootUniqueId())
        return false;
    if (holder.pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(holder.pid), 0) == 0 || errno != ESRCH;
}

// No program made this as its lock: a link, a FIFO, a folder, or far more than a lock holds.
// QLockFile must not read it (it would wait forever for a FIFO's writer).
bool cannotBeALock(const QFileInfo &info)
{
    return info.isSymLink() || (info.exists() && (!info.isFile() || info.size() > kLockFileLimit));
}

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : m_file(lockFilePath(folder))
{
    // Staleness is told by the holder's process alone: a lock kept for a whole session must not
    // pass for stale because it is old.
    m_file.setStaleLockTime(0);
    if (cannotBeALock(QFileInfo(m_file.fileName()))) {
        takeOver();
        return;
    }
    // QLockFile takes over the lock of a program of this computer that is gone.
    m_state = lockNow();
    if (m_state != State::HeldByAnother)
        return;
    const std::optional<Holder> holder = holderOf(m_file);
    if (holder && !onThisComputer(*holder)) {
        m_state = State::HeldElsewhere;
        m_holder = holder->hostName;
        return;
    }
    if (holder && mayRun(*holder))
        return;
    // Empty, unreadable or no lock's content: nothing proves a running holder.
    takeOver();
}

DataFolderLock::State DataFolderLock::takeOver()
{
    const QString path = m_file.fileName();
    if (cannotBeALock(QFileInfo(path))) {
        if (!QFile::remove(path))
            return m_state = State::Failed;
    } else if (!m_file.removeStaleLockFile()) {
        // QLockFile keeps a file that a running program holds locked, and one that this user
        // may not open (left by a run as another user), which no program of this user holds.
        const QFileInfo left(path);
        if (left.exists() && left.isWritable())
            return m_state = State::HeldByAnother;
        if (left.exists() && !QFile::remove(path))
            return m_state = State::Failed;
    }
    m_holder.clear();
    return m_state = lockNow();
}

DataFolderLock::State DataFolderLock::lockNow()
{
    if (m_file.tryLock(0))
        return State::Held;
    return m_file.error() == QLockFile::LockFailedError ? State::HeldByAnother : State::Failed;
}

QString DataFolderLock::lockFilePath(const QString &folder)
{
    return folder + QStringLiteral("/lock");
}

} // namespace ostrelle::platform
