#include "platform/data_folder_lock.h"

#include "platform/small_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::platform {

namespace {

using namespace std::chrono_literals;

// Far above the few lines that QLockFile writes; QLockFile itself reads a line of any length.
constexpr qint64 kLockFileLimit = 4096;

// A program makes its lock file and only then locks and writes it. A lock file without a
// holder's lines is left by nobody once it has stayed as it is for kSettleTime, or once it is
// older than kSettledAge; until then another program may be writing it.
constexpr auto kSettleTime = 1s;
constexpr auto kSettledAge = 5s;
// A lock file that keeps changing, or that comes back after each take-over, belongs to someone.
constexpr auto kGiveUpAfter = 10s;
constexpr auto kPollInterval = 10ms;

// What a lock file says of its holder. QLockFile writes the process id, the program's name,
// the host name, the machine id and the boot id, one a line; it hands out the first three, and
// its own test of staleness goes by the two ids where they are known.
struct Holder {
    qint64 pid = 0;
    QString hostName;
    QByteArray machineId;
    QByteArray bootId;
};

std::optional<QList<QByteArray>> linesOf(const QString &path)
{
    try {
        return readSmallFile(path, kLockFileLimit).split('\n');
    } catch (const SmallFileError &) {
        return std::nullopt;
    }
}

std::optional<Holder> holderOf(const QLockFile &file)
{
    Holder holder;
    if (!file.getLockInfo(&holder.pid, &holder.hostName, nullptr))
        return std::nullopt;
    const std::optional<QList<QByteArray>> lines = linesOf(file.fileName());
    if (!lines)
        return std::nullopt;
    holder.machineId = lines->value(3);
    holder.bootId = lines->value(4);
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

// Which file a name holds, and as what.
struct Seen {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Seen &) const = default;
};

std::optional<Seen> look(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Seen{status.st_dev, status.st_ino, status.st_size,
                qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// Watches a lock file without a holder's lines until nothing can be writing it any more.
class Settling {
public:
    bool settled(const QString &path)
    {
        const std::optional<Seen> now = look(path);
        if (!now)
            return false; // gone: judged again
        const qint64 ageNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000 - now->modifiedNs;
        if (ageNs >= std::chrono::nanoseconds(kSettledAge).count())
            return true;
        if (!m_seen || *m_seen != *now) {
            m_seen = now;
            m_since.start();
            return false;
        }
        return m_since.hasExpired(std::chrono::milliseconds(kSettleTime).count());
    }

private:
    std::optional<Seen> m_seen;
    QElapsedTimer m_since;
};

// The starts of this program on one folder take turns at judging and making the lock file, so
// that none removes a lock that another has only just made. The turn is a lock on the folder
// itself, held while the lock file is judged; where the folder cannot be locked so (a network
// folder, or a program stopped in its turn), the judging goes on without it.
class Turn {
public:
    explicit Turn(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const QDeadlineTimer deadline(kGiveUpAfter);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(m_fd);
                m_fd = -1;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    ~Turn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

private:
    int m_fd;
};

std::unique_ptr<QLockFile> lockFile(const QString &path)
{
    auto file = std::make_unique<QLockFile>(path);
    // Staleness is told by the holder's process alone: a lock kept for a whole session must not
    // pass for stale because it is old.
    file->setStaleLockTime(0);
    return file;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : m_folder(folder)
    , m_path(lockFilePath(folder))
    , m_file(lockFile(m_path))
{
    m_state = acquire(false);
}

DataFolderLock::~DataFolderLock() = default;

DataFolderLock::State DataFolderLock::takeOver()
{
    return m_state = acquire(true);
}

DataFolderLock::State DataFolderLock::acquire(bool openElsewhere)
{
    const Turn turn(m_folder);
    const QDeadlineTimer deadline(kGiveUpAfter);
    Settling settling;
    m_holder.clear();
    m_failure.clear();
    while (!deadline.hasExpired()) {
        if (cannotBeALock(QFileInfo(m_path))) {
            if (const std::optional<State> stopped = removeNonLock())
                return *stopped;
            continue;
        }
        // QLockFile itself takes over the lock of a program of this computer that is gone.
        const State state = lockNow();
        if (state == State::Held && nameHoldsThisLock())
            return state;
        if (state == State::Held) {
            disown();
            continue;
        }
        if (state == State::Failed)
            return state;
        const std::optional<Holder> holder = holderOf(*m_file);
        if (holder && !onThisComputer(*holder)) {
            if (!openElsewhere) {
                m_holder = holder->hostName;
                return State::HeldElsewhere;
            }
        } else if (holder) {
            if (mayRun(*holder))
                return State::HeldByAnother;
        } else if (!settling.settled(m_path)) {
            // Empty, unreadable or no lock's content: nothing proves a running holder, but its
            // maker may be about to write it.
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        if (const std::optional<State> kept = removeLeftLock())
            return *kept;
    }
    return State::HeldByAnother;
}

DataFolderLock::State DataFolderLock::lockNow()
{
    if (m_file->tryLock(0))
        return State::Held;
    return m_file->error() == QLockFile::LockFailedError ? State::HeldByAnother : State::Failed;
}

// QLockFile locks its file only after it has made it. A program that took the file over in
// between (one that does not take turns: an older one, or one on another computer) has put its
// own file under the name, and this one holds a file without a name.
bool DataFolderLock::nameHoldsThisLock() const
{
    const std::optional<QList<QByteArray>> lines = linesOf(m_path);
    return lines && lines->value(0) == QByteArray::number(QCoreApplication::applicationPid())
        && lines->value(2) == QSysInfo::machineHostName().toUtf8() && lines->value(4) == QSysInfo::bootUniqueId();
}

// Unlocking a QLockFile removes whatever file has its name, which is now another program's
// lock: the lost one is kept, never unlocked, until this program ends.
void DataFolderLock::disown()
{
    static auto *const lost = new std::vector<std::unique_ptr<QLockFile>>;
    lost->push_back(std::move(m_file));
    m_file = lockFile(m_path);
}

// A folder is removed only when empty; what holds files of the user's stays and is named.
std::optional<DataFolderLock::State> DataFolderLock::removeNonLock()
{
    const QByteArray name = QFile::encodeName(m_path);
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

// Removes a lock file that no running program can hold; the state to stop at when a running
// program holds it locked after all, or it cannot be removed.
std::optional<DataFolderLock::State> DataFolderLock::removeLeftLock()
{
    if (m_file->removeStaleLockFile())
        return std::nullopt;
    // QLockFile keeps a file that a running program holds locked, and one that this user may not
    // open (left by a run as another user), which no program of this user holds.
    const QFileInfo left(m_path);
    if (left.exists() && left.isWritable())
        return State::HeldByAnother;
    if (left.exists() && !QFile::remove(m_path))
        return State::Failed;
    return std::nullopt;
}

QString DataFolderLock::lockFilePath(const QString &folder)
{
    return folder + QStringLiteral("/lock");
}

} // namespace ostrelle::platform
