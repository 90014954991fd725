#include "platform/small_file.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::platform {

namespace {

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

} // namespace ostrelle::platform
