#pragma once
// The kinds of control that the main window's design places at absolute positions: picture
// canvases, text fields and a text area whose key, focus and text events go to the window's
// handlers, labels, lines, and the canvas that carries them all.
//
// Events are plain callbacks, set by the design. A key-down callback returns true when it
// consumed the key; it runs before Qt's own handling, Tab included, so that a handler can take
// Tab away from the focus chain.
#include "widgets/locked_edges.h"
#include "widgets/text_part.h"
#include "widgets/text_start.h"
#include "widgets/windowed_text.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace ostrelle {

class DesignLabel;

// A member of a control array carries its index; single controls keep -1.
class Indexed {
public:
    qint64 Index = -1;
};

using KeyDownHandler = std::function<bool(const QString &key)>;
using KeyHandler = std::function<void(const QString &key)>;
using MouseDownHandler = std::function<bool(int x, int y)>;
using MouseHandler = std::function<void(int x, int y)>;
using Notification = std::function<void()>;

// A transparent area that shows a backdrop picture at its top left corner, unscaled.
class PictureCanvas : public QWidget, public Indexed {
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget *parent);

    void setBackdrop(const QPixmap &picture);
    QPixmap backdrop() const { return m_backdrop; }

    // A canvas that acts as a button reads as one to assistive tools, under its accessible
    // name, and their press action presses it at its middle.
    void setActsAsButton(bool button) { m_button = button; }
    bool actsAsButton() const { return m_button; }
    void press();
    // A canvas that is dragged to move something, a separator's handle, reads as a grip; any
    // other canvas that is no button as a picture.
    void setActsAsGrip(bool grip) { m_grip = grip; }
    bool actsAsGrip() const { return m_grip; }

    // A press that MouseDown does not consume goes on to the canvas underneath.
    MouseDownHandler MouseDown;
    Notification MouseEnter;
    Notification MouseExit;
    KeyDownHandler KeyDown;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_backdrop;
    bool m_button = false;
    bool m_grip = false;
};

// A one-line text field: plain text, no length limit, no input mask.
//
// A long text (text_start.h) rests while the field does not have the focus and shows the text
// from its start: Qt's own field then holds it with no echo, so that nothing lays it out, and a
// copy of the field that holds only the start lies on top of it and draws it. Focus, keys, the
// mouse, a drop or a selection lay the text out again at once, any other state that the copy
// cannot draw (the cursor away from the start, a right-to-left text) before the next paint.
// While an assistive tool listens nothing rests: a tool reads the text through Qt's own field.
//
// An outsized text (text_part.h) is held in part: Qt's own field holds a window of it, at first
// its start, which is what shows and what the user edits, and the rest is kept aside unchanged
// (text_window.h). Every editing command acts on the whole text, and a paste or a drop of any
// size goes into it without passing whole through Qt's field. A note at the field's right end
// says how much more there is; its tooltip says the rest.
//
// The text and the echo mode have functions of their own, wholeText() and textEcho(): Qt's own
// field may hold only a window of the text (QLineEdit::text() gives that window), its setText
// lays a long text out on its way in, and QLineEdit::echoMode() reads NoEcho while the text
// rests. The field's own text(), setText(), echoMode() and setEchoMode() are deleted, so that no
// caller that holds the field as what it is reaches Qt's by mistake.
class DesignTextField : public QLineEdit, public Indexed, public platform::EditableText, private WindowedText {
    Q_OBJECT

public:
    explicit DesignTextField(QWidget *parent);

    // The next release of `key` is no key-up of this field unless the key is pressed here first:
    // it was pressed elsewhere, and its press moved the focus here.
    void skipReleaseOf(int key);

    void setWholeText(const QString &text);
    QString wholeText() const { return m_window.isPartial() ? m_window.whole(QLineEdit::text()) : QLineEdit::text(); }
    void setTextEcho(EchoMode mode);
    EchoMode textEcho() const;
    QString text() const = delete;
    void setText(const QString &) = delete;
    EchoMode echoMode() const = delete;
    void setEchoMode(EchoMode) = delete;

    // True while the text rests: no layout of it exists, a copy of its start draws the field.
    bool isResting() const { return m_resting; }

    // True while the field holds only the start of an outsized text; the note that says so.
    bool isHeldInPart() const { return m_window.isPartial(); }
    QString partNote() const;
    // The window of an outsized text that Qt's own field holds: where it starts in the text.
    qsizetype partStart() const { return m_window.offset(); }
    // The selection (or the caret) in the whole text.
    TextSelection textSelection() const;
    // The cursor at the text's first character, with the window there.
    void moveToTextStart();
    // Other limits than those of text_part.h, for the texts given from now on.
    void setPartLimits(const WindowLimits &limits) { m_window.setLimits(limits); }

    // An assistive tool has started: the text is laid out again and the copy of its start goes.
    void assistiveToolStarted();

    bool canEdit(platform::EditCommand command) const override;

    KeyDownHandler KeyDown;
    KeyHandler KeyUp;
    Notification GotFocus;
    Notification TextChange;

protected:
    bool event(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // --- Outsized texts (design_text_part.cpp) ---
    void holdPart(const QString &part);
    void showPartNote();
    void placePartNote();
    WindowView windowView() const override;
    void showWindow(const WindowView &view) override;
    bool ownUndoAvailable() const override { return isUndoAvailable(); }
    bool ownRedoAvailable() const override { return isRedoAvailable(); }
    bool isReadOnlyText() const override { return isReadOnly(); }
    bool handsTextOut() const override { return textEcho() == Normal; }
    QString asInserted(const QString &text) const override { return text; }
    QString asCopied(const QString &text) const override { return text; }
    bool isOneLine() const override { return true; }
    void runOwn(WindowCommand command) override;
    std::optional<QString> ownSelectedText() const override { return selectedText(); }
    OwnSteps ownUndoSteps();
    void dropSelectionBeforeStart();

    // --- Long texts (design_text_field_rest.cpp) ---
    bool mayRest() const;
    bool startShowsAlone() const;
    void rest();
    void wake();
    bool showStart();
    void settleLater();
    void settle();
    void resetScroll();

    int m_skippedRelease = 0;
    EchoMode m_echoMode = Normal; // while resting: the mode Qt's own field gets back
    bool m_resting = false;
    bool m_settling = false;     // a settle() is posted
    bool m_ownPaint = false;     // QLineEdit paints itself, whatever the state
    bool m_mayBeScrolled = false; // Qt's own paint last ran with the cursor away from the start
    mutable std::optional<TextDrawing> m_drawing; // of the present text and font
    QLineEdit *m_startView = nullptr;             // made at the first rest
    TextWindow m_window{{kFieldPartLength, 0}};    // of an outsized text: what Qt's field does not hold
    bool m_showingWindow = false;                 // the text and selection come from m_window
    DesignLabel *m_partNote = nullptr;            // made for the first outsized text
    QString m_toolTipBefore;                      // the field's own tooltip, back after the note
};

// A multi-line plain-text area that wraps at its width, scrolls vertically only and shows its
// selection only while it has the focus.
//
// An outsized text is held in part as a field holds it: the area holds a window of it, every
// editing command acts on the whole text, and a paste or a drop of any size goes into it without
// passing whole through the area.
class DesignTextArea : public QPlainTextEdit, public platform::EditableText, private WindowedText {
    Q_OBJECT

public:
    explicit DesignTextArea(QWidget *parent);

    // Shows `text` and keeps it as given: line ends, non-breaking spaces and the two Unicode
    // separators come back unchanged from wholeText() for as long as the content stays as it was.
    // The area's plain text (toPlainText) is what it shows, of an outsized text a window only.
    void setWholeText(const QString &text);
    // The text given last while the content is still what it made of it (an edit undone
    // included); otherwise that text with the user's edit in it: what the user did not touch
    // stays as given, line ends included, and each line break typed or pasted is the line end the text
    // uses most (area_text.h). The area's plain text (toPlainText) is what it shows, not what it
    // was given.
    QString wholeText() const;
    // wholeText() in three pieces, with no copy of what the window hides: the hidden text before the
    // window, the window as text() gives it, and the hidden text after it. The views hold while
    // the area is unchanged.
    struct TextPieces {
        QStringView before;
        QString shown;
        QStringView after;
    };
    TextPieces textPieces() const;
    // True when the content differs from what the last given text made.
    bool isEdited() const;

    // Shows the start of a text whose rest, about `restBytes` bytes, was never read: the area
    // holds the start as it holds an outsized text, wholeText() gives the start as edited and the
    // note says that more follows. The rest is its owner's to append, unless a command reaches
    // it (the end, all of the text): the area then asks ReadRest for it and holds the whole.
    void setTextStart(const QString &start, qint64 restBytes);
    // True while the area holds such a start (until the next setText or a read of the rest).
    bool isStartOnly() const { return m_unreadBytes > 0; }
    // The text that follows a start given by setTextStart, or nothing when it cannot be read
    // (the owner says why); the command that needed it is then not carried out.
    std::function<std::optional<QString>()> ReadRest;

    // An outsized text is held in part (text_part.h): the area shows a window of it, at first its
    // start, and the rest is kept aside unchanged around it in wholeText(). A note under the text says
    // so.
    bool isHeldInPart() const { return m_window.isPartial() || isStartOnly(); }
    // What is held and what is kept aside, said in full (the note's tooltip); the note itself
    // says it short.
    QString partNote() const;
    qsizetype partStart() const { return m_window.offset(); }
    void setPartLimits(const WindowLimits &limits) { m_window.setLimits(limits); }
    // The selection (or the caret) in the whole text as wholeText() gives it.
    TextSelection textSelection() const;

    bool canEdit(platform::EditCommand command) const override;
    // The room the note takes under the text at the area's present width; 0 without a note.
    int partNoteHeight() const;

    KeyHandler KeyUp;
    Notification GotFocus;
    Notification TextChange;

    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void placePartNote();
    QRect partNoteRoom() const;
    void showPartNote();
    void writePartNote(qsizetype held);
    void holdShown(const QString &shown);
    void restartView();
    // Keeps the stored window in step with a change of the document (contentsChange).
    void trackChange(int position, int removed, int added);
    // Reads the rest of a start when `event` (or a paste, without one) reaches past what is held.
    bool holdsWhatIsReached(const QKeyEvent *event);
    WindowView windowView() const override;
    void showWindow(const WindowView &view) override;
    void showWindowAround(const WindowView &view) override;
    bool ownUndoAvailable() const override { return document()->isUndoAvailable(); }
    bool ownRedoAvailable() const override { return document()->isRedoAvailable(); }
    bool isReadOnlyText() const override { return isReadOnly(); }
    bool handsTextOut() const override { return true; }
    QString asInserted(const QString &text) const override;
    QString asCopied(const QString &text) const override;
    bool isOneLine() const override { return false; }
    void runOwn(WindowCommand command) override;
    // Where the area wraps a line of its text at its present width (LineWraps).
    std::vector<qsizetype> wrapStarts(QStringView line) const;
    // Gives `cursor`, in a new window, the column Up and Down go back to: `column` in whole
    // pixels, or to the part of a pixel where it was set at `at` in the new document, where
    // the window holds that place (-1 where not; design_text_area_column.cpp).
    void keepColumn(QTextCursor &cursor, int column, int at);
    // A page key on a window of the text, moved as Qt moves it, from the line Qt keeps from one
    // page key to the next (design_text_area_pages.cpp). False for any other key.
    bool pageKey(const QKeyEvent &event);
    // The caret's top as the area's own control places it.
    qreal caretTop(const QTextCursor &cursor) const;
    int viewTop() const;
    void selectingAll() override { m_selectingAll = true; }
    void movingCaret() override { m_movingCaret = true; }

    QTextCursor m_hiddenSelection;
    DesignLabel *m_partNote = nullptr;
    // The whole text around the window the area holds.
    TextWindow m_window{{kAreaPartLength, kAreaPartLineLength}};
    QString m_givenShown;    // the window as the area was given it
    qsizetype m_heldOffset = 0; // where the window the document holds starts in the text
    QString m_given;         // the text as given (shared with the giver's), rest read later included
    qint64 m_unreadBytes = 0;  // of a text given by its start: about how much was not read
    QString m_givenContent;  // the raw document content that m_givenShown made
    QString m_stored;        // the window as wholeText() gives it: as given, with the user's changes in it
    // Text the user removed from the window, newest last: an undo or redo that brings it back
    // at the same place (in the document's positions) brings it back as it was stored.
    struct Removed {
        qsizetype at = 0;
        QString shown;
        QString stored;
    };
    std::vector<Removed> m_removed;
    int m_undoSteps = 0;
    int m_redoSteps = 0;
    // The line end the given text uses most: what a typed or pasted line break becomes.
    QString m_lineEnd = QStringLiteral("\n");
    bool m_giving = false;   // m_givenShown is being placed; its change events see it as given
    bool m_keepingColumn = false; // the window is cut anew around a selection that stays
    int m_columnAt = -1;     // where in the document the column Up and Down go back to was set
    bool m_verticalKey = false; // a key that keeps that column is being handled
    // The caret's line in the view when the page keys began, kept until the caret moves
    // otherwise or an edit moves it, as Qt keeps it.
    std::optional<qreal> m_pageY;
    bool m_paging = false;       // a page key is being handled
    bool m_movingWindow = false; // the caret moves with a window being placed
    bool m_selectingAll = false; // the view being shown selects all of the text
    bool m_movingCaret = false;  // the view being shown moves the caret alone
    bool m_hidingSelection = false; // the selection goes with the focus, to come back with it
};

// A single-line label of plain text, not selectable.
class DesignLabel : public QLabel, public Indexed {
    Q_OBJECT

public:
    explicit DesignLabel(const QString &text, QWidget *parent);

    void setTextColour(const QColor &colour);
    QColor textColour() const;

    // A text wider than the label is drawn cut with "…" at its end; text() stays whole.
    void setElided(bool elided);
    // The text as it is drawn at the label's present width and font.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_elided = false;
    // The last cut, which only a new text, width or font makes again: cutting measures the
    // whole text.
    mutable QString m_cutFrom;
    mutable int m_cutWidth = -1;
    mutable QFont m_cutFont;
    mutable QString m_cut;
};

// A straight line between two points of the parent, drawn in its colour and thickness.
class DesignLine : public QWidget, public Indexed {
    Q_OBJECT

public:
    explicit DesignLine(QWidget *parent);

    void setEndPoints(const QPoint &from, const QPoint &to);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    QColor colour = QColor(0xCC, 0xCC, 0xCC);
    int thickness = 1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

// The content area of a window whose controls have absolute places: it moves the controls with
// locked edges when it is resized, paints the window's own background when that is switched on,
// and passes its paint, resize and the mouse presses no control consumed to the window.
class WindowCanvas : public QWidget {
    Q_OBJECT

public:
    WindowCanvas(QWidget *parent, const QSize &designSize);

    EdgeLocks &locks() { return m_locks; }

    // The window's own background colour, drawn only while switched on.
    void setOwnBackground(bool on, const QColor &colour);
    bool hasOwnBackground() const { return m_ownBackground; }
    QColor ownBackgroundColour() const { return m_backgroundColour; }

    Notification Paint;
    Notification Resized;
    // A press that it consumes makes the drags and the release that follow reach the canvas.
    MouseDownHandler MouseDown;
    MouseHandler MouseDrag;
    MouseHandler MouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    EdgeLocks m_locks;
    bool m_ownBackground = false;
    QColor m_backgroundColour = Qt::white;
};

// Font sizes of the design are pixel sizes: one design point is one pixel.
void setFontPixelSize(QWidget *control, int pixels);

// Whether an assistive tool listens now. The first control made starts to follow it, and gives
// picture canvases their accessible kind.
bool assistiveToolListening();
void followAssistiveTools();

// True for the keys that move a text cursor a line or a page up or down, back to the column it
// had: Up, Down and the page keys, with or without Shift.
bool keepsColumn(const QKeyEvent &event);

} // namespace ostrelle
