#include "platform/data_folder_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::platform {

namespace {

// Far above the few lines that QLockFile writes.
constexpr qint64 kLockFileLimit = 4096;

// Each round either ends the attempt or finds that another start changed the lock file at that
// very moment; so many rounds in a row mean starts that keep taking the folder from each other.
constexpr int kRounds = 64;

std::function<void(DataFolderLock::Step)> stepHook;
DataFolderLock::LockCall lockCall = &::flock;

void reach(DataFolderLock::Step step)
{
    if (stepHook)
        stepHook(step);
}

class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a lock file says of its holder: QLockFile writes the process id, the program's name, the
// host name, the machine id and the boot id, one a line.
struct Holder {
    qint64 pid = 0;
    QByteArray hostName;
    QByteArray machineId;
    QByteArray bootId;
};

std::optional<Holder> holderIn(int fd)
{
    QByteArray content(kLockFileLimit, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, content.data() + filled, size_t(content.size() - filled), filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
        if (filled == content.size())
            break;
    }
    content.truncate(filled);
    const QList<QByteArray> lines = content.split('\n');
    bool isNumber = false;
    Holder holder{lines.value(0).toLongLong(&isNumber), lines.value(2), lines.value(3), lines.value(4)};
    if (!isNumber || holder.pid <= 0)
        return std::nullopt;
    return holder;
}

// A host name may change while the machine id stays, and two computers may share a name.
bool onThisComputer(const Holder &holder)
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (!holder.machineId.isEmpty() && !machineId.isEmpty())
        return holder.machineId == machineId;
    return holder.hostName.isEmpty() || holder.hostName == QSysInfo::machineHostName().toUtf8();
}

// Where no kernel lock answers: whether the holder of this computer may still run. Its process
// id names a process in the boot that wrote the file (one of another user too: kill() then fails
// with EPERM), and that process is not this one, which has not made the file.
bool mayRunWithoutKernelLocks(const Holder &holder)
{
    if (!holder.bootId.isEmpty() && holder.bootId != QSysInfo::bootUniqueId())
        return false;
    if (holder.pid > std::numeric_limits<pid_t>::max() || holder.pid == QCoreApplication::applicationPid())
        return false;
    return ::kill(static_cast<pid_t>(holder.pid), 0) == 0 || errno != ESRCH;
}

// No program made this as its lock: a link, a FIFO, a folder, or far more than a lock holds.
// QLockFile must not read it (it would wait forever for a FIFO's writer).
bool cannotBeALock(const QFileInfo &info)
{
    return info.isSymLink() || (info.exists() && (!info.isFile() || info.size() > kLockFileLimit));
}

// Opened for writing where it can be: a network file system gives an exclusive lock only to a
// file open for writing.
int openLockFile(const QString &path)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(native(path).constData(), O_RDWR | kFlags);
    if (fd >= 0 || (errno != EACCES && errno != EROFS))
        return fd;
    return ::open(native(path).constData(), O_RDONLY | kFlags);
}

// Why no lock file can be made in `folder` (a folder that is gone, that this user may not write
// in, or on a read-only file system), or 0 where the folder itself does not say.
int creationError(const QString &folder)
{
    return ::faccessat(AT_FDCWD, native(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::vector<std::unique_ptr<QLockFile>> &keptLocks()
{
    static auto *const kept = new std::vector<std::unique_ptr<QLockFile>>;
    return *kept;
}

std::unique_ptr<QLockFile> lockFile(const QString &path)
{
    auto file = std::make_unique<QLockFile>(path);
    // Age tells nothing of a holder: a lock kept for a whole session must not pass for stale.
    file->setStaleLockTime(0);
    return file;
}

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : m_folder(folder)
    , m_path(lockFilePath(folder))
    , m_file(lockFile(m_path))
{
    m_state = acquire(false);
}

// QLockFile::unlock() closes its file, which ends the kernel lock, and only then removes
// whatever has the name: between the two another start may take the file over and put its own
// in its place. So the lock removes its own file while it still holds it, and keeps holding the
// file, now without a name, until the program ends.
DataFolderLock::~DataFolderLock()
{
    if (m_state != State::Held)
        return;
    struct stat named {};
    if (::lstat(native(m_path).constData(), &named) == 0 && Identity{named.st_dev, named.st_ino} == m_made)
        ::unlink(native(m_path).constData());
    keepUntilTheEnd();
}

DataFolderLock::State DataFolderLock::takeOver()
{
    return m_state = acquire(true);
}

void DataFolderLock::setStepHook(std::function<void(Step)> hook)
{
    stepHook = std::move(hook);
}

DataFolderLock::LockCall DataFolderLock::replaceLockCall(LockCall call)
{
    return std::exchange(lockCall, call);
}

DataFolderLock::State DataFolderLock::acquire(bool openElsewhere)
{
    m_holder.clear();
    m_failure.clear();
    for (int round = 0; round < kRounds; ++round) {
        if (cannotBeALock(QFileInfo(m_path))) {
            if (const std::optional<State> stopped = removeNonLock())
                return *stopped;
            continue;
        }
        // QLockFile makes the file, locks it and writes its lines; it takes over by itself a lock
        // file whose kernel lock is free and whose process it finds gone.
        if (m_file->tryLock(0)) {
            reach(Step::Made);
            if (const std::optional<Identity> made = heldFileUnderName()) {
                m_made = *made;
                return State::Held;
            }
            keepUntilTheEnd();
            m_file = lockFile(m_path);
            continue;
        }
        if (m_file->error() != QLockFile::LockFailedError) {
            const int error = creationError(m_folder);
            m_failure = error == 0 ? QStringLiteral("The lock file %1 could not be made.").arg(m_path)
                                   : QStringLiteral("The lock file %1 could not be made: %2.")
                                         .arg(m_path, systemError(error));
            return State::Failed;
        }
        if (const std::optional<State> judged = judge(openElsewhere))
            return *judged;
    }
    return State::HeldByAnother;
}

// The file under the lock's name: the state to stop at, or nothing when it is gone (taken over,
// or changed by another start meanwhile) and the lock is to be tried again.
std::optional<DataFolderLock::State> DataFolderLock::judge(bool openElsewhere)
{
    const OpenFile file(openLockFile(m_path));
    if (file.get() < 0) {
        // A lock file that this user may neither read nor write (one left by a run as another
        // user): no kernel lock can be asked for, and no program of this user holds it.
        if (errno == EACCES || errno == EPERM)
            return removeLockFile();
        // ENOENT: gone. ELOOP, ENXIO: a link or a special file now, removed in the next round.
        if (errno == ENOENT || errno == ELOOP || errno == ENXIO)
            return std::nullopt;
        m_failure = QStringLiteral("The lock file %1 could not be read: %2.").arg(m_path, systemError(errno));
        return State::Failed;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // While it runs, the program that made the file holds this lock; the kernel drops it when
    // the program ends.
    const bool lockTaken = lockCall(file.get(), LOCK_EX | LOCK_NB) == 0;
    if (!lockTaken && errno == EWOULDBLOCK)
        return State::HeldByAnother;
    const std::optional<Holder> holder = holderIn(file.get());
    if (holder && !onThisComputer(*holder)) {
        if (!openElsewhere) {
            m_holder = QString::fromUtf8(holder->hostName);
            return State::HeldElsewhere;
        }
    } else if (!lockTaken && holder && mayRunWithoutKernelLocks(*holder)) {
        return State::HeldByAnother;
    }
    reach(Step::Judged);
    return removeUnderName(file.get());
}

// Removes the judged file `fd` if the name still holds it. Every start takes a lock file's
// kernel lock before it removes the file, and this one holds it: the name that holds the file
// now holds it when it is removed.
std::optional<DataFolderLock::State> DataFolderLock::removeUnderName(int fd)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(native(m_path).constData(), &named) != 0)
        return std::nullopt;
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return std::nullopt;
    return removeLockFile();
}

// Removes whatever has the lock file's name: nothing when it is gone, Failed when it stays.
std::optional<DataFolderLock::State> DataFolderLock::removeLockFile()
{
    if (::unlink(native(m_path).constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    m_failure = QStringLiteral("The lock file %1 could not be removed: %2.").arg(m_path, systemError(errno));
    return State::Failed;
}

// A folder is removed only when empty; what holds files of the user's stays and is named.
std::optional<DataFolderLock::State> DataFolderLock::removeNonLock()
{
    const QByteArray name = native(m_path);
    const QFileInfo found(m_path);
    const bool folder = found.isDir() && !found.isSymLink();
    if ((folder ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0 || errno == ENOENT)
        return std::nullopt;
    if (folder && (errno == ENOTEMPTY || errno == EEXIST))
        m_failure = QStringLiteral("The folder %1 stands in the place of the lock file and is not empty. Move it "
                                   "out of the data folder, then start Ostrelle again.")
                        .arg(m_path);
    else
        m_failure = QStringLiteral("%1 is no lock file and could not be removed: %2.").arg(m_path, systemError(errno));
    return State::Failed;
}

// QLockFile makes its file and only then locks it; it goes on when the lock fails. Another start
// that judged the file in between held its kernel lock for that while and took the file over:
// this start then holds a file that has lost its name, or one that it could not lock. The name
// holds this start's lock when its file is open in this process through a descriptor that holds
// the file's kernel lock: locked again, it stays locked, while the lock of another start keeps it
// out. (The process keeps no other file of the lock's name open.) The file's identity, or nothing.
std::optional<DataFolderLock::Identity> DataFolderLock::heldFileUnderName() const
{
    struct stat named {};
    if (::lstat(native(m_path).constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return std::nullopt;
    const Identity identity{named.st_dev, named.st_ino};
    DIR *const open = ::opendir("/proc/self/fd");
    if (!open)
        return identity; // no list of open files to check against: QLockFile's word
    std::optional<Identity> held;
    while (const dirent *entry = ::readdir(open)) {
        bool isNumber = false;
        const int fd = QByteArray(entry->d_name).toInt(&isNumber);
        struct stat status {};
        if (!isNumber || fd == ::dirfd(open) || ::fstat(fd, &status) != 0
            || Identity{status.st_dev, status.st_ino} != identity)
            continue;
        // Another error than EWOULDBLOCK: a file system without these locks.
        if (lockCall(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            held = identity;
    }
    ::closedir(open);
    return held;
}

// The file of a QLockFile that has locked is never unlocked: its unlock() removes whatever file
// has the name by then, another start's lock among them.
void DataFolderLock::keepUntilTheEnd()
{
    keptLocks().push_back(std::move(m_file));
}

QString DataFolderLock::lockFilePath(const QString &folder)
{
    return folder + QStringLiteral("/lock");
}

} // namespace ostrelle::platform
