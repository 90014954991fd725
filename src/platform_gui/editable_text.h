#pragma once
// A text control that answers the platform's edit commands on its own (one that holds a window
// of an outsized text): the Edit menu asks it whether a command can be carried out now instead
// of reading Qt's state of the control, which knows only the window.
namespace ostrelle::platform {

enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

class EditableText {
public:
    virtual ~EditableText() = default;
    virtual bool canEdit(EditCommand command) const = 0;
};

} // namespace ostrelle::platform
