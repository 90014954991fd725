#pragma once
// What a multi-line text area's document makes of a text, and what the store gets back from it.
//
// The document keeps no line-end characters: "\n", "\r\n", a lone "\r" and U+2029 each start a
// new paragraph, and U+2028 breaks the line within one. Its plain text gives every break back as
// "\n" and every non-breaking space as a space. A stored text is therefore never read back from
// the area as it stands; the area keeps it aside instead (DesignTextArea::setText), and an edit
// changes only the characters the user replaced.
#include <QString>

namespace ostrelle::mainwindow {

// The text the user sees in a document whose raw content (QTextDocument::toRawText) is given:
// every paragraph and line break as "\n", every other character as it stands, non-breaking
// spaces and tabs included.
QString typedAreaText(const QString &rawDocumentText);

// The paragraph end that `text` uses most often: "\n", "\r\n", "\r" or U+2029, the first of them
// in this order when two are used equally often; "\n" for a text without any. U+2028 breaks a
// line within a paragraph and is never one.
QString usualLineEnd(QStringView text);

// The text an area holds once edited. `given` is the text the document was given,
// `givenContent` the raw content it made of it and `content` its raw content now. The given
// characters before and after the content's changed stretch come back as they were, line ends
// included; the stretch itself is what the user typed, each of its line breaks `lineEnd`.
// `next` is the character that follows the result in the whole text, if any: a "\r" is never
// left directly before a "\n" that was not its pair, since the two would read as one line end.
QString editedAreaText(QStringView given, QStringView givenContent, QStringView content, QStringView lineEnd,
                       QChar next = {});

} // namespace ostrelle::mainwindow
