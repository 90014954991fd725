#pragma once
// The lock that one running program holds on its data folder. Two programs on one folder would
// each save over the other's changes unseen, so the second one must not start.
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

namespace ostrelle::platform {

class DataFolderLock {
public:
    enum class State {
        Held,          // this object holds the lock until it is destroyed
        HeldByAnother, // a running program of this computer holds it
        HeldElsewhere, // the program of another computer holds it, or held it when it last ran
        Failed,        // the lock file could not be made (a folder that cannot be written)
    };

    // Tries to lock `folder`, which must exist, without waiting for a holder. A lock held by a
    // running program never expires, however long it is held. A lock file that cannot belong
    // to a running program is taken over: its program is gone (killed, crashed, or its process
    // id now used by another program), or it is no lock at all (empty, not a lock's content, not
    // readable, not a regular file). Since a program makes its lock file before it writes it,
    // one without a holder's lines is taken over only once nothing can be writing it: after it
    // stayed unchanged for a moment, or when it is a few seconds old. A lock of another computer
    // (a folder shared or restored from a backup) can be told neither live nor stale from here:
    // HeldElsewhere, and takeOver() once the user has chosen to open the folder anyway.
    explicit DataFolderLock(const QString &folder);
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;
    ~DataFolderLock();

    State state() const { return m_state; }

    // HeldElsewhere: the name of the computer that the lock file names.
    QString holder() const { return m_holder; }

    // Failed: what stands in the lock's place, for the user; empty when the lock file could not
    // be made.
    QString failure() const { return m_failure; }

    // Removes the lock file, unless a running program holds it after all, and locks the folder;
    // the new state, never HeldElsewhere.
    State takeOver();

    // The lock file in `folder`.
    static QString lockFilePath(const QString &folder);

private:
    State acquire(bool openElsewhere);
    State lockNow();
    bool nameHoldsThisLock() const;
    void disown();
    std::optional<State> removeNonLock();
    std::optional<State> removeLeftLock();

    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    State m_state = State::Failed;
    QString m_holder;
    QString m_failure;
};

} // namespace ostrelle::platform
