#include "unlock/replace_files.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace ostrelle::unlock {

namespace {

namespace fs = std::filesystem;

fs::path native(const QString &path)
{
    return fs::path(path.toStdString());
}

QString backupPath(const QString &target)
{
    return target + QStringLiteral(".previous");
}

struct Replaced {
    QString target;
    bool hadPrevious = false;
};

// Keeps the target's current content under a second name without ever leaving the target
// missing: a hard link where the file system has them, a copy otherwise.
bool keepPrevious(const QString &target)
{
    std::error_code error;
    fs::remove(native(backupPath(target)), error);
    fs::create_hard_link(native(target), native(backupPath(target)), error);
    if (!error)
        return true;
    error.clear();
    fs::copy_file(native(target), native(backupPath(target)), fs::copy_options::overwrite_existing, error);
    return !error;
}

void putBack(const QList<Replaced> &replaced)
{
    for (auto it = replaced.crbegin(); it != replaced.crend(); ++it) {
        std::error_code error;
        if (it->hadPrevious)
            fs::rename(native(backupPath(it->target)), native(it->target), error);
        else
            fs::remove(native(it->target), error);
    }
}

} // namespace

QString preparedPath(const QString &target)
{
    return target + QStringLiteral(".saving");
}

void replaceFilesTogether(const QList<PreparedFile> &files)
{
    QList<Replaced> replaced;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const PreparedFile &file = files.at(i);
        Replaced entry{file.target, QFile::exists(file.target)};
        std::error_code error;
        if (!entry.hadPrevious || keepPrevious(file.target))
            fs::rename(native(file.prepared), native(file.target), error);
        else
            error = std::make_error_code(std::errc::io_error);
        if (error) {
            std::error_code ignored;
            if (entry.hadPrevious)
                fs::remove(native(backupPath(file.target)), ignored);
            putBack(replaced);
            for (qsizetype j = i; j < files.size(); ++j)
                fs::remove(native(files.at(j).prepared), ignored);
            throw ReplaceFilesError("Could not replace " + file.target.toStdString() + ": " + error.message());
        }
        replaced << entry;
    }
    for (const Replaced &entry : replaced) {
        std::error_code ignored;
        if (entry.hadPrevious)
            fs::remove(native(backupPath(entry.target)), ignored);
    }
}

} // namespace ostrelle::unlock
