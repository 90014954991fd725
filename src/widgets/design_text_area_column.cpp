// The column Up and Down go back to, carried over to a new window of the area.
#include "widgets/design_controls.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace ostrelle {

bool keepsColumn(const QKeyEvent &event)
{
    for (const QKeySequence::StandardKey key :
         {QKeySequence::MoveToNextLine, QKeySequence::MoveToPreviousLine, QKeySequence::SelectNextLine,
          QKeySequence::SelectPreviousLine, QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage,
          QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage}) {
        if (event.matches(key))
            return true;
    }
    return false;
}

// Qt keeps the column in parts of a pixel and hands out whole pixels only, and a part of a pixel
// decides which side of a character Up lands on. Set again where it was set, at the same place of
// the text laid out the same way, it is exact; the caret then goes back to its line as Up and
// Down took it there. Where that does not bring it back to the caret (the place is gone with the
// old window, or an edit set the column elsewhere), the whole pixels stay.
void DesignTextArea::keepColumn(QTextCursor &cursor, int column, int at)
{
    cursor.setVerticalMovementX(column);
    m_columnAt = -1;
    if (column < 0 || at < 0)
        return;
    const QTextCursor::MoveMode mode = cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor probe(document());
    probe.setVisualNavigation(true);
    probe.setPosition(cursor.anchor());
    probe.setPosition(at, mode);
    if (probe.verticalMovementX() != column)
        return;
    const int caret = cursor.position();
    const QTextCursor::MoveOperation towards = at < caret ? QTextCursor::Down : QTextCursor::Up;
    while (probe.position() != caret) {
        if (!probe.movePosition(towards, mode))
            break;
        if (towards == QTextCursor::Down ? probe.position() > caret : probe.position() < caret)
            break;
    }
    if (probe.position() != caret || probe.anchor() != cursor.anchor())
        return;
    probe.setVisualNavigation(cursor.visualNavigation());
    cursor = probe;
    m_columnAt = at;
}

} // namespace ostrelle
