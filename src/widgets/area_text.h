#pragma once
// What a multi-line text area's document makes of a text, and what the store gets back from it.
//
// The document keeps no line-end characters: "\n", "\r\n", a lone "\r" and U+2029 each start a
// new paragraph, and U+2028 breaks the line within one. Its plain text gives every break back as
// "\n" and every non-breaking space as a space. A stored text is therefore never read back from
// the area as it stands; the area keeps it aside instead (DesignTextArea::setText).
#include <QString>

namespace ostrelle::mainwindow {

// The text the user sees in a document whose raw content (QTextDocument::toRawText) is given:
// every paragraph and line break as "\n", every other character as it stands, non-breaking
// spaces and tabs included.
QString typedAreaText(const QString &rawDocumentText);

} // namespace ostrelle::mainwindow
