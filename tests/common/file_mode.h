#pragma once
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace ostrelle::test {

// The permission bits of a file (0777 at most); 0 when it does not exist.
inline unsigned fileMode(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777u : 0u;
}

} // namespace ostrelle::test
