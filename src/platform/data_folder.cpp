#include "platform/data_folder.h"

#include "ostrelle_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace ostrelle::platform {

namespace {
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

QString DataFolder::filePath(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

} // namespace ostrelle::platform
