#pragma once
// What a multi-line text area's document makes of a text, and what the store gets back from it.
//
// The document keeps no line-end characters: "\n", "\r\n", a lone "\r" and U+2029 each start a
// new paragraph, and U+2028 breaks the line within one. Its plain text gives every break back as
// "\n" and every non-breaking space as a space. A stored text is therefore never read back from
// the area as it stands; the area keeps it aside instead (DesignTextArea::setWholeText), and an edit
// changes only the characters the user replaced.
#include <QString>

namespace ostrelle::mainwindow {

// The paragraph end that `text` uses most often: "\n", "\r\n", "\r" or U+2029, the first of them
// in this order when two are used equally often; "\n" for a text without any. U+2028 breaks a
// line within a paragraph and is never one.
QString usualLineEnd(QStringView text);

// How far `documentCharacters` characters of an area's document reach in the stored text that
// made them, from `from` on: the document holds each "\r\n" of it as one line break.
qsizetype storedReach(QStringView stored, qsizetype from, qsizetype documentCharacters);

// The stored text as the area's document gives what the user typed or pasted: each paragraph
// break the text's paragraph end `lineEnd`, every other character as it stands (a line break
// within a paragraph, U+2028, included).
QString storedFromDocument(QStringView documentText, QStringView lineEnd);

// Replaces the stored characters [from, to) by `inserted`. A "\r" that would come to stand
// directly before a "\n" that was not its pair gets a "\r" after it, so that both stay line ends
// of their own; `before` and `after` are the characters around `stored`, if any (the text kept
// beside a window).
void replaceStored(QString &stored, qsizetype from, qsizetype to, QStringView inserted, QChar before = {},
                   QChar after = {});

} // namespace ostrelle::mainwindow
