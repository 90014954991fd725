/*
 * Holds the folder form's decisions as functions without state of their own. folderFormTarget()
 * settles the ids at opening, and saveFolder() later chooses between update and create from that
 * target. Results go back as values, which the caller has to apply.
 */
#include "editor/folder_form.h"

#include "store/credential.h"

namespace ostrelle::editor {

FolderFormTarget folderFormTarget(qint64 id, qint64 parent)
{
    // Ids of 0 and below become -1: (0, 5) is a new folder under 5, (7, 0) edits folder 7.
    return {id >= 1 ? id : -1, parent >= 1 ? parent : -1};
}

qint64 newFolderMenuParent(bool listHasSelection, qint64 parentFolderId)
{
    return listHasSelection ? parentFolderId : -1;
}

FolderFormPlacement folderFormPlacement(bool parentShown)
{
    const int y = parentShown ? 107 : 77;
    // Title, description and buttons stand at 107, 152 and 197 with a parent, at 77, 122 and 167
    // without.
    return {parentShown, 77, y, y + 45, y + 90};
}

int folderPathLabelWidth(double textWidth)
{
    return static_cast<int>(textWidth);
}

FolderSaveOutcome saveFolder(Credential &store, const FolderFormTarget &target, const QString &title,
                             const QString &description, DescriptionOrigin origin)
{
    const QString storedDescription = origin == DescriptionOrigin::Typed ? description.trimmed() : description;
    FolderSaveOutcome outcome;
    if (target.editing()) {
        if (store.update_folder(target.folderId, title, storedDescription, -1, -1, std::nullopt,
                                std::nullopt)) {
            outcome.hint = {QStringLiteral("folder updated successfully"), false};
            outcome.closed = true;
            return outcome;
        }
    } else {
        const qint64 created = store.create_folder(title, storedDescription, target.parentId, -1,
                                                   std::nullopt, -1, std::nullopt);
        if (created >= 1) {
            outcome.hint = {QStringLiteral("folder created successfully"), false};
            outcome.closed = true;
            outcome.currentFolderId = created;
            outcome.selectFolderRow = created;
            return outcome;
        }
    }
    // Reached when update_folder() returned false or create_folder() gave an id below 1; closed
    // keeps its default of false.
    outcome.hint = {QStringLiteral("error"), true};
    return outcome;
}

} // namespace ostrelle::editor
