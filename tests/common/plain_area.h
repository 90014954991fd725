#pragma once
// A plain text area whose text room can be made as high as that of a description area with a
// note under its text: the page keys move by that room.
#include <QPlainTextEdit>

namespace ostrelle::test {

class PlainArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    using QPlainTextEdit::setViewportMargins;
};

} // namespace ostrelle::test
