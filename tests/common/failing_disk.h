#pragma once
// A disk that fails under the small-file writer: its write or sync calls are replaced while a
// FailingDisk lives, and the system's calls are put back when it ends.
#include "platform/small_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrelle::test {

class FailingDisk {
public:
    enum class Fault {
        WriteTakesNothing,  // write() returns 0 and sets no error
        FileSyncFails,      // fsync() of a file fails with EIO
        FolderSyncFails,    // fsync() of a folder fails with EIO
        FolderCannotSync,   // fsync() of a folder gives EINVAL, as on a file system without one
    };

    explicit FailingDisk(Fault fault)
        : m_previous(platform::replaceFileWriteCalls(callsFor(fault)))
    {
    }
    ~FailingDisk() { platform::replaceFileWriteCalls(m_previous); }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

private:
    static bool isFolder(int fd)
    {
        struct stat status {};
        return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    }

    template <bool folders, int error>
    static int failingSync(int fd)
    {
        if (isFolder(fd) != folders)
            return ::fsync(fd);
        errno = error;
        return -1;
    }

    static platform::FileWriteCalls callsFor(Fault fault)
    {
        platform::FileWriteCalls calls{&::write, &::fsync};
        switch (fault) {
        case Fault::WriteTakesNothing:
            calls.write = [](int, const void *, size_t) -> ssize_t { return 0; };
            break;
        case Fault::FileSyncFails:
            calls.fsync = &failingSync<false, EIO>;
            break;
        case Fault::FolderSyncFails:
            calls.fsync = &failingSync<true, EIO>;
            break;
        case Fault::FolderCannotSync:
            calls.fsync = &failingSync<true, EINVAL>;
            break;
        }
        return calls;
    }

    platform::FileWriteCalls m_previous;
};

} // namespace ostrelle::test
