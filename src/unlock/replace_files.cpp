#include "unlock/replace_files.h"

#include "platform/small_file.h"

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
    // The mark goes only once the renames are on disk; until then the next start finishes again.
    if (const int error = platform::syncFolderOf(mark))
        throw ReplaceFilesError("Could not save the new names in " + QFileInfo(mark).absolutePath().toStdString()
                                    + " to disk (they will be saved at the next start): " + reason(error),
                                true);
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
        // The one failure a rename can foresee: a folder in the target's place (a link to one
        // is replaced like any link).
        const QFileInfo target(file.target);
        if (target.isDir() && !target.isSymLink())
            giveUp("Could not replace " + file.target.toStdString() + ": it is a folder");
        if (!QFileInfo(file.prepared).isFile())
            giveUp("Could not replace " + file.target.toStdString() + ": its new content is missing");
    }
    // The mark holds nothing: that it exists is the whole message. It is on disk, name
    // included, before any target changes.
    try {
        platform::writeSmallFile(mark, {});
    } catch (const platform::SmallFileError &error) {
        giveUp(error.what());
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
