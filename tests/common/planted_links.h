#pragma once
// Links planted in the place of data files, each to a file or a folder outside the data folder:
// a writer must replace the link by a file of its own and leave what it points to as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace ostrelle::test {

class PlantedLinks {
public:
    enum class Target { File, Folder, Nothing };

    // Makes `path` a link to a new file, a new empty folder, or a name that nothing has.
    bool plant(const QString &path, Target kind = Target::File)
    {
        const QString target = m_outside.filePath(QStringLiteral("target-%1").arg(m_before.size()));
        if (kind == Target::Folder && !QDir().mkdir(target))
            return false;
        if (kind == Target::File) {
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write("outside the data folder\n") < 0)
                return false;
        }
        m_before.insert(target, snapshot(target));
        return QFile::link(target, path);
    }

    // Every target as it was planted: a file byte for byte, a folder with nothing added, nothing
    // where there was nothing.
    bool targetsUnchanged() const
    {
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
            if (snapshot(it.key()) != it.value())
                return false;
        }
        return true;
    }

private:
    static QByteArray snapshot(const QString &target)
    {
        if (QFileInfo(target).isDir())
            return QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join('/').toUtf8();
        if (!QFileInfo::exists(target))
            return "nothing";
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }

    QTemporaryDir m_outside;
    QMap<QString, QByteArray> m_before;
};

// A regular file of mode 0600 at `path` itself, not behind a link.
inline bool isPrivateRegularFile(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && (status.st_mode & 07777) == 0600;
}

} // namespace ostrelle::test
