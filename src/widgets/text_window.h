#pragma once
// The whole of an outsized text and the window of it that a text control holds (text_part.h).
//
// The control holds a window of the text, which is what it shows and what the user edits; the
// text before and after the window is kept here. Every command that reaches past the window is
// answered here on the whole text: a jump to either end moves the window there, a caret that
// comes near an edge beyond which text is hidden has the window cut again around it, and a
// selection that reaches past the window keeps its far end here (the control shows it selected
// up to its edge), so that deleting, replacing or copying it acts on all of it. A new cut clears
// the control's own undo history: each of its newest steps becomes a step of the undo kept here,
// and what came before them one step, all of it where the control cannot say what its steps were.
//
// Positions are in UTF-16 units. A view's positions count from the window's start, whole
// positions from the text's start.
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ostrelle {

struct WindowLimits {
    qsizetype characters = 0; // a window holds at most about this many
    qsizetype lineLength = 0; // and no line longer than this; 0 for a one-line field
};

// What the control holds: its text and its selection, in the window's positions.
struct WindowView {
    QString shown;
    qsizetype anchor = 0;
    qsizetype caret = 0;
    bool operator==(const WindowView &) const = default;
};

// What a control's own undo steps lead back to, the newest step's first, and what its redo steps
// lead on to, the next step's first.
struct OwnSteps {
    std::vector<WindowView> undone;
    std::vector<WindowView> redone;
};

// The window [start, end) a control holds of `text` around the whole position `around`: within
// the limits, never splitting a character or a "\r\n", with `around` inside and, where the text
// goes on, some way from either edge.
struct WindowRange {
    qsizetype start = 0;
    qsizetype end = 0;
};
// Where a control that wraps its lines at its width starts the wrapped lines of `line`, a line of
// text from its start with no line break in it: the positions after the first (0), rising.
using LineWraps = std::function<std::vector<qsizetype>(QStringView line)>;
// With `wraps`, a window that starts inside a line starts where the control wraps that line whole,
// so that the wrapped lines it shows are those of the whole text.
WindowRange windowAround(QStringView text, qsizetype around, const WindowLimits &limits, const LineWraps &wraps = {});

// Where the platform's controls move the caret from `from` by a word (Ctrl+Right forward,
// Ctrl+Left back), found in `text` as a field finds it in its whole text (an area, within a
// paragraph): the pieces around the caret are looked at, more of them until the move stops
// inside them.
qsizetype wordMove(const std::function<QString(qsizetype, qsizetype)> &slice, qsizetype length, qsizetype from,
                   bool forward);

class TextWindow {
public:
    explicit TextWindow(const WindowLimits &limits) : m_limits(limits) {}
    void setLimits(const WindowLimits &limits) { m_limits = limits; }
    // Where the control wraps its lines (windowAround).
    void setLineWraps(LineWraps wraps) { m_wraps = std::move(wraps); }
    // Whether an undone replacement comes back selected, as a one-line field gives it back; a
    // text area leaves the caret after it.
    void setUndoSelects(bool selects) { m_undoSelects = selects; }
    // Whether the text's line ends are kept apart where an edit brings a "\r" before a "\n" (a
    // text area's, whose document holds each as a line end of its own).
    void setKeepsLineEndsApart(bool apart) { m_linesApart = apart; }

    // A new text, with no undo: the window holds its start, which is returned.
    QString setWhole(const QString &text);
    QString whole(QStringView shown) const;
    qsizetype wholeLength(const WindowView &now) const { return m_before.size() + now.shown.size() + m_after.size(); }
    // Where the window starts in the whole text; whether any of the text is hidden.
    qsizetype offset() const { return m_before.size(); }
    bool isPartial() const { return !m_before.isEmpty() || !m_after.isEmpty(); }
    qsizetype hiddenLength() const { return m_before.size() + m_after.size(); }
    QStringView hiddenBefore() const { return m_before; }
    QStringView hiddenAfter() const { return m_after; }
    // How many bytes of UTF-8 the hidden text makes.
    qsizetype hiddenUtf8Size() const;
    // The character that follows the window, if any.
    QChar hiddenAfterStart() const { return m_after.isEmpty() ? QChar() : m_after.front(); }

    // The selection in whole positions; a far anchor lies outside the window.
    qsizetype anchorOf(const WindowView &now) const;
    qsizetype caretOf(const WindowView &now) const { return offset() + now.caret; }
    bool hasFarAnchor(const WindowView &now) const;
    // The control's selection ended (a click, a move): no anchor lies outside the window.
    void dropFarAnchor() { m_farAnchor.reset(); }
    QString selectedText(const WindowView &now) const;
    // The whole text's characters [from, to), copied from the pieces without joining them.
    QString slice(const WindowView &now, qsizetype from, qsizetype to) const;

    // The view cut again around the caret when it is near an edge beyond which text is hidden.
    std::optional<WindowView> keepClear(const WindowView &now);
    // The caret moved to the whole position `to`, the anchor with it unless `extend`.
    WindowView moveTo(const WindowView &now, qsizetype to, bool extend);
    // The selection from `anchor` to `caret`, whole positions.
    WindowView select(const WindowView &now, qsizetype anchor, qsizetype caret);
    // The selection replaced by `text`, one undo step; the caret follows the text. Text that is
    // `typed` starts a step that what is typed right after it joins, as the platform's controls
    // undo typing over a selection at once.
    WindowView replaceSelection(const WindowView &now, const QString &text, bool typed = false);
    // What the control's own undo steps lead back to, the last step's first: read when a cut
    // takes the control's history, which must be left as it was. Without it, all that the
    // control edited since the last cut is taken as one step.
    void readOwnSteps(std::function<OwnSteps()> read) { m_readOwnSteps = std::move(read); }
    // Whether the last cut took the control's history: it must then be cleared, also where the
    // new window holds the same text.
    bool tookOwnSteps() { return std::exchange(m_tookOwnSteps, false); }
    // Whether the control's edits since the last cut may only continue typing that replaced a
    // selection or went on over the cut, or erasing that went on over it: an undo then takes
    // them back together with it. Where the control's steps are read, whether such a run may
    // have gone on at all.
    bool continuesRun(const WindowView &now) const;
    // A key reached the control; true when the one before it typed, with nothing between that
    // would end a run of typing (a move, a command).
    bool noteKey(bool types) { return std::exchange(m_lastKeyTyped, types); }
    // The window was cut again between two typed keys: the typing that goes on in the control
    // joins the step that the cut took, as the platform's controls undo a run of typing at once.
    void goOnTyping(const WindowView &now);
    // The same for a run of Backspace or of Delete, in a control whose steps are read: the
    // platform's controls undo such a run at once too.
    enum class Erasing { None, Back, Forward };
    Erasing noteErasing(Erasing kind) { return std::exchange(m_lastKeyErased, kind); }
    void goOnErasing(const WindowView &now, Erasing kind);
    // Whether replacing the selection by so many characters keeps the window within its limit.
    bool fits(const WindowView &now, qsizetype inserted) const;

    // The undo of what the control's own history no longer holds. undo() and redo() take the
    // control's edits since the last cut as a step of their own first.
    bool canUndo(const WindowView &now) const { return !m_undo.empty() || now.shown != m_cutShown; }
    bool canRedo() const { return !m_redo.empty(); }
    // Whether the last edit was taken here and inserted text: the control has edited nothing since.
    bool lastStepInserted(const WindowView &now) const
    {
        return now.shown == m_cutShown && !m_undo.empty() && !m_undo.back().inserted.isEmpty();
    }
    WindowView undo(const WindowView &now);
    WindowView redo(const WindowView &now);
    // The user edited inside the control: what was undone here can no longer be redone.
    void editedInControl() { m_redo.clear(); }
    // More of the text, read later, follows what the window has.
    void appendHidden(QStringView text) { m_after.append(text); }

private:
    struct Step {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        qsizetype anchorBefore = 0;
        qsizetype caretBefore = 0;
        qsizetype anchorAfter = 0;
        qsizetype caretAfter = 0;
    };

    bool nearHiddenEdge(const WindowView &now, qsizetype caret) const;
    // Takes the control's edits since the last cut as undo steps.
    void takeEdits(const WindowView &now);
    // One step from `from` to `to`, what the control's undo and redo leave selected with it; or
    // joined to the typing or erasing before it, where it only goes on with that.
    void takeStep(const WindowView &from, const WindowView &to, bool mayJoin);
    bool continuesTyping(QStringView from, QStringView to) const;
    bool continuesErasing(QStringView from, QStringView to) const;
    WindowView cut(QString whole, qsizetype anchor, qsizetype caret);
    WindowView apply(const WindowView &now, const Step &step, bool forward);

    WindowLimits m_limits;
    LineWraps m_wraps;
    QString m_before;
    QString m_after;
    QString m_cutShown;          // what the last cut gave the control
    std::optional<qsizetype> m_farAnchor; // whole position, outside the window
    bool m_typing = false;
    bool m_lastKeyTyped = false;
    Erasing m_erasing = Erasing::None;
    Erasing m_lastKeyErased = Erasing::None;
    bool m_undoSelects = true;       // the last cut followed text typed over a selection
    bool m_linesApart = false;
    bool m_tookOwnSteps = false;
    std::function<OwnSteps()> m_readOwnSteps;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};

} // namespace ostrelle
