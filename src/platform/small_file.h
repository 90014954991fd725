#pragma once
// The one reader and the one writer of the program's small data files ("s", "y", "o", "p", "x",
// "w"). The reader reads only a regular file, and only up to a size far above that of any real
// one, so that a FIFO, a device or a link to one can neither hang the program nor fill its
// memory. The writer never writes through a link or into a special file: it puts a new regular
// file in the name's place.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

#include <sys/types.h>

namespace ostrelle::platform {

// Far above any data file the program writes (they hold a few hundred bytes).
inline constexpr qint64 kSmallFileLimit = qint64(1) << 20;

class SmallFileError : public std::runtime_error {
public:
    enum class Kind {
        Access,     // missing, not readable, or a read that failed
        NotRegular, // a FIFO, a device, a socket or a folder (also behind a link)
        TooLarge,   // more than kSmallFileLimit bytes
    };
    SmallFileError(Kind kind, const QString &message);
    Kind kind() const { return m_kind; }
    // A file that is there but cannot be what the program wrote: damaged rather than unreadable.
    bool isDamage() const { return m_kind != Kind::Access; }

private:
    Kind m_kind;
};

// The whole content of the regular file at `path` (a link to a regular file is followed).
// Opening never waits for a writer. Throws SmallFileError; its message names the file and
// never holds any of its content.
QByteArray readSmallFile(const QString &path, qint64 limit = kSmallFileLimit);

// Replaces whatever `path` names (a file, a link, a FIFO) by a regular file of mode 0600 that
// holds `content`. The content is written to a temporary file in the same folder ("<name>.writing",
// which no reader takes for the file) and is on disk before a rename puts it under the name, so a
// crash leaves the old file or the new one, never a part of either; the rename replaces a link
// itself and leaves the link's target as it was. A temporary that a crash left is removed by the
// next write, whatever it holds or points to.
// Throws SmallFileError (Access) and then leaves the old file and nothing else, except where the
// folder could not be synced after the rename: the new file is then in place but may not last
// a power loss.
void writeSmallFile(const QString &path, const QByteArray &content);

// Removes the temporaries that writes cut short by a crash or a kill left directly in `folder`:
// the regular files named "<name>.writing", nothing else. Only for a folder that no other program
// writes at the time (the data folder under its lock), since a write in progress would lose its
// temporary. The paths that could not be removed.
QStringList removeLeftTemporaries(const QString &folder);

// Makes the names in the folder of `path` last a power loss (after a rename, a new file or a
// removal): 0, or the error of the sync. Does nothing, and gives 0, where the folder cannot be
// opened (no read permission) or its file system cannot sync a folder.
[[nodiscard]] int syncFolderOf(const QString &path);

// The system calls that write a small file and sync it and its folder. Tests put others in their
// place to meet a disk that fails; the calls replaced are returned, to be put back.
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void *bytes, size_t count);
    int (*fsync)(int fd);
};
FileWriteCalls replaceFileWriteCalls(const FileWriteCalls &calls);

} // namespace ostrelle::platform
