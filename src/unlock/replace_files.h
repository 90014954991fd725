#pragma once
// Puts several prepared files in place together, so that a crash at any moment leaves either
// all of the old files or all of the new ones, once the start-up repair has run.
//
// The steps: the prepared files are complete on disk; a mark file is written, and from that
// moment on the new files count; each prepared file is renamed over its target; the mark is
// removed. The repair at the next start finishes what the mark promises (the prepared files
// still there are renamed over their targets), or, without a mark, removes the prepared files
// that an interrupted save left behind. The files' own contents never change on the way.
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace ostrelle::unlock {

class ReplaceFilesError : public std::runtime_error {
public:
    // `committed`: the new files count already (the mark is written) but could not all be put
    // in place; the repair at the next start completes the replacement.
    ReplaceFilesError(const std::string &message, bool committed)
        : std::runtime_error(message)
        , m_committed(committed)
    {
    }
    bool committed() const { return m_committed; }

private:
    bool m_committed;
};

struct PreparedFile {
    QString prepared; // complete new content, in the same folder as the target
    QString target;
};

// Called after every single change of the file system (writing the mark, each rename, each
// removal) with what was just done. Tests stop the replacement there, as a crash would.
using ReplaceStepHook = std::function<void(const QString &step)>;

// Replaces each target by its prepared file, committed by the mark file `mark`. Before the mark
// is written, a failure removes the prepared files and leaves every target as it was; targets
// that are folders are refused then. Throws ReplaceFilesError; its message names files, never
// their content.
void replaceFilesTogether(const QList<PreparedFile> &files, const QString &mark,
                          const ReplaceStepHook &afterStep = {});

// The start-up repair for the files a replacement uses: completes an interrupted replacement
// whose mark exists, or removes the prepared files of one that never reached its mark.
// Throws ReplaceFilesError (committed) when a prepared file cannot be put in place.
void completeInterruptedReplacement(const QList<PreparedFile> &files, const QString &mark,
                                    const ReplaceStepHook &afterStep = {});

// Removes the prepared files and whatever their writing left beside them.
void removePreparedFiles(const QList<PreparedFile> &files, const ReplaceStepHook &afterStep = {});

// The prepared name for `target`: a sibling that no reader looks at.
QString preparedPath(const QString &target);

} // namespace ostrelle::unlock
