#include "widgets/design_controls.h"

#include "platform_gui/error_boundary.h"
#include "widgets/key_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextDocument>

#include <cstdlib>
#include <limits>

namespace ostrelle {

namespace {

// A key-down callback that consumes the key ends its handling.
bool consumedByKeyDown(const KeyDownHandler &handler, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !handler)
        return false;
    const QString key = keyText(*static_cast<QKeyEvent *>(event));
    if (!platform::guarded([&] { return handler(key); }))
        return false;
    event->accept();
    return true;
}

void notify(const Notification &handler)
{
    if (handler)
        platform::guarded(handler);
}

void notifyKey(const KeyHandler &handler, const QKeyEvent &event)
{
    if (handler)
        platform::guarded([&] { handler(keyText(event)); });
}

} // namespace

// --- PictureCanvas -----------------------------------------------------------------------------

PictureCanvas::PictureCanvas(QWidget *parent)
    : QWidget(parent)
{
    followAssistiveTools();
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::press()
{
    if (MouseDown && isEnabled())
        platform::guarded([this] { return MouseDown(width() / 2, height() / 2); });
}

void PictureCanvas::setBackdrop(const QPixmap &picture)
{
    // Layout passes give thousands of row buttons the picture they show already.
    if (picture.cacheKey() == m_backdrop.cacheKey())
        return;
    m_backdrop = picture;
    update();
}

bool PictureCanvas::event(QEvent *event)
{
    if (consumedByKeyDown(KeyDown, event))
        return true;
    return QWidget::event(event);
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDown && platform::guarded([&] { return MouseDown(at.x(), at.y()); }))
        event->accept();
    else
        event->ignore();
}

void PictureCanvas::enterEvent(QEnterEvent *)
{
    notify(MouseEnter);
}

void PictureCanvas::leaveEvent(QEvent *)
{
    notify(MouseExit);
}

// --- DesignTextField ---------------------------------------------------------------------------

DesignTextField::DesignTextField(QWidget *parent)
    : QLineEdit(parent)
{
    followAssistiveTools();
    setMaxLength(std::numeric_limits<int>::max());
    m_window.readOwnSteps([this] { return ownUndoSteps(); });
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_drawing.reset();
        if (!m_showingWindow)
            m_window.editedInControl();
        settleLater();
        notify(TextChange);
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!m_showingWindow && !hasSelectedText())
            m_window.dropFarAnchor();
        settleLater();
    });
    // A selection is drawn and handed out by Qt's own field, which must have the text at once.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (!m_showingWindow && !hasSelectedText())
            m_window.dropFarAnchor();
        if (m_resting)
            wake();
    });
}

void DesignTextField::skipReleaseOf(int key)
{
    m_skippedRelease = key;
}

bool DesignTextField::event(QEvent *event)
{
    if (m_resting) {
        switch (event->type()) {
        // Qt's own field answers these from the laid-out text, and with no echo it would not
        // hand text out (copy, drag) and clear the text at an undo.
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: wake(); break;
        default: break;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_skippedRelease)
        m_skippedRelease = 0;
    if (consumedByKeyDown(KeyDown, event))
        return true;
    if (event->type() == QEvent::KeyPress && windowKey(m_window, *this, static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    const bool answered = QLineEdit::event(event);
    if (event->type() == QEvent::KeyPress)
        dropSelectionBeforeStart();
    return answered;
}

// Qt's redo of text typed over a selection can leave a selection that begins before the text:
// Qt would then delete the text's last character and copy its first. The caret stays where it
// is, with nothing selected.
void DesignTextField::dropSelectionBeforeStart()
{
    if (hasSelectedText() && selectionStart() < 0)
        setCursorPosition(cursorPosition());
}

void DesignTextField::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (m_skippedRelease != 0 && event->key() == m_skippedRelease && !event->isAutoRepeat()) {
        m_skippedRelease = 0;
        return;
    }
    notifyKey(KeyUp, *event);
}

void DesignTextField::focusInEvent(QFocusEvent *event)
{
    if (m_resting)
        wake();
    const bool selectedBefore = hasSelectedText();
    QLineEdit::focusInEvent(event);
    // A focus by the keyboard selects all of the text, not only of the part Qt's field holds.
    // A selection the field kept while a menu or another window had the focus stays as it was.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                            || reason == Qt::ShortcutFocusReason;
    const WindowView now = windowView();
    if (byKeyboard && !selectedBefore && isHeldInPart() && hasSelectedText()
        && std::abs(now.anchor - now.caret) == now.shown.size())
        showWindow(m_window.select(now, 0, m_window.wholeLength(now)));
    notify(GotFocus);
}

// --- DesignTextArea ----------------------------------------------------------------------------

DesignTextArea::DesignTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    m_window.setUndoSelects(false);
    m_window.setKeepsLineEndsApart(true);
    m_window.setLineWraps([this](QStringView line) { return wrapStarts(line); });
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (!m_giving)
            trackChange(position, removed, added);
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        m_hiddenSelection = QTextCursor();
        if (!m_giving)
            m_window.editedInControl();
        if (!m_giving && m_partNote && !m_partNote->isHidden())
            writePartNote(m_stored.size());
        notify(TextChange);
    });
    // Every move of the caret but Up, Down and the page keys sets the column they go back to.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_giving && !m_verticalKey)
            m_columnAt = textCursor().position();
        if (!m_giving && !m_paging && !m_movingWindow)
            m_pageY.reset();
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!m_giving && !m_hidingSelection && !textCursor().hasSelection())
            m_window.dropFarAnchor();
    });
}

// What the user did and undid, or typed and erased, leaves the text as given: not edited.
bool DesignTextArea::isEdited() const
{
    if (m_giving || !m_window.canUndo(windowView()))
        return false;
    const TextPieces pieces = textPieces();
    const QStringView given(m_given);
    if (pieces.before.size() + pieces.shown.size() + pieces.after.size() != given.size())
        return true;
    return given.first(pieces.before.size()) != pieces.before
           || given.sliced(pieces.before.size(), pieces.shown.size()) != pieces.shown
           || given.last(pieces.after.size()) != pieces.after;
}

void DesignTextArea::setBackgroundColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

QColor DesignTextArea::backgroundColour() const
{
    return palette().color(QPalette::Base);
}

void DesignTextArea::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    notifyKey(KeyUp, *event);
}

void DesignTextArea::focusInEvent(QFocusEvent *event)
{
    // The selection comes back with the focus, all of it where it reaches past the window,
    // unless the text changed meanwhile.
    if (m_hiddenSelection.hasSelection())
        setTextCursor(m_hiddenSelection);
    else if (!textCursor().hasSelection())
        m_window.dropFarAnchor();
    m_hiddenSelection = QTextCursor();
    QPlainTextEdit::focusInEvent(event);
    notify(GotFocus);
}

void DesignTextArea::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu (the area's or the window's) gives the focus back, and its commands act on the
    // selection: it stays.
    QTextCursor cursor = textCursor();
    if (event->reason() == Qt::PopupFocusReason || !cursor.hasSelection())
        return;
    m_hiddenSelection = cursor;
    cursor.clearSelection();
    const QScopedValueRollback hiding(m_hidingSelection, true);
    setTextCursor(cursor);
}

// --- DesignLabel -------------------------------------------------------------------------------

// The format before the text: a label lays its text out again when the format changes, and
// a window makes thousands of labels for its property rows.
DesignLabel::DesignLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
}

void DesignLabel::setTextColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

QColor DesignLabel::textColour() const
{
    return palette().color(QPalette::WindowText);
}

void DesignLabel::setElided(bool elided)
{
    m_elided = elided;
    update();
}

QString DesignLabel::shownText() const
{
    if (!m_elided)
        return text();
    const int width = contentsRect().width();
    if (m_cutWidth != width || m_cutFont != font() || m_cutFrom != text()) {
        m_cutFrom = text();
        m_cutWidth = width;
        m_cutFont = font();
        m_cut = fontMetrics().elidedText(m_cutFrom, Qt::ElideRight, width);
    }
    return m_cut;
}

void DesignLabel::paintEvent(QPaintEvent *event)
{
    if (!m_elided) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(), foregroundRole());
}

// --- DesignLine --------------------------------------------------------------------------------

DesignLine::DesignLine(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DesignLine::setEndPoints(const QPoint &from, const QPoint &to)
{
    // The widget covers the line's bounding box, at least one pixel each way.
    const QRect normal = QRect(from, to).normalized();
    const QRect box(normal.x(), normal.y(), std::max(normal.width(), thickness), std::max(normal.height(), thickness));
    // Layout passes give thousands of row lines the ends they have already.
    if (from == m_from && to == m_to && box == geometry())
        return;
    m_from = from;
    m_to = to;
    setGeometry(box);
    update();
}

void DesignLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(colour, thickness));
    painter.drawLine(m_from - pos(), m_to - pos());
}

// --- WindowCanvas ------------------------------------------------------------------------------

WindowCanvas::WindowCanvas(QWidget *parent, const QSize &designSize)
    : QWidget(parent)
    , m_locks(designSize)
{
    resize(designSize);
}

void WindowCanvas::setOwnBackground(bool on, const QColor &colour)
{
    if (on == m_ownBackground && colour == m_backgroundColour)
        return;
    m_ownBackground = on;
    m_backgroundColour = colour;
    update();
}

void WindowCanvas::paintEvent(QPaintEvent *event)
{
    if (m_ownBackground) {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_backgroundColour);
    }
    notify(Paint);
}

void WindowCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_locks.resized(size());
    notify(Resized);
}

void WindowCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDown && platform::guarded([&] { return MouseDown(at.x(), at.y()); }))
        event->accept();
    else
        event->ignore();
}

void WindowCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDrag && event->buttons() != Qt::NoButton)
        platform::guarded([&] { MouseDrag(at.x(), at.y()); });
}

void WindowCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (MouseUp)
        platform::guarded([&] { MouseUp(at.x(), at.y()); });
}

void setFontPixelSize(QWidget *control, int pixels)
{
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

} // namespace ostrelle
