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

// Appends `more`; a "\r" that would come to stand directly before a "\n" gets a "\r" after
// it, so that both stay line ends of their own.
void appendApart(QString &text, QStringView more)
{
    if (text.endsWith(u'\r') && more.startsWith(u'\n'))
        text.append(u'\r');
    text.append(more);
}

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

QString editedAreaText(QStringView given, QStringView givenContent, QStringView content, QStringView lineEnd,
                       QChar next)
{
    // The changed stretch: what lies between the longest common start and end.
    const qsizetype shorter = std::min(givenContent.size(), content.size());
    qsizetype before = 0;
    while (before < shorter && givenContent[before] == content[before])
        ++before;
    qsizetype after = 0;
    while (after < shorter - before
           && givenContent[givenContent.size() - 1 - after] == content[content.size() - 1 - after])
        ++after;

    // Where both ends of the stretch lie in the given text: the document made one character of
    // each of its characters, and one paragraph end of each "\r\n".
    const qsizetype stretchEnd = givenContent.size() - after;
    qsizetype from = -1;
    qsizetype to = -1;
    qsizetype made = 0;
    for (qsizetype at = 0;; ++made) {
        if (made == before)
            from = at;
        if (made == stretchEnd)
            to = at;
        if (at == given.size())
            break;
        at += isCrLf(given, at) ? 2 : 1;
    }

    // The document made something else of the given text: nothing of it can be told apart.
    const bool apart = made != givenContent.size() || from < 0 || to < 0;
    const QStringView stretch = apart ? content : content.sliced(before, content.size() - after - before);
    QString typed = typedAreaText(stretch.toString());
    if (lineEnd != u"\n")
        typed.replace(u'\n', lineEnd.toString());
    QString text;
    if (apart) {
        text = std::move(typed);
    } else {
        text.reserve(from + typed.size() + given.size() - to + 2);
        text.append(given.first(from));
        appendApart(text, typed);
        appendApart(text, given.sliced(to));
    }
    if (next == u'\n' && text.endsWith(u'\r'))
        text.append(u'\r');
    return text;
}

} // namespace ostrelle::mainwindow
