// The page keys of an area that holds a window of its text.
//
// Qt keeps the line of the view the caret stood on at the first of several page keys, and each
// page key after it takes the caret to that line, until the caret moves otherwise; a Select All
// is no such move. A new window is a new document to Qt, which then forgets the line. So an
// area that holds a window keeps the line itself, has Qt move the view as a page key moves it,
// and moves the caret as Qt's page key does.
#include "widgets/design_controls.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace ostrelle {

namespace {

struct PageMove {
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
};

std::optional<PageMove> pageMoveOf(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::MoveToNextPage))
        return PageMove{QTextCursor::Down, QTextCursor::MoveAnchor};
    if (event.matches(QKeySequence::MoveToPreviousPage))
        return PageMove{QTextCursor::Up, QTextCursor::MoveAnchor};
    if (event.matches(QKeySequence::SelectNextPage))
        return PageMove{QTextCursor::Down, QTextCursor::KeepAnchor};
    if (event.matches(QKeySequence::SelectPreviousPage))
        return PageMove{QTextCursor::Up, QTextCursor::KeepAnchor};
    return std::nullopt;
}

// Lays out the lines of the blocks around `from` as far as `height` reaches either way: their
// heights and line counts then stay as they are while a page key measures them.
void layOutAround(QTextDocument *document, QTextBlock from, qreal height)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal reached = 0;
    for (QTextBlock block = from; block.isValid() && reached <= height; block = block.previous())
        reached += layout->blockBoundingRect(block).height();
    reached = 0;
    for (QTextBlock block = from; block.isValid() && reached <= height; block = block.next())
        reached += layout->blockBoundingRect(block).height();
}

} // namespace

qreal DesignTextArea::caretTop(const QTextCursor &cursor) const
{
    const QTextBlock block = cursor.block();
    const qreal top = blockBoundingGeometry(block).top();
    const QTextLayout *layout = block.layout();
    if (!layout)
        return top;
    const QTextLine line = layout->lineForTextPosition(cursor.position() - block.position());
    return line.isValid() ? top + line.y() : top;
}

bool DesignTextArea::pageKey(const QKeyEvent &event)
{
    const std::optional<PageMove> move = pageMoveOf(event);
    if (!move || !m_window.isPartial() || !(textInteractionFlags() & Qt::TextSelectableByKeyboard))
        return false;
    m_paging = true;
    const qreal pages = 3 * viewport()->height();
    layOutAround(document(), firstVisibleBlock(), pages);
    layOutAround(document(), textCursor().block(), pages);
    ensureCursorVisible();
    QTextCursor cursor = textCursor();
    // In the view's terms, the document's less the view's offset.
    if (!m_pageY)
        m_pageY = caretTop(cursor) + contentOffset().y();
    qreal lastY = *m_pageY;
    QScrollBar *bar = verticalScrollBar();
    if (move->operation == QTextCursor::Down) {
        // At the last page the view stays and the caret goes to its last line.
        const QRectF visible = QRectF(viewport()->rect()).translated(-contentOffset());
        QTextBlock block = firstVisibleBlock();
        QRectF box = blockBoundingRect(block);
        qreal height = 0;
        bool atEnd = false;
        while (height + box.height() <= visible.bottom()) {
            if (!block.next().isValid()) {
                atEnd = true;
                lastY = visible.bottom();
                break;
            }
            height += box.height();
            block = block.next();
            box = blockBoundingRect(block);
        }
        if (!atEnd)
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else {
        // From the first page the caret goes to the first line.
        if (bar->value() == 0)
            lastY = 0;
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        cursor.setVisualNavigation(true);
    }
    lastY -= contentOffset().y();
    const bool down = move->operation == QTextCursor::Down;
    bool moved = false;
    do {
        moved = cursor.movePosition(move->operation, move->mode);
    } while (moved && (down ? caretTop(cursor) < lastY : caretTop(cursor) > lastY));
    setTextCursor(cursor);
    m_paging = false;
    return true;
}

} // namespace ostrelle
