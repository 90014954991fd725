#include "platform/data_folder.h"

#include "ostrelle_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::platform {

namespace {
// Narrows the mode of the open file `fd` to `allowed`, when it is of the type `type`; true when
// its mode is within `allowed` afterwards or the file is of another type.
bool narrowMode(int fd, mode_t type, mode_t allowed)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    if ((status.st_mode & S_IFMT) != type)
        return true;
    const mode_t mode = status.st_mode & 07777;
    return (mode & ~allowed) == 0 || ::fchmod(fd, mode & allowed) == 0;
}

QString &overridePath()
{
    static QString path;
    return path;
}

QString canonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? path : canonical);
}
} // namespace

DataFolderError::DataFolderError(const QString &folder)
    : std::runtime_error("The data folder could not be created: " + folder.toStdString())
    , m_folder(folder)
{
}

QString DataFolder::folderName(const QString &executablePath, const QString &installBinDir)
{
    const QString exeDir = canonicalOrClean(QFileInfo(executablePath).absolutePath());
    const QString binDir = canonicalOrClean(installBinDir);
    const bool installed = exeDir.compare(binDir, Qt::CaseInsensitive) == 0;
    return installed ? QStringLiteral("Ostrelle") : QStringLiteral("OstrelleDevelopment");
}

void DataFolder::setOverride(const QString &path)
{
    overridePath() = path;
}

QString DataFolder::path()
{
    QString folder = overridePath();
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        folder = base + QLatin1Char('/')
            + folderName(QCoreApplication::applicationFilePath(), QString::fromUtf8(config::installBinDir));
    }
    if (!QFileInfo(folder).isDir()) {
        // The folder holds keys and records: only its owner may list or enter it.
        if (!QDir().mkpath(folder))
            throw DataFolderError(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    return folder;
}

QStringList DataFolder::tightenModes(const QString &folder)
{
    QStringList untouched;
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || !narrowMode(folderFd, S_IFDIR, 0700)) {
        untouched << folder;
        if (folderFd >= 0)
            ::close(folderFd);
        return untouched;
    }
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        // Opened without following a link and without waiting on a FIFO; only regular files change.
        const int fd = ::openat(folderFd, QFile::encodeName(name).constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        // ENXIO: a socket, which cannot be opened and is no data file.
        const bool tight = fd >= 0 ? narrowMode(fd, S_IFREG, 0600) : errno == ENXIO;
        if (!tight)
            untouched << folder + QLatin1Char('/') + name;
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folderFd);
    return untouched;
}

QString DataFolder::filePath(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

} // namespace ostrelle::platform
