#pragma once
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ostrelle::platform {

// Raised when the data folder is missing and cannot be created.
class DataFolderError : public std::runtime_error {
public:
    explicit DataFolderError(const QString &folder);
    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

// The folder that holds every data file. An installed program keeps its data apart from a
// development build or a copy run from elsewhere.
class DataFolder {
public:
    // The folder's path; created with mode 0700 when missing. Throws DataFolderError.
    static QString path();
    // path() + "/" + name: asking for a file's path creates the folder first.
    static QString filePath(const QString &name);

    // "Ostrelle" when the executable lies directly in the installed binary folder,
    // "OstrelleDevelopment" in every other case.
    static QString folderName(const QString &executablePath, const QString &installBinDir);

    // Takes group and other permissions away from `folder` (to 0700 at most) and from every
    // regular file directly in it (to 0600 at most); never adds a permission, and leaves links,
    // subfolders and special files alone. The paths that could not be changed, which keep their
    // modes; empty when all is private.
    static QStringList tightenModes(const QString &folder);

    // Tests point the data folder at a temporary directory; an empty text restores the real one.
    static void setOverride(const QString &path);
};

} // namespace ostrelle::platform
