#pragma once
// Puts several prepared files in place together: either all of them replace their targets, or
// every target is left as it was.
#include <QList>
#include <QString>

#include <stdexcept>

namespace ostrelle::unlock {

class ReplaceFilesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PreparedFile {
    QString prepared; // complete new content, in the same folder as the target
    QString target;
};

// Renames each prepared file over its target, in order. When one rename fails, the targets
// replaced before it get their previous content back (or are removed when they did not exist)
// and the prepared files still waiting are removed; then ReplaceFilesError is thrown. The
// message names files, never their content.
void replaceFilesTogether(const QList<PreparedFile> &files);

// The prepared name for `target`: a sibling that no reader looks at.
QString preparedPath(const QString &target);

} // namespace ostrelle::unlock
