#pragma once
// A data folder of its own for one test: a temporary directory that DataFolder points to for
// as long as this object lives, so that no test touches the user's real data.
#include "platform/data_folder.h"

#include <QTemporaryDir>

namespace ostrelle::test {

class TemporaryDataFolder {
public:
    TemporaryDataFolder() { platform::DataFolder::setOverride(m_dir.path()); }
    ~TemporaryDataFolder() { platform::DataFolder::setOverride({}); }
    TemporaryDataFolder(const TemporaryDataFolder &) = delete;
    TemporaryDataFolder &operator=(const TemporaryDataFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace ostrelle::test
