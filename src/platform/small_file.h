#pragma once
// The one reader of the program's small data files ("s", "y", "o", "p", "x", "w"). It reads
// only a regular file, and only up to a size far above that of any real one, so that a FIFO, a
// device or a link to one can neither hang the program nor fill its memory.
#include <QByteArray>
#include <QString>

#include <stdexcept>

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

} // namespace ostrelle::platform
