// How the text controls hold an outsized text in part (text_part.h).
#include "widgets/design_controls.h"

#include "widgets/area_text.h"
#include "widgets/text_part.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ostrelle {

namespace {

DesignLabel *newPartNote(QWidget *parent)
{
    auto *note = new DesignLabel(QString(), parent);
    note->setElided(true);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setForegroundRole(QPalette::PlaceholderText);
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::Base);
    return note;
}

} // namespace

// --- DesignTextField ---------------------------------------------------------------------------

QString DesignTextField::partNote() const
{
    const qsizetype held = QLineEdit::text().size();
    return isHeldInPart() ? partNoteShort(held, held + m_window.hiddenLength()) : QString();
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
    m_partNote->setText(partNoteShort(held, whole));
    setToolTip(ostrelle::partNote(held, whole, m_window.offset()));
    placePartNote();
    m_partNote->raise();
    m_partNote->show();
}

// At the right end of the text's room, at most half of it; the text keeps clear of it.
void DesignTextField::placePartNote()
{
    if (!m_partNote || !isHeldInPart())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int gap = fontMetrics().horizontalAdvance(u' ');
    const int width = std::min(fontMetrics().horizontalAdvance(m_partNote->text()) + gap, room.width() / 2);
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

TextSelection DesignTextField::textSelection() const
{
    const WindowView now = windowView();
    return {m_window.anchorOf(now), m_window.caretOf(now)};
}

void DesignTextField::showWindow(const WindowView &view)
{
    const QScopedValueRollback showing(m_showingWindow, true);
    if (QLineEdit::text() != view.shown)
        holdPart(view.shown);
    if (view.anchor == view.caret)
        setCursorPosition(int(view.caret));
    else
        setSelection(int(view.anchor), int(view.caret - view.anchor));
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
    case WindowCommand::Redo: redo(); break;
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
    return isHeldInPart() ? m_partNote->text() : QString();
}

void DesignTextArea::setText(const QString &text)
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
    holdShown(m_window.setWhole(text));
    showPartNote();
}

// The area's document gets the window as given.
void DesignTextArea::holdShown(const QString &shown)
{
    m_givenShown = shown;
    m_giving = true;
    setPlainText(shown);
    m_giving = false;
    m_givenContent = document()->toRawText();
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
        m_partNote->setContentsMargins(0, 2, 0, 2);
    }
    writePartNote(m_givenShown.size());
    m_partNote->show();
}

// The note counts what the area shows as it is now.
void DesignTextArea::writePartNote(qsizetype held)
{
    // What the area holds of the start but does not show is part of the rest too.
    const QString note = isStartOnly() ? partNoteOfStart(held, m_unreadBytes + m_window.hiddenUtf8Size(), m_window.offset())
                                       : ostrelle::partNote(held, held + m_window.hiddenLength(), m_window.offset());
    if (note == m_partNote->text())
        return;
    m_partNote->setText(note);
    m_partNote->setToolTip(note);
    placePartNote();
}

// Each line break the text's usual line end.
QString DesignTextArea::outOfArea(const QString &rawContent) const
{
    QString text = mainwindow::typedAreaText(rawContent);
    if (m_lineEnd != u"\n")
        text.replace(u'\n', m_lineEnd);
    return text;
}

// What the user did not touch stays as given; only the changed stretch leaves the area anew.
QString DesignTextArea::shownText() const
{
    if (m_giving)
        return m_givenShown;
    const QString content = document()->toRawText();
    if (content == m_givenContent)
        return m_givenShown;
    return mainwindow::editedAreaText(m_givenShown, m_givenContent, content, m_lineEnd, m_window.hiddenAfterStart());
}

QString DesignTextArea::text() const
{
    return m_window.isPartial() ? m_window.whole(shownText()) : shownText();
}

DesignTextArea::TextPieces DesignTextArea::textPieces() const
{
    return {m_window.hiddenBefore(), shownText(), m_window.hiddenAfter()};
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
    WindowView view{shownText(), cursor.anchor(), cursor.position()};
    if (view.shown.contains(u'\r')) {
        view.anchor = shownPosition(view.shown, view.anchor);
        view.caret = shownPosition(view.shown, view.caret);
    }
    return view;
}

TextSelection DesignTextArea::textSelection() const
{
    const WindowView now = windowView();
    return {m_window.anchorOf(now), m_window.caretOf(now)};
}

void DesignTextArea::showWindow(const WindowView &view)
{
    // A new window keeps the caret at its height in the area, so that the page keys go on
    // from where the user sees it.
    const int caretTop = cursorRect().top();
    const bool newWindow = shownText() != view.shown;
    if (newWindow) {
        holdShown(view.shown);
        showPartNote();
    }
    const bool lineEnds = view.shown.contains(u'\r');
    QTextCursor cursor(document());
    cursor.setPosition(int(lineEnds ? documentPosition(view.shown, view.anchor) : view.anchor));
    cursor.setPosition(int(lineEnds ? documentPosition(view.shown, view.caret) : view.caret), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    const int lineHeight = fontMetrics().lineSpacing();
    if (newWindow && lineHeight > 0) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() + (cursorRect().top() - caretTop) / lineHeight);
    }
}

// As the document takes a text in, every line break a new line, and as the area gives it out.
QString DesignTextArea::asInserted(const QString &text) const
{
    const auto changes = [](QChar character) {
        return character == u'\r' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator
               || character.unicode() == 0xFDD0 || character.unicode() == 0xFDD1;
    };
    // A text the area takes as it is comes with no copy: a paste can be a hundred megabytes.
    if (std::none_of(text.cbegin(), text.cend(), changes) && (m_lineEnd == u"\n" || !text.contains(u'\n')))
        return text;
    QString raw = text;
    raw.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &character : raw) {
        if (character == u'\n' || character == u'\r')
            character = QChar::ParagraphSeparator;
    }
    return outOfArea(raw);
}

void DesignTextArea::runOwn(WindowCommand command)
{
    switch (command) {
    case WindowCommand::SelectAll: selectAll(); break;
    case WindowCommand::Copy: copy(); break;
    case WindowCommand::Cut: cut(); break;
    case WindowCommand::Paste: paste(); break;
    case WindowCommand::Delete: textCursor().removeSelectedText(); break;
    case WindowCommand::Undo: undo(); break;
    case WindowCommand::Redo: redo(); break;
    }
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
    if (!holdsWhatIsReached(event) || windowKey(m_window, *this, event)) {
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

// Under the text, across the area's inside, as high as its lines at that width.
void DesignTextArea::placePartNote()
{
    if (!m_partNote || !isHeldInPart())
        return;
    const QRect inside = contentsRect();
    const int height = m_partNote->heightForWidth(inside.width());
    m_partNote->setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
    if (viewportMargins().bottom() != height)
        setViewportMargins(0, 0, 0, height);
}

int DesignTextArea::partNoteHeight() const
{
    return isHeldInPart() ? viewportMargins().bottom() : 0;
}

void DesignTextArea::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placePartNote();
}

} // namespace ostrelle
