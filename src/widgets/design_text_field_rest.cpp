// How a DesignTextField holds a long text without laying it out (design_controls.h).
#include "widgets/design_controls.h"

#include "widgets/text_part.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

namespace ostrelle {

namespace {

bool echoShownByStart(QLineEdit::EchoMode mode)
{
    return mode == QLineEdit::Normal || mode == QLineEdit::Password;
}

template <typename Value, typename Setter>
void setIfOther(const Value &now, const Value &wanted, Setter set)
{
    // Most setters of a line edit repaint it even when nothing changes.
    if (now != wanted)
        set(wanted);
}

} // namespace

void DesignTextField::setWholeText(const QString &text)
{
    const QScopedValueRollback showing(m_showingWindow, true);
    holdPart(m_window.setWhole(text));
}

// Qt's own field gets the part of the text it holds.
void DesignTextField::holdPart(const QString &part)
{
    const bool longText = part.size() >= kLongFieldText;
    if (longText && !m_resting && mayRest())
        rest();
    QLineEdit::setText(part);
    if (!longText && m_resting)
        wake();
    showPartNote();
}

void DesignTextField::setTextEcho(EchoMode mode)
{
    if (!m_resting) {
        QLineEdit::setEchoMode(mode);
        return;
    }
    m_echoMode = mode;
    if (!echoShownByStart(mode)) {
        wake();
    } else {
        update();
        settleLater();
    }
}

void DesignTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (a menu of the field or of the window) gives the focus back; the text stays laid
    // out meanwhile, so that the menu's commands find it as it was.
    if (event->reason() != Qt::PopupFocusReason)
        settleLater();
}

void DesignTextField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange: m_drawing.reset(); [[fallthrough]];
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange: settleLater(); break;
    default: break;
    }
}

void DesignTextField::paintEvent(QPaintEvent *event)
{
    if (m_ownPaint) {
        QLineEdit::paintEvent(event);
        m_mayBeScrolled = false;
        return;
    }
    // The copy of the start, a child on top, draws the field meanwhile.
    if (m_resting && showStart())
        return;
    // A resting text comes here only in a state that the posted settle has not seen yet: Qt's
    // own field draws it, laid out once more, and paints again for the change of its echo.
    if (m_resting)
        wake();
    QLineEdit::paintEvent(event);
    m_mayBeScrolled = cursorPosition() != 0;
}

// The state that a field with a long text keeps whatever the text: no focus, an echo that a start
// of the text shows alike, and a line that starts at the left edge with room from no side
// widget (actions, the clear button). Not while an assistive tool listens: it reads the text
// through the field's echo, which a resting field has switched off.
bool DesignTextField::mayRest() const
{
    return !assistiveToolListening() && !hasFocus() && echoShownByStart(textEcho()) && inputMask().isEmpty() && actions().isEmpty()
           && !isClearButtonEnabled()
           && (QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignLeft);
}

// The text shows from its first character (cursor there, nothing selected), and nothing later in
// it draws the start otherwise. A password's echo draws every character alike, whatever face
// the characters themselves need.
bool DesignTextField::startShowsAlone() const
{
    const QString part = QLineEdit::text();
    if (!mayRest() || part.size() < kLongFieldText || cursorPosition() != 0 || hasSelectedText())
        return false;
    if (!m_drawing)
        m_drawing = examineText(part, font());
    return m_drawing->leftToRight && (textEcho() == Password || m_drawing->ownFaceOnly);
}

// Qt's own field keeps the text, with no echo: it lays out nothing. Its scroll is brought back to
// the start here, not when it wakes: a paint wakes it too, and a paint within a paint fails.
void DesignTextField::rest()
{
    m_echoMode = QLineEdit::echoMode();
    m_resting = true;
    QLineEdit::setEchoMode(NoEcho);
    if (m_mayBeScrolled)
        resetScroll();
}

void DesignTextField::assistiveToolStarted()
{
    if (m_resting)
        wake();
    delete m_startView;
    m_startView = nullptr;
}

// While the text rests, Qt's own field has no echo; a mode set on it meanwhile through
// QLineEdit is the one it keeps.
QLineEdit::EchoMode DesignTextField::textEcho() const
{
    const EchoMode own = QLineEdit::echoMode();
    return m_resting && own == NoEcho ? m_echoMode : own;
}

void DesignTextField::wake()
{
    m_echoMode = textEcho();
    m_resting = false;
    if (m_startView)
        m_startView->hide();
    QLineEdit::setEchoMode(m_echoMode);
}

// Shows the copy of the start when the text shows from it; false, and nothing shown, otherwise.
bool DesignTextField::showStart()
{
    if (!startShowsAlone()) {
        if (m_startView)
            m_startView->hide();
        return false;
    }
    const QString whole = QLineEdit::text();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, this));
    const qsizetype length = drawnStartLength(whole, textEcho() == Password, mask, fontMetrics(), width());
    if (length == 0)
        return false;

    if (!m_startView) {
        m_startView = new QLineEdit(this);
        m_startView->setFocusPolicy(Qt::NoFocus);
        m_startView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_startView->setContextMenuPolicy(Qt::NoContextMenu);
        m_startView->setAcceptDrops(false);
        m_startView->setMaxLength(std::numeric_limits<int>::max());
        m_startView->hide();
        // The note on an outsized text stays on top.
        if (m_partNote)
            m_partNote->raise();
    }
    // Font, palette, enabled state and direction come from this field as its parent; what a
    // field keeps for itself is copied.
    QLineEdit &view = *m_startView;
    setIfOther(view.geometry(), rect(), [&](const QRect &to) { view.setGeometry(to); });
    setIfOther(view.contentsMargins(), contentsMargins(), [&](const QMargins &to) { view.setContentsMargins(to); });
    setIfOther(view.textMargins(), textMargins(), [&](const QMargins &to) { view.setTextMargins(to); });
    setIfOther(view.hasFrame(), hasFrame(), [&](bool to) { view.setFrame(to); });
    setIfOther(view.alignment(), alignment(), [&](Qt::Alignment to) { view.setAlignment(to); });
    setIfOther(view.isReadOnly(), isReadOnly(), [&](bool to) { view.setReadOnly(to); });
    setIfOther(view.echoMode(), textEcho(), [&](EchoMode to) { view.setEchoMode(to); });
    setIfOther(view.style(), style(), [&](QStyle *to) { view.setStyle(to); });
    // The copy never has the mouse over it; a style that marks the field under the mouse sees
    // it so on the copy too.
    view.setAttribute(Qt::WA_UnderMouse, underMouse());
    const QString start = whole.first(length);
    setIfOther(view.text(), start, [&](const QString &to) { view.setText(to); });
    if (view.cursorPosition() != 0)
        view.setCursorPosition(0);
    view.show();
    return true;
}

void DesignTextField::settleLater()
{
    // A short text stays laid out: only a long or a resting one may have to change.
    if (m_settling || (!m_resting && QLineEdit::text().size() < kLongFieldText))
        return;
    m_settling = true;
    // Posted, not timed: it runs before the paint that the change asked for.
    QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
}

// Rests a text that may rest and wakes one that may not, once the calls that placed it (a text,
// then the cursor at its start) are done.
void DesignTextField::settle()
{
    m_settling = false;
    if (m_resting) {
        if (!showStart() && isVisible())
            wake();
    } else if (startShowsAlone()) {
        rest();
        showStart();
    }
}

// Qt's own field keeps the scroll of its last paint and places a click with it before it paints
// again. A paint of the empty echo brings it back to the start, where the text showed while it
// rested; it costs next to nothing.
void DesignTextField::resetScroll()
{
    const QScopedValueRollback ownPaint(m_ownPaint, true);
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    render(&scratch, QPoint(), QRegion(0, 0, 1, 1), {});
}

} // namespace ostrelle
