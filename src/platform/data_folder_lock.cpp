#include "platform/data_folder_lock.h"

namespace ostrelle::platform {

DataFolderLock::DataFolderLock(const QString &folder)
    : m_file(lockFilePath(folder))
{
    // Staleness is told by the holder's process alone: a lock kept for a whole session must not
    // pass for stale because it is old.
    m_file.setStaleLockTime(0);
    if (m_file.tryLock(0)) {
        m_state = State::Held;
        return;
    }
    m_state = m_file.error() == QLockFile::LockFailedError ? State::HeldByAnother : State::Failed;
}

QString DataFolderLock::lockFilePath(const QString &folder)
{
    return folder + QStringLiteral("/lock");
}

} // namespace ostrelle::platform
