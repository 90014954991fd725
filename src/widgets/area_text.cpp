#include "widgets/area_text.h"

namespace ostrelle::mainwindow {

namespace {

// The marks with which a document begins and ends a frame; a plain-text area has no frame of
// its own but gives them back as line breaks too.
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;

} // namespace

QString typedAreaText(const QString &rawDocumentText)
{
    QString text = rawDocumentText;
    for (QChar &character : text) {
        switch (character.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case kFrameStart:
        case kFrameEnd: character = u'\n'; break;
        default: break;
        }
    }
    return text;
}

} // namespace ostrelle::mainwindow
