#include "widgets/area_text.h"

#include <algorithm>
#include <array>

namespace ostrelle::mainwindow {

namespace {

// The marks with which a document begins and ends a frame; a plain-text area has no frame of
// its own but gives them back as line breaks too.
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;

bool isCrLf(QStringView text, qsizetype at)
{
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
}

} // namespace

QString usualLineEnd(QStringView text)
{
    static const std::array<QString, 5> kinds{QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                                              QString(QChar::LineSeparator), QString(QChar::ParagraphSeparator)};
    std::array<qsizetype, 5> uses{};
    for (qsizetype at = 0; at < text.size(); ++at) {
        switch (text[at].unicode()) {
        case u'\n': ++uses[0]; break;
        case u'\r':
            if (isCrLf(text, at)) {
                ++uses[1];
                ++at;
            } else {
                ++uses[2];
            }
            break;
        case QChar::LineSeparator: ++uses[3]; break;
        case QChar::ParagraphSeparator: ++uses[4]; break;
        default: break;
        }
    }
    // U+2028 breaks a line within a paragraph, as the area shows it too; a typed line break
    // starts a paragraph, and takes the most used of the paragraph ends.
    uses[3] = 0;
    return kinds[std::max_element(uses.begin(), uses.end()) - uses.begin()];
}

qsizetype storedReach(QStringView stored, qsizetype from, qsizetype documentCharacters)
{
    qsizetype at = from;
    for (; documentCharacters > 0 && at < stored.size(); --documentCharacters)
        at += isCrLf(stored, at) ? 2 : 1;
    return at;
}

QString storedFromDocument(QStringView documentText, QStringView lineEnd)
{
    QString text;
    text.reserve(documentText.size());
    for (const QChar character : documentText) {
        switch (character.unicode()) {
        case QChar::ParagraphSeparator:
        case kFrameStart:
        case kFrameEnd: text.append(lineEnd); break;
        default: text.append(character); break;
        }
    }
    return text;
}

void replaceStored(QString &stored, qsizetype from, qsizetype to, QStringView inserted, QChar before, QChar after)
{
    stored.replace(from, to - from, inserted.data(), inserted.size());
    // The seams: where the change ends, then where it begins (so that the first stays put).
    const auto keepApart = [&](qsizetype at) {
        const QChar left = at > 0 ? stored[at - 1] : before;
        const QChar right = at < stored.size() ? stored[at] : after;
        if (left == u'\r' && right == u'\n')
            stored.insert(at, u'\r');
    };
    keepApart(from + inserted.size());
    if (!inserted.isEmpty())
        keepApart(from);
}

} // namespace ostrelle::mainwindow
