// How a DesignTextArea keeps what it stores in step with its document: an edit changes only the
// characters it touches, line ends included, and what goes in or out takes the form the document
// and a copy give it (design_controls.h, area_text.h).
#include "widgets/design_controls.h"

#include "widgets/area_text.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace ostrelle {

namespace {

// The document's characters as the document makes them of a stored text: a paragraph break of
// each line end.
QString asDocumentMakesIt(QStringView stored)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype at = 0; at < stored.size(); ++at) {
        const QChar character = stored[at];
        if (character == u'\r' && at + 1 < stored.size() && stored[at + 1] == u'\n')
            ++at;
        text.append(character == u'\n' || character == u'\r' ? QChar(QChar::ParagraphSeparator) : character);
    }
    return text;
}

} // namespace

// A change of the document changes the stored window where it lies and nowhere else: what the
// user did not touch stays as given, line ends included, and what was typed or pasted takes the
// text's paragraph end. An undo or a redo that brings back text removed at the same place brings
// it back as it was stored.
void DesignTextArea::trackChange(int position, int removed, int added)
{
    const bool undoing = document()->availableUndoSteps() < m_undoSteps;
    const bool redoing = document()->availableRedoSteps() < m_redoSteps;
    m_undoSteps = document()->availableUndoSteps();
    m_redoSteps = document()->availableRedoSteps();
    // The document reports more than changed at times (its last paragraph break, an undo's
    // whole reach): only what differs counts.
    qsizetype from = mainwindow::storedReach(m_stored, 0, position);
    const qsizetype to = mainwindow::storedReach(m_stored, from, removed);
    const QString went = asDocumentMakesIt(QStringView(m_stored).sliced(from, to - from));
    QTextCursor cursor(document());
    const int end = std::min(position + added, document()->characterCount() - 1);
    cursor.setPosition(std::min(position, end));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString came = cursor.selectedText();
    qsizetype same = 0;
    while (same < std::min(went.size(), came.size()) && went[same] == came[same])
        ++same;
    qsizetype sameEnd = 0;
    while (sameEnd < std::min(went.size(), came.size()) - same
           && went[went.size() - 1 - sameEnd] == came[came.size() - 1 - sameEnd])
        ++sameEnd;
    from = mainwindow::storedReach(m_stored, from, same);
    const qsizetype wentLength = went.size() - same - sameEnd;
    const qsizetype until = mainwindow::storedReach(m_stored, from, wentLength);
    const QStringView cameText = QStringView(came).sliced(same, came.size() - same - sameEnd);
    const qsizetype at = position + same;

    QString inserted;
    bool found = false;
    if ((undoing || redoing) && !cameText.isEmpty()) {
        for (auto step = m_removed.rbegin(); step != m_removed.rend() && !found; ++step) {
            if (step->at == at && step->shown == cameText) {
                inserted = step->stored;
                found = true;
            }
        }
    }
    if (!found)
        inserted = mainwindow::storedFromDocument(cameText, m_lineEnd);
    if (wentLength > 0 && !undoing && !redoing) {
        constexpr std::size_t kKept = 64;
        if (m_removed.size() == kKept)
            m_removed.erase(m_removed.begin());
        m_removed.push_back({at, went.sliced(same, wentLength), m_stored.sliced(from, until - from)});
    }
    const QStringView before = m_window.hiddenBefore();
    mainwindow::replaceStored(m_stored, from, until, inserted, before.isEmpty() ? QChar() : before.back(),
                              m_window.hiddenAfterStart());
    // All of it undone: the window as given, whatever the steps in between made of it.
    if (document()->characterCount() - 1 == m_givenContent.size() && document()->toRawText() == m_givenContent)
        m_stored = m_givenShown;
}

// As a plain area copies: every line break "\n", a no-break space a space.
QString DesignTextArea::asCopied(const QString &text) const
{
    QString copied = text;
    copied.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &character : copied) {
        if (character == u'\r' || character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            character = u'\n';
        else if (character == QChar::Nbsp)
            character = u' ';
    }
    return copied;
}

// As the document takes a text in and the area stores it: every paragraph break the text's
// paragraph end, a line break within a paragraph (U+2028) as it is.
QString DesignTextArea::asInserted(const QString &text) const
{
    const auto changes = [](QChar character) {
        return character == u'\r' || character == QChar::ParagraphSeparator || character.unicode() == 0xFDD0
               || character.unicode() == 0xFDD1;
    };
    // A text the area takes as it is comes with no copy: a paste can be a hundred megabytes.
    if (std::none_of(text.cbegin(), text.cend(), changes) && (m_lineEnd == u"\n" || !text.contains(u'\n')))
        return text;
    return mainwindow::storedFromDocument(asDocumentMakesIt(text), m_lineEnd);
}

} // namespace ostrelle
