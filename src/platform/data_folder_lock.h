#pragma once
// The lock that one running program holds on its data folder. Two programs on one folder would
// each save over the other's changes unseen, so the second one must not start.
#include <QLockFile>
#include <QString>

namespace ostrelle::platform {

class DataFolderLock {
public:
    enum class State {
        Held,          // this object holds the lock until it is destroyed
        HeldByAnother, // a running program holds it
        Failed,        // the lock file could not be made (a folder that cannot be written)
    };

    // Tries once, without waiting, to lock `folder`, which must exist. A lock file whose
    // program is gone (killed, crashed, or its process id now used by another program) is
    // taken over; a lock held by a running program never expires, however long it is held.
    explicit DataFolderLock(const QString &folder);
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    State state() const { return m_state; }

    // The lock file in `folder`.
    static QString lockFilePath(const QString &folder);

private:
    QLockFile m_file;
    State m_state = State::Failed;
};

} // namespace ostrelle::platform
