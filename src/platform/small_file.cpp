#include "platform/small_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::platform {

namespace {

// The temporary of a write is the file's name with this ending.
constexpr char kTemporaryEnding[] = ".writing";

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

SmallFileError failure(SmallFileError::Kind kind, const QString &path, const QString &reason)
{
    return SmallFileError(kind, QStringLiteral("The file %1 %2").arg(path, reason));
}

SmallFileError accessFailure(const QString &path, int error)
{
    return failure(SmallFileError::Kind::Access, path,
                   QStringLiteral("could not be read: ") + QString::fromLocal8Bit(std::strerror(error)));
}

SmallFileError writeFailure(const QString &path, int error)
{
    return failure(SmallFileError::Kind::Access, path,
                   QStringLiteral("could not be written: ") + QString::fromLocal8Bit(std::strerror(error)));
}

FileWriteCalls calls{&::write, &::fsync};

// The whole content, for its owner alone whatever the umask, and on disk: 0, or the error that
// stopped it.
int writeContent(int fd, const QByteArray &content)
{
    if (::fchmod(fd, 0600) != 0)
        return errno;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t put = calls.write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        // Nothing taken and no error told: errno holds whatever an earlier call left there.
        if (put == 0)
            return EIO;
        written += put;
    }
    return calls.fsync(fd) == 0 ? 0 : errno;
}

// The new content under `temporary`: 0, or the error that stopped it. Whatever a crash left under
// the name goes first (a link itself, never its target); O_EXCL then makes a new file and never
// opens one that stands there, a link included.
int writeTemporary(const QByteArray &temporary, const QByteArray &content)
{
    ::unlink(temporary.constData());
    const Descriptor file(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return errno;
    const int error = writeContent(file.get(), content);
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

SmallFileError::SmallFileError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

QByteArray readSmallFile(const QString &path, qint64 limit)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        throw accessFailure(path, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        throw accessFailure(path, errno);
    if (!S_ISREG(status.st_mode))
        throw failure(SmallFileError::Kind::NotRegular, path, QStringLiteral("is not a regular file"));
    const auto tooLarge = [&] {
        return failure(SmallFileError::Kind::TooLarge, path,
                       QStringLiteral("is larger than %1 bytes").arg(limit));
    };
    if (status.st_size > limit)
        throw tooLarge();

    // The size may change while it is read: read up to one byte beyond the limit to tell.
    QByteArray content(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled > limit)
                throw tooLarge();
            content.resize(std::min<qsizetype>(content.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(file.get(), content.data() + filled, static_cast<size_t>(content.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw accessFailure(path, errno);
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        throw tooLarge();
    content.resize(filled);
    return content;
}

void writeSmallFile(const QString &path, const QByteArray &content)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray temporary = target + kTemporaryEnding;
    if (const int error = writeTemporary(temporary, content))
        throw writeFailure(path, error);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throw writeFailure(path, error);
    }
    if (const int error = syncFolderOf(path))
        throw writeFailure(path, error);
}

QStringList removeLeftTemporaries(const QString &folder)
{
    QStringList kept;
    // QDir::Files without QDir::System lists regular files alone; links are left as they are.
    const QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("?*") + QLatin1String(kTemporaryEnding)},
                                                           QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &temporary : found) {
        if (::unlink(QFile::encodeName(temporary.filePath()).constData()) != 0 && errno != ENOENT)
            kept << temporary.filePath();
    }
    return kept;
}

int syncFolderOf(const QString &path)
{
    const Descriptor folder(
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || calls.fsync(folder.get()) == 0)
        return 0;
    // EINVAL: a file system that has no sync for folders.
    return errno == EINVAL ? 0 : errno;
}

FileWriteCalls replaceFileWriteCalls(const FileWriteCalls &replacement)
{
    return std::exchange(calls, replacement);
}

} // namespace ostrelle::platform
