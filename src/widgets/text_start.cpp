#include "widgets/text_start.h"

#include <QFont>
#include <QString>

#include <bitset>
#include <memory>

namespace ostrelle {

namespace {

// A one-line field shows these as spaces.
bool shownAsSpace(QChar character)
{
    return (character.unicode() < 0x20 && character != u'\t') || character == QChar::LineSeparator
           || character == QChar::ParagraphSeparator;
}

bool turnsDirection(QChar character)
{
    switch (character.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

// The start as the field shows it.
QString shownStart(QStringView text, qsizetype length, bool masked, QChar mask)
{
    if (masked)
        return QString(length, mask);
    QString shown = text.first(length).toString();
    for (QChar &character : shown) {
        if (shownAsSpace(character))
            character = u' ';
    }
    return shown;
}

} // namespace

TextDrawing examineText(QStringView text, const QFont &font)
{
    const auto seen = std::make_unique<std::bitset<0x10000>>();
    for (const QChar character : text)
        seen->set(character.unicode());

    TextDrawing drawing;
    const QFontMetrics metrics(font);
    for (char32_t code = 0; code < 0x10000; ++code) {
        if (!seen->test(code))
            continue;
        const QChar character(static_cast<char16_t>(code));
        if (character.isSurrogate()) {
            // Either half of a character beyond the basic plane, which may be written right to
            // left as well.
            drawing.leftToRight = false;
            drawing.ownFaceOnly = false;
            continue;
        }
        if (shownAsSpace(character))
            continue;
        if (turnsDirection(character))
            drawing.leftToRight = false;
        if (!metrics.inFont(character))
            drawing.ownFaceOnly = false;
    }
    return drawing;
}

qsizetype drawnStartLength(QStringView text, bool masked, QChar mask, const QFontMetrics &metrics, int width)
{
    // Beyond this a start costs what the whole text was to be spared.
    constexpr qsizetype kLongestStart = 64 * 1024;
    for (qsizetype length = 128;; length *= 2) {
        if (length >= text.size())
            return text.size();
        if (length > kLongestStart)
            return 0;
        if (metrics.horizontalAdvance(shownStart(text, length / 2, masked, mask)) >= width)
            return length;
    }
}

} // namespace ostrelle
