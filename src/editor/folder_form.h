#pragma once
// The folder form's rules without its widgets: which folder it works on, where its controls
// stand, and what Save stores and shows. The window shows and hides the controls and applies
// the outcome.
#include "editor/hint.h"

#include <QString>
#include <QtGlobal>

namespace ostrelle {
class Credential;
}

namespace ostrelle::editor {

// What the form works on, fixed when it opens. The window's CurrentFolderID also changes when a
// folder row is expanded or collapsed while the form is open; Save goes by this instead, so the
// save always reaches the folder that was opened, or the parent that was shown.
struct FolderFormTarget {
    qint64 folderId = -1;  // the folder being edited; -1 for a new folder
    qint64 parentId = -1;  // the parent of a new folder; -1 for the top level

    bool editing() const { return folderId >= 1; }
    // A parent's path is shown above the title.
    bool parentShown() const { return parentId >= 1; }

    friend bool operator==(const FolderFormTarget &, const FolderFormTarget &) = default;
};
// folder_form_show(id, parent): an id of 1 or more edits that folder, a parent of 1 or more is
// shown and takes a new folder. The window sets CurrentFolderID and CurrentParentFolderID to
// the two values as well.
FolderFormTarget folderFormTarget(qint64 id, qint64 parent);

// The parent that "New Folder" opens the form with: the top level when the record list has no
// selected row, otherwise Folders.parent_folder_id().
qint64 newFolderMenuParent(bool listHasSelection, qint64 parentFolderId);

// Where the controls stand. y, the title line's top, is 77, or 107 below a parent's path.
struct FolderFormPlacement {
    bool parentShown = false;
    int parentTop = 77;          // FolderParentTitleLabel, at Form_left, when shown
    int titleTop = 77;           // FolderTitleLabel at Form_left, FolderTitleInput2 at form_values_left
    int descriptionTop = 122;    // DescriptionLabel and DescriptionInput: y + 45
    int buttonsTop = 167;        // Cancel at Form_left, Save at form_values_left: y + 90 at first;
                                 // the layout pass then puts them 8 px below the description
};
FolderFormPlacement folderFormPlacement(bool parentShown);
// The parent path label's width: the text's width cut to a whole number.
int folderPathLabelWidth(double textWidth);

// The least widths that the form asks of the label and value columns when it opens
// (adjust_withs_to_required_min(-1, 120, 200)).
inline constexpr int kFolderFormMinLabelWidth = 120;
inline constexpr int kFolderFormMinValueWidth = 200;
// The title input takes the focus at once and again this long after the form opens.
inline constexpr int kFolderTitleRefocusMilliseconds = 10;

// What a Save did and what the window does next.
struct FolderSaveOutcome {
    Hint hint;              // "folder updated successfully", "folder created successfully", or the alert "error"
    bool closed = false;    // folder_form_hide, then CurrentFolderID = currentFolderId and refresh_folder_view
    qint64 currentFolderId = -1;  // after closing: -1 after an update, the new folder after a create
    qint64 selectFolderRow = -1;  // after the refresh, select this folder's row; -1 selects nothing
};
// Where the description that is saved comes from: typed or edited in the form, or read from
// the store and left as it was.
enum class DescriptionOrigin { Typed, Stored };

// SaveFolderButton_Action's store work: updates the target folder's title and description (its
// parent and position stay), or creates a folder under the target's parent. A typed description
// loses its white space at both ends; one left as it was read is stored byte for byte, so that
// saving a new title never rewrites it. The title is stored as typed, an empty one too. A failed
// store call keeps the form open with the alert "error". Database errors propagate.
FolderSaveOutcome saveFolder(Credential &store, const FolderFormTarget &target, const QString &title,
                             const QString &description, DescriptionOrigin origin = DescriptionOrigin::Typed);

} // namespace ostrelle::editor
