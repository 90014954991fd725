// How the text controls hold an outsized text in part (text_part.h).
#include "widgets/design_controls.h"

#include "widgets/area_text.h"
#include "widgets/text_part.h"

#include <QResizeEvent>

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
    return isHeldInPart() ? partNoteShort(QLineEdit::text().size(), text().size()) : QString();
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
    const qsizetype whole = held + m_unshown.size();
    m_partNote->setText(partNoteShort(held, whole));
    setToolTip(ostrelle::partNote(held, whole));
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
    m_given = text;
    m_unreadBytes = std::max<qint64>(restBytes, 0);
    const qsizetype held = areaPartLength(text);
    m_shownLength = held;
    m_giving = true;
    setPlainText(held < text.size() ? text.first(held) : text);
    m_giving = false;
    m_givenContent = document()->toRawText();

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
    // What the area holds of the start but does not show is part of the rest too.
    const QString note =
        isStartOnly() ? partNoteOfStart(held, m_unreadBytes + QStringView(text).sliced(held).toUtf8().size())
                      : ostrelle::partNote(held, text.size());
    m_partNote->setText(note);
    m_partNote->setToolTip(note);
    placePartNote();
    m_partNote->show();
}

QString DesignTextArea::text() const
{
    if (m_giving)
        return m_given;
    const QString content = document()->toRawText();
    if (content == m_givenContent)
        return m_given;
    const QStringView unshown = QStringView(m_given).sliced(m_shownLength);
    QString typed = mainwindow::editedAreaText(QStringView(m_given).first(m_shownLength), m_givenContent, content,
                                               mainwindow::usualLineEnd(m_given),
                                               unshown.isEmpty() ? QChar() : unshown.front());
    typed.reserve(typed.size() + unshown.size());
    return typed.append(unshown);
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
