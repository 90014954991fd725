#pragma once
// The lock that one running program holds on its data folder. Two programs on one folder would
// each save over the other's changes unseen, so the second one must not start.
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace ostrelle::platform {

class DataFolderLock {
public:
    enum class State {
        Held,          // this object holds the lock until it is destroyed
        HeldByAnother, // a running program holds it
        HeldElsewhere, // the program of another computer holds it, or held it when it last ran
        Failed,        // the lock file could not be made or taken over; failure() says why
    };

    // Tries to lock `folder`, which must exist, without waiting for anything. Whether a running
    // program holds the lock is the kernel's answer: the program that made the lock file holds a
    // lock on it (flock) for as long as it runs, and the kernel drops that lock when the program
    // ends, however it ends. A lock file whose kernel lock can be taken has no running holder on
    // this computer, whatever process id it names, and is taken over; so is anything that is no
    // lock (empty, not a lock's content, not readable, not a regular file). Where the folder's
    // file system has no such locks (some network folders), a lock naming a process that runs
    // is kept, unless that process is this one (a run in a process namespace of its own has the
    // id of every run before it). The lock of another computer can be told neither live nor
    // stale from here when no kernel lock holds it (a folder shared or restored from a backup):
    // HeldElsewhere, and takeOver() once the user has chosen to open the folder anyway.
    explicit DataFolderLock(const QString &folder);
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;
    // Held: removes the lock file while it still holds it.
    ~DataFolderLock();

    State state() const { return m_state; }

    // HeldElsewhere: the name of the computer that the lock file names.
    QString holder() const { return m_holder; }

    // Failed: what stopped the lock, with the system's reason, for the user.
    QString failure() const { return m_failure; }

    // Removes the lock file of another computer, unless a running program holds its kernel lock
    // after all, and locks the folder; the new state, never HeldElsewhere.
    State takeOver();

    // The lock file in `folder`.
    static QString lockFilePath(const QString &folder);

    // For tests, which meet other starts at the moments where they may interleave: Made is
    // after QLockFile has made and locked this start's file, before the start checks that the
    // name holds that file and its lock; Judged is after it has found a lock file left behind,
    // before it removes it.
    enum class Step { Made, Judged };
    static void setStepHook(std::function<void(Step)> hook);

    // The call that asks the kernel for a lock file's lock. Tests put another in its place to
    // meet a file system without such locks; the call replaced is returned, to be put back.
    using LockCall = int (*)(int fd, int operation);
    static LockCall replaceLockCall(LockCall call);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity &) const = default;
    };

    State acquire(bool openElsewhere);
    std::optional<State> judge(bool openElsewhere);
    std::optional<State> removeUnderName(int fd);
    std::optional<State> removeLockFile();
    std::optional<State> removeNonLock();
    std::optional<Identity> heldFileUnderName() const;
    void keepUntilTheEnd();

    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    Identity m_made;
    State m_state = State::Failed;
    QString m_holder;
    QString m_failure;
};

} // namespace ostrelle::platform
