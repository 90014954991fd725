// How the text controls hold an outsized text in part (text_part.h).
#include "widgets/design_controls.h"

#include "platform_gui/contrast.h"
#include "widgets/area_text.h"
#include "widgets/text_part.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

#include <cmath>

namespace ostrelle {

namespace {

// A note in the grey of the control's placeholder text, darkened on a light background (lightened
// on a dark one) as far as it needs to read there: a desktop's placeholder grey, and a form's
// own background, can leave it too faint.
class PartNote : public DesignLabel {
public:
    explicit PartNote(QWidget *parent)
        : DesignLabel(QString(), parent)
    {
        setReadableColour();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        DesignLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            setReadableColour();
    }

private:
    void setReadableColour()
    {
        const QColor readable = readableOn(palette().color(QPalette::PlaceholderText), palette().color(QPalette::Base));
        // Set only when it differs: setting it is a change of the palette too.
        if (textColour() != readable)
            setTextColour(readable);
    }
};

DesignLabel *newPartNote(QWidget *parent)
{
    auto *note = new PartNote(parent);
    note->setElided(true);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::Base);
    // Drawn in its own colour: on a field's base, a widget's text role is otherwise the text's.
    note->setForegroundRole(QPalette::WindowText);
    return note;
}

} // namespace

// --- DesignTextField ---------------------------------------------------------------------------

QString DesignTextField::partNote() const
{
    return isHeldInPart() && m_partNote ? m_partNote->text() : QString();
}

void DesignTextField::showPartNote()
{
    if (!isHeldInPart()) {
        if (m_partNote && !m_partNote->isHidden()) {
            m_partNote->hide();
            setTextMargins({});
            setToolTip(m_toolTipBefore);
        }
        return;
    }
    if (!m_partNote) {
        m_partNote = newPartNote(this);
        m_partNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_partNote->isHidden())
        m_toolTipBefore = toolTip();
    const qsizetype held = QLineEdit::text().size();
    const qsizetype whole = held + m_window.hiddenLength();
    setToolTip(ostrelle::partNote(held, whole, m_window.offset()));
    placePartNote();
    m_partNote->raise();
    m_partNote->show();
}

// At the right end of the text's room: the longest form of the note that fits in half of it,
// or the bare count where that room allows it; the text keeps clear of the note.
void DesignTextField::placePartNote()
{
    if (!m_partNote || !isHeldInPart())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int gap = fontMetrics().horizontalAdvance(u' ');
    const qsizetype held = QLineEdit::text().size();
    const QStringList forms = partNoteShortForms(held, held + m_window.hiddenLength());
    QString note = forms.back();
    for (const QString &form : forms) {
        if (fontMetrics().horizontalAdvance(form) + gap <= room.width() / 2) {
            note = form;
            break;
        }
    }
    // The count whole, as long as a few characters of the text still show beside it.
    const int textRoom = 4 * fontMetrics().averageCharWidth();
    const int width = std::min(fontMetrics().horizontalAdvance(note) + gap, std::max(room.width() - textRoom, room.width() / 2));
    if (m_partNote->text() != note)
        m_partNote->setText(note);
    m_partNote->setGeometry(room.right() + 1 - width, room.top(), width, room.height());
    const QMargins margins(0, 0, width, 0);
    if (textMargins() != margins)
        setTextMargins(margins);
}

void DesignTextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placePartNote();
}

void DesignTextField::moveToTextStart()
{
    if (m_window.offset() > 0)
        showWindow(m_window.moveTo(windowView(), 0, false));
    else
        setCursorPosition(0);
}

WindowView DesignTextField::windowView() const
{
    WindowView view{QLineEdit::text(), cursorPosition(), cursorPosition()};
    if (hasSelectedText())
        view.anchor = selectionStart() == view.caret ? selectionEnd() : selectionStart();
    return view;
}

bool DesignTextField::canEdit(platform::EditCommand command) const
{
    return windowCommandAvailable(m_window, *this, windowCommandOf(command));
}

TextSelection DesignTextField::textSelection() const
{
    const WindowView now = windowView();
    return {m_window.anchorOf(now), m_window.caretOf(now)};
}

void DesignTextField::showWindow(const WindowView &view)
{
    const QScopedValueRollback showing(m_showingWindow, true);
    // A new text clears Qt's own history, which the window has taken.
    if (m_window.tookOwnSteps() || QLineEdit::text() != view.shown)
        holdPart(view.shown);
    if (view.anchor == view.caret)
        setCursorPosition(int(view.caret));
    else
        setSelection(int(view.anchor), int(view.caret - view.anchor));
}

// Qt's field keeps its steps to itself: they are read by undoing them one by one, then redone,
// and those it could redo by redoing them, then undone.
// Nobody hears of the texts in between. A masked field's undo clears it and tells nothing.
// Each undo and redo lays out all that the field holds anew, so only the newest few steps are
// read, fewer the more the field holds, none where it holds twice a window: the window moves
// while the user types, and must answer at once. What lies before them is taken as one step.
OwnSteps DesignTextField::ownUndoSteps()
{
    OwnSteps steps;
    if (textEcho() != Normal || !(isUndoAvailable() || isRedoAvailable()))
        return steps;
    constexpr qsizetype kLaidOutAtMost = 2 * kFieldPartLength;
    constexpr qsizetype kStepsAtMost = 64;
    const qsizetype most = std::min(kLaidOutAtMost / std::max<qsizetype>(QLineEdit::text().size(), 1), kStepsAtMost);
    const QSignalBlocker quiet(this);
    const QScopedValueRollback showing(m_showingWindow, true);
    // Qt's redo can leave a selection that begins before the text: read as the caret alone.
    const auto read = [this] {
        WindowView view = windowView();
        if (view.anchor < 0)
            view.anchor = view.caret;
        return view;
    };
    while (qsizetype(steps.undone.size()) < most && isUndoAvailable()) {
        undo();
        steps.undone.push_back(read());
    }
    for (std::size_t step = 0; step < steps.undone.size(); ++step)
        redo();
    while (qsizetype(steps.undone.size() + steps.redone.size()) < most && isRedoAvailable()) {
        redo();
        steps.redone.push_back(read());
    }
    for (std::size_t step = 0; step < steps.redone.size(); ++step)
        undo();
    return steps;
}

void DesignTextField::runOwn(WindowCommand command)
{
    switch (command) {
    case WindowCommand::SelectAll: selectAll(); break;
    case WindowCommand::Copy: copy(); break;
    case WindowCommand::Cut: cut(); break;
    case WindowCommand::Paste: paste(); break;
    case WindowCommand::Delete: del(); break;
    case WindowCommand::Undo: undo(); break;
    case WindowCommand::Redo:
        redo();
        dropSelectionBeforeStart();
        break;
    }
}

void DesignTextField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    answerMenuOnTheWhole(menu, m_window, *this);
    menu->popup(event->globalPos());
}

// A text dropped from elsewhere that the field cannot hold goes into the whole text at the drop.
void DesignTextField::dropEvent(QDropEvent *event)
{
    if (event->source() != this && !isReadOnly() && event->mimeData()->hasText()) {
        const WindowView now = windowView();
        const QString text = event->mimeData()->text();
        const qsizetype at = m_window.offset() + cursorPositionAt(event->position().toPoint());
        if (!m_window.fits({now.shown, now.caret, now.caret}, text.size())) {
            // The window moved to the drop may be smaller: the text goes in all the same.
            showWindow(m_window.moveTo(now, at, false));
            insertIntoWindow(m_window, *this, text, true);
            event->acceptProposedAction();
            setFocus(Qt::MouseFocusReason);
            return;
        }
    }
    QLineEdit::dropEvent(event);
}

void DesignTextField::inputMethodEvent(QInputMethodEvent *event)
{
    if (windowInput(m_window, *this, event)) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

// The middle button pastes the selection of the X11 desktop.
void DesignTextField::mouseReleaseEvent(QMouseEvent *event)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        const QString text = clipboard->text(QClipboard::Selection);
        const WindowView now = windowView();
        if (!m_window.fits({now.shown, now.caret, now.caret}, text.size())) {
            showWindow(m_window.moveTo(now, m_window.offset() + cursorPositionAt(event->position().toPoint()), false));
            insertIntoWindow(m_window, *this, text, true);
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

// --- DesignTextArea ----------------------------------------------------------------------------

QString DesignTextArea::partNote() const
{
    return isHeldInPart() ? m_partNote->toolTip() : QString();
}

void DesignTextArea::setWholeText(const QString &text)
{
    setTextStart(text, 0);
}

void DesignTextArea::setTextStart(const QString &text, qint64 restBytes)
{
    m_unreadBytes = std::max<qint64>(restBytes, 0);
    // Once, as given: the area's own windows and edits keep to it, and text() of a long text is
    // not scanned again.
    m_lineEnd = mainwindow::usualLineEnd(text);
    m_given = text;
    // A new text is a new document to Qt, which forgets the line its page keys kept and the
    // column its Up and Down go back to.
    m_pageY.reset();
    m_columnAt = -1;
    holdShown(m_window.setWhole(text));
    showPartNote();
}

// The area's document gets the window as given.
void DesignTextArea::holdShown(const QString &shown)
{
    m_givenShown = shown;
    m_stored = shown;
    m_removed.clear();
    m_heldOffset = m_window.offset();
    m_giving = true;
    setPlainText(shown);
    m_giving = false;
    m_givenContent = document()->toRawText();
    m_undoSteps = document()->availableUndoSteps();
    m_redoSteps = document()->availableRedoSteps();
}

void DesignTextArea::showPartNote()
{
    if (!isHeldInPart()) {
        if (m_partNote && !m_partNote->isHidden()) {
            m_partNote->hide();
            setViewportMargins({});
        }
        return;
    }
    if (!m_partNote) {
        // Wrapped to the area's width: the note says what editing the area does, so all of it
        // shows, in any width.
        m_partNote = newPartNote(this);
        m_partNote->setElided(false);
        m_partNote->setWordWrap(true);
        m_partNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Its lines start where the text's lines start, inside the document's margin.
        m_partNote->setContentsMargins(int(document()->documentMargin()), 2, 0, 2);
    }
    writePartNote(m_stored.size());
    m_partNote->show();
}

// The note counts what the area shows as it is now, in the longest form that takes at most
// the two lines kept for it; the tooltip says all.
void DesignTextArea::writePartNote(qsizetype held)
{
    // What the area holds of the start but does not show is part of the rest too.
    // Counted only for a start: the hidden text of a long one is tens of megabytes to scan.
    const qint64 restBytes = isStartOnly() ? m_unreadBytes + m_window.hiddenUtf8Size() : 0;
    const QString tip = isStartOnly() ? partNoteOfStart(held, restBytes, m_window.offset())
                                      : ostrelle::partNote(held, held + m_window.hiddenLength(), m_window.offset());
    const QStringList forms = isStartOnly() ? partNoteFormsOfStart(held, restBytes, m_window.offset())
                                            : partNoteForms(held, held + m_window.hiddenLength(), m_window.offset());
    // Measured as the note lays its text out.
    const QRect room = partNoteRoom();
    const QString before = m_partNote->text();
    for (const QString &form : forms) {
        if (m_partNote->text() != form)
            m_partNote->setText(form);
        if (m_partNote->heightForWidth(room.width()) <= room.height())
            break;
    }
    m_partNote->setToolTip(tip);
    if (m_partNote->text() != before)
        placePartNote();
}

QString DesignTextArea::wholeText() const
{
    return m_window.isPartial() ? m_window.whole(m_stored) : m_stored;
}

DesignTextArea::TextPieces DesignTextArea::textPieces() const
{
    return {m_window.hiddenBefore(), m_stored, m_window.hiddenAfter()};
}

namespace {

// The document holds a "\r\n" of a given text as one line break: its positions count it once.
qsizetype documentPosition(QStringView shown, qsizetype at)
{
    qsizetype position = at;
    for (qsizetype i = 1; i < at; ++i) {
        if (shown[i - 1] == u'\r' && shown[i] == u'\n')
            --position;
    }
    return position;
}

qsizetype shownPosition(QStringView shown, qsizetype position)
{
    qsizetype at = 0;
    for (; position > 0 && at < shown.size(); --position)
        at += (shown[at] == u'\r' && at + 1 < shown.size() && shown[at + 1] == u'\n') ? 2 : 1;
    return at;
}

} // namespace

WindowView DesignTextArea::windowView() const
{
    const QTextCursor cursor = textCursor();
    WindowView view{m_stored, cursor.anchor(), cursor.position()};
    if (view.shown.contains(u'\r')) {
        view.anchor = shownPosition(view.shown, view.anchor);
        view.caret = shownPosition(view.shown, view.caret);
    }
    return view;
}

bool DesignTextArea::canEdit(platform::EditCommand command) const
{
    return windowCommandAvailable(m_window, *this, windowCommandOf(command));
}

TextSelection DesignTextArea::textSelection() const
{
    const WindowView now = windowView();
    return {m_window.anchorOf(now), m_window.caretOf(now)};
}

void DesignTextArea::showWindow(const WindowView &view)
{
    // A new window keeps the view where it was: the line at the top stays at the top where the
    // window holds it, as a plain area's view stays, so that the page keys go on from there.
    const QString before = m_stored;
    const bool newWindow = before != view.shown;
    // The model has cut its window already: the document still holds the one it held.
    const qsizetype top = m_heldOffset + shownPosition(before, viewTop());
    // A selection that stays where it was in the text (the window only cut anew around it, for
    // the key that follows) keeps the column Up and Down go back to; a jump or a command sets
    // it anew, also where the caret stays, as a plain area's does.
    const bool caretMoves = m_heldOffset + shownPosition(before, textCursor().position()) != m_window.offset() + view.caret;
    const bool caretStays = m_keepingColumn && !caretMoves
                            && m_heldOffset + shownPosition(before, textCursor().anchor()) == m_window.offset() + view.anchor;
    const int column = textCursor().verticalMovementX();
    const qsizetype columnFrom = caretStays && m_columnAt >= 0 ? m_heldOffset + shownPosition(before, m_columnAt) : -1;
    // The caret's moves while the window is placed are the window's, not the user's.
    m_movingWindow = true;
    if (newWindow) {
        holdShown(view.shown);
        showPartNote();
        restartView();
    }
    const bool lineEnds = view.shown.contains(u'\r');
    QTextCursor cursor(document());
    cursor.setPosition(int(lineEnds ? documentPosition(view.shown, view.anchor) : view.anchor));
    cursor.setPosition(int(lineEnds ? documentPosition(view.shown, view.caret) : view.caret), QTextCursor::KeepAnchor);
    if (caretStays) {
        const qsizetype columnInWindow = columnFrom - m_window.offset();
        const bool held = columnFrom >= 0 && columnInWindow >= 0 && columnInWindow <= view.shown.size();
        keepColumn(cursor, column,
                   !held ? -1 : int(lineEnds ? documentPosition(view.shown, columnInWindow) : columnInWindow));
    }
    const int columnAt = caretStays ? m_columnAt : cursor.position();
    setTextCursor(cursor);
    m_columnAt = columnAt;
    m_movingWindow = false;
    // To Qt's own control an edit moves the caret, and so does a move to another place; a
    // window cut anew around the caret does not, nor does a Select All.
    const bool followsCaret = !m_keepingColumn && !m_selectingAll;
    if (followsCaret && (caretMoves || !m_movingCaret))
        m_pageY.reset();
    m_selectingAll = false;
    m_movingCaret = false;
    if (!newWindow) {
        if (followsCaret)
            ensureCursorVisible();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    const qsizetype topInWindow = top - m_window.offset();
    if (topInWindow >= 0 && topInWindow <= view.shown.size()) {
        const int at = int(lineEnds ? documentPosition(view.shown, topInWindow) : topInWindow);
        const QTextBlock block = document()->findBlock(at);
        const QTextLayout *layout = block.layout();
        const int line = layout && layout->lineCount() > 0 ? layout->lineForTextPosition(at - block.position()).lineNumber() : 0;
        bar->setValue(block.firstLineNumber() + std::max(line, 0));
        // From there the view follows a caret that a move or an edit took out of it, as a plain
        // area's view follows its caret.
        if (followsCaret)
            ensureCursorVisible();
        return;
    }
    // The line the view showed is gone with the old window: the view moves as little as brings
    // the caret into it from where it was, as a plain area's view follows a caret that left it.
    bar->setValue(m_window.offset() + view.caret > top ? bar->minimum() : bar->maximum());
    ensureCursorVisible();
}

// Where the line at the top of the view starts: the line Qt's view starts with, in the block
// it starts with, as a place in the document.
int DesignTextArea::viewTop() const
{
    const QTextBlock block = firstVisibleBlock();
    const QTextLayout *layout = block.layout();
    const int line = verticalScrollBar()->value() - block.firstLineNumber();
    if (!layout || line <= 0 || line >= layout->lineCount())
        return block.position();
    return block.position() + layout->lineAt(line).textStart();
}

void DesignTextArea::showWindowAround(const WindowView &view)
{
    const QScopedValueRollback keeping(m_keepingColumn, true);
    showWindow(view);
}

// The view of a new document starts at its top, on a whole pixel as a plain area's view starts.
// The view scrolls by whole pixels and keeps the part of a pixel it started with, also over a new
// document: left over from the window before, it would put the lines a part of a pixel off
// where a plain area has them, and the page keys, which measure the view, one line off.
void DesignTextArea::restartView()
{
    QScrollBar *bar = verticalScrollBar();
    // While the viewport does not paint, a move of the view keeps no part of a pixel.
    viewport()->setUpdatesEnabled(false);
    bar->setValue(1);
    bar->setValue(0);
    viewport()->setUpdatesEnabled(true);
}

void DesignTextArea::runOwn(WindowCommand command)
{
    switch (command) {
    case WindowCommand::SelectAll: selectAll(); break;
    case WindowCommand::Copy: copy(); break;
    case WindowCommand::Cut: cut(); break;
    case WindowCommand::Paste: paste(); break;
    case WindowCommand::Delete: {
        // As the area's own cut removes the selection: with its cursor, shown.
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        setTextCursor(cursor);
        ensureCursorVisible();
        break;
    }
    case WindowCommand::Undo: undo(); break;
    case WindowCommand::Redo: redo(); break;
    }
}

// Laid out as the area's document lays out a block (QPlainTextDocumentLayout): in the document's
// font and text option, to the width its layout gives each line.
std::vector<qsizetype> DesignTextArea::wrapStarts(QStringView line) const
{
    if (lineWrapMode() == QPlainTextEdit::NoWrap)
        return {};
    const QTextBlock first = document()->firstBlock();
    document()->documentLayout()->blockBoundingRect(first);
    const QTextLayout *laidOut = first.layout();
    if (!laidOut || laidOut->lineCount() == 0)
        return {};
    const qreal width = laidOut->lineAt(0).width();
    const QTextOption option = document()->defaultTextOption();
    QTextLayout layout(line.toString(), document()->defaultFont());
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<qsizetype> starts;
    for (QTextLine wrapped = layout.createLine(); wrapped.isValid(); wrapped = layout.createLine()) {
        wrapped.setLeadingIncluded(true);
        wrapped.setLineWidth(width);
        if (wrapped.textStart() > 0)
            starts.push_back(wrapped.textStart());
    }
    layout.endLayout();
    return starts;
}

// A command that reaches past the start of a text whose rest was not read needs that rest.
bool DesignTextArea::holdsWhatIsReached(const QKeyEvent *event)
{
    if (!isStartOnly())
        return true;
    const WindowView now = windowView();
    const bool nearHeldEnd = m_window.offset() + now.shown.size() == m_window.wholeLength(now)
                             && now.shown.size() - now.caret <= now.shown.size() / 4;
    const bool reaches = event
                         && (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::MoveToEndOfDocument)
                             || event->matches(QKeySequence::SelectEndOfDocument));
    if (!reaches && !nearHeldEnd)
        return true;
    const std::optional<QString> rest = ReadRest ? ReadRest() : std::nullopt;
    if (!rest)
        return false;
    m_window.appendHidden(*rest);
    m_given.append(*rest);
    m_unreadBytes = 0;
    showPartNote();
    return true;
}

void DesignTextArea::keyPressEvent(QKeyEvent *event)
{
    const bool vertical = keepsColumn(*event);
    // A column not yet set is set where the caret stands when the key moves it.
    if (vertical && textCursor().verticalMovementX() < 0)
        m_columnAt = textCursor().position();
    const QScopedValueRollback verticalKey(m_verticalKey, vertical);
    if (!holdsWhatIsReached(event) || windowKey(m_window, *this, event) || pageKey(*event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DesignTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    if (windowInput(m_window, *this, event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void DesignTextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    answerMenuOnTheWhole(menu, m_window, *this);
    menu->popup(event->globalPos());
}

// A paste or a drop: the cursor stands where the text goes.
void DesignTextArea::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText() && !isReadOnly()) {
        if (!holdsWhatIsReached(nullptr) || insertIntoWindow(m_window, *this, source->text()))
            return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

QMimeData *DesignTextArea::createMimeDataFromSelection() const
{
    const WindowView now = windowView();
    if (!m_window.hasFarAnchor(now))
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *selected = new QMimeData;
    selected->setText(m_window.selectedText(now));
    return selected;
}

// The room under the text, beside the scroll bar, two lines high: the text keeps the same
// room whatever the note's numbers come to.
QRect DesignTextArea::partNoteRoom() const
{
    const QRect inside = contentsRect();
    const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QMargins margins = m_partNote ? m_partNote->contentsMargins() : QMargins();
    // Two lines as the note lays them out.
    QTextDocument lines;
    lines.setDocumentMargin(0);
    lines.setDefaultFont(m_partNote ? m_partNote->font() : font());
    lines.setPlainText(QStringLiteral("0\n0"));
    const int height = int(std::ceil(lines.size().height())) + margins.top() + margins.bottom();
    return {inside.left(), inside.bottom() + 1 - height, std::max(inside.width() - bar, 0), height};
}

void DesignTextArea::placePartNote()
{
    if (!m_partNote || !isHeldInPart())
        return;
    const QRect room = partNoteRoom();
    if (m_partNote->geometry() != room)
        m_partNote->setGeometry(room);
    if (viewportMargins().bottom() != room.height())
        setViewportMargins(0, 0, 0, room.height());
}

int DesignTextArea::partNoteHeight() const
{
    return isHeldInPart() ? viewportMargins().bottom() : 0;
}

void DesignTextArea::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // Another width can take another form of the note.
    if (m_partNote && isHeldInPart())
        writePartNote(m_stored.size());
    placePartNote();
}

} // namespace ostrelle
