#include "unlock/replace_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ostrelle::unlock {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

std::string reason(int error)
{
    return std::strerror(error);
}

void step(const ReplaceStepHook &afterStep, const QString &what)
{
    if (afterStep)
        afterStep(what);
}

// A rename or a new name lasts a power loss only once its folder is on disk too.
void syncFolderOf(const QString &path)
{
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The mark holds nothing: that it exists is the whole message.
bool writeMark(const QString &mark)
{
    const int fd = ::open(native(mark).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    syncFolderOf(mark);
    return synced;
}

void removeIfThere(const QString &path, const ReplaceStepHook &afterStep)
{
    if (::unlink(native(path).constData()) == 0)
        step(afterStep, QStringLiteral("removed ") + path);
}

// A prepared file and whatever its writing left beside it when it was cut short: the temporary
// file of a save in progress, the journal of a database being created.
void removeLeftovers(const PreparedFile &file, const ReplaceStepHook &afterStep)
{
    const QFileInfo prepared(file.prepared);
    const QDir folder = prepared.absoluteDir();
    const QStringList names =
        folder.entryList({prepared.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        removeIfThere(folder.filePath(name), afterStep);
}

// The journal files that the database engine keeps beside a database; a hot journal of the
// file being replaced would otherwise be played back into the new one.
void removeJournals(const QString &target, const ReplaceStepHook &afterStep)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        removeIfThere(target + QLatin1String(suffix), afterStep);
}

// Renames every prepared file that is still there over its target, then removes the mark.
void finish(const QList<PreparedFile> &files, const QString &mark, const ReplaceStepHook &afterStep)
{
    for (const PreparedFile &file : files) {
        if (!QFileInfo::exists(file.prepared))
            continue;
        removeJournals(file.target, afterStep);
        if (std::rename(native(file.prepared).constData(), native(file.target).constData()) != 0)
            throw ReplaceFilesError("Could not put " + file.target.toStdString() + " in place (it will be at the next "
                                    "start): " + reason(errno),
                                    true);
        step(afterStep, QStringLiteral("renamed ") + file.prepared);
    }
    syncFolderOf(mark);
    removeIfThere(mark, afterStep);
}

} // namespace

QString preparedPath(const QString &target)
{
    return target + QStringLiteral(".saving");
}

void replaceFilesTogether(const QList<PreparedFile> &files, const QString &mark, const ReplaceStepHook &afterStep)
{
    const auto giveUp = [&](const std::string &message) {
        removePreparedFiles(files);
        throw ReplaceFilesError(message, false);
    };
    for (const PreparedFile &file : files) {
        // The one failure a rename can foresee: a folder in the target's place.
        if (QFileInfo(file.target).isDir())
            giveUp("Could not replace " + file.target.toStdString() + ": it is a folder");
        if (!QFileInfo(file.prepared).isFile())
            giveUp("Could not replace " + file.target.toStdString() + ": its new content is missing");
    }
    if (!writeMark(mark)) {
        const int error = errno;
        QFile::remove(mark);
        giveUp("Could not write " + mark.toStdString() + ": " + reason(error));
    }
    step(afterStep, QStringLiteral("wrote ") + mark);
    try {
        finish(files, mark, afterStep);
    } catch (const ReplaceFilesError &) {
        // Once more, as the start-up repair would; what still fails waits for the next start.
        finish(files, mark, afterStep);
    }
}

void completeInterruptedReplacement(const QList<PreparedFile> &files, const QString &mark,
                                    const ReplaceStepHook &afterStep)
{
    if (QFileInfo::exists(mark)) {
        finish(files, mark, afterStep);
        return;
    }
    removePreparedFiles(files, afterStep);
}

void removePreparedFiles(const QList<PreparedFile> &files, const ReplaceStepHook &afterStep)
{
    for (const PreparedFile &file : files)
        removeLeftovers(file, afterStep);
}

} // namespace ostrelle::unlock
