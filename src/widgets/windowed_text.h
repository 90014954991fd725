#pragma once
// How a text control that holds a window of its text (text_window.h) answers the platform's
// editing commands on the whole text: the keys, the context menu's commands, pastes and drops.
// A command that stays within the window is left to the control's own handling.
#include "platform_gui/editable_text.h"
#include "widgets/text_window.h"

#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMimeData;

namespace ostrelle {

enum class WindowCommand { SelectAll, Copy, Cut, Paste, Delete, Undo, Redo };

// The selection in positions of the whole text (UTF-16 units of the text as it is stored).
struct TextSelection {
    qsizetype anchor = 0;
    qsizetype caret = 0;
    bool operator==(const TextSelection &) const = default;
};

// The control's side: DesignTextField and DesignTextArea.
class WindowedText {
public:
    virtual ~WindowedText() = default;
    virtual WindowView windowView() const = 0;
    // Holds `view`; a text other than the one held replaces it, with the control's own undo.
    virtual void showWindow(const WindowView &view) = 0;
    // Holds `view`, the window cut anew around a selection that stays where it was, for a key
    // that goes on from there: what that key goes on from stays too (an area's column that Up
    // and Down go back to). Any other new view sets it anew, as a jump of the caret does.
    virtual void showWindowAround(const WindowView &view) { showWindow(view); }
    virtual bool ownUndoAvailable() const = 0;
    virtual bool ownRedoAvailable() const = 0;
    virtual bool isReadOnlyText() const = 0;
    // A password's echo hands no text out.
    virtual bool handsTextOut() const = 0;
    // What the control makes of a text it is given to insert (a text area's line breaks).
    virtual QString asInserted(const QString &text) const = 0;
    // What a copy of the control's text hands out, as the platform's control copies it (a text
    // area's line breaks as "\n").
    virtual QString asCopied(const QString &text) const = 0;
    // A one-line field: Home and End reach the text's ends.
    virtual bool isOneLine() const = 0;
    // The control's own answer to a command that stays within the window.
    virtual void runOwn(WindowCommand command) = 0;
    // What the control itself would copy of a selection within the window, where it can say:
    // its own selection can reach where the window's positions do not (after a redo).
    virtual std::optional<QString> ownSelectedText() const { return std::nullopt; }
    // What the next view shown does, where the platform's control tells it apart from an edit:
    // a Select All, which it takes for no move of the caret, or a move of the caret alone,
    // which is none where the caret stays (an area's page keys go on from the line they kept).
    virtual void selectingAll() {}
    virtual void movingCaret() {}
};

// Whether the command can be carried out now, on the whole text: what the Edit menu and the
// context menu offer.
bool windowCommandAvailable(const TextWindow &window, const WindowedText &control, WindowCommand command);
WindowCommand windowCommandOf(platform::EditCommand command);

// Runs the command on the whole text. False when the control's own handling gives the same.
bool runWindowCommand(TextWindow &window, WindowedText &control, WindowCommand command);
// A key press; true when it was answered here.
bool windowKey(TextWindow &window, WindowedText &control, QKeyEvent *event);
// A text an input method gives (a dead key, a composition): true when it was answered here.
bool windowInput(TextWindow &window, WindowedText &control, const QInputMethodEvent *event);
// Inserts a text the user pasted or dropped; false when the control's own insert gives the same,
// unless it is `taken` here whatever its size.
bool insertIntoWindow(TextWindow &window, WindowedText &control, const QString &text, bool taken = false);
// The control's standard context menu, its commands answered as their keys are.
void answerMenuOnTheWhole(QMenu *menu, TextWindow &window, WindowedText &control);

} // namespace ostrelle
