/*
 * Finds where a long text may be cut for a text control, and words the notes that tell the user
 * what is left out. The cut functions count up to a limit and then step back if the cut would part
 * two units that belong together; they return positions and leave the text alone. The note
 * functions work from lengths given by the caller. Those that know the whole length count the rest
 * in characters, while the "OfStart" ones know only the unread bytes.
 */
#include "widgets/text_part.h"

#include <QLocale>

namespace ostrelle {

namespace {

QString count(qsizetype number)
{
    // The locale is fixed to match the English wording of the notes, so 9950000 reads "9,950,000"
    // whatever the system's settings.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(number));
}

QString characters(qsizetype number)
{
    return number == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count(number));
}

// A cut before `at` moved back so that it splits no surrogate pair.
qsizetype wholeCharacters(QStringView text, qsizetype at)
{
    // The bounds come first because the units on both sides of the cut are read; a cut at either
    // end of the text splits nothing. A lone surrogate is no pair and does not move the cut.
    if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
        return at - 1;
    return at;
}

} // namespace

qsizetype areaCutBefore(QStringView text, qsizetype at)
{
    // At most one of the two steps back applies: after the first, the cut stands before a high
    // surrogate, which is no "\n".
    at = wholeCharacters(text, at);
    // A "\r\n" cut in two would come back as two line breaks once the part is edited.
    if (at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n')
        --at;
    return at;
}

qsizetype fieldPartLength(QStringView text)
{
    if (text.size() <= kFieldPartLength)
        return text.size();
    // The text is longer than the limit here, so the cut lies inside it and the result is the
    // limit or one less.
    return wholeCharacters(text, kFieldPartLength);
}

qsizetype areaPartLength(QStringView text, qsizetype characters, qsizetype lineLength)
{
    qsizetype line = 0;
    qsizetype at = 0;
    for (; at < text.size() && at < characters; ++at) {
        if (breaksLine(text[at])) {
            // Line breaks do not count towards the line limit, but they do count towards the
            // character limit.
            line = 0;
        } else if (++line > lineLength) {
            // Leaves `at` on the first character too many: with a line limit of 3, "abcde" stops
            // at 3 and "abc" is held.
            break;
        }
    }
    if (at == text.size())
        return at;
    // With a character limit of 3, "ab\r\ncd" stops between "\r" and "\n", and the cut moves back
    // to 2.
    return areaCutBefore(text, at);
}

QString partNoteShort(qsizetype shown, qsizetype whole)
{
    return QStringLiteral("+%1").arg(characters(whole - shown));
}

QString partNote(qsizetype shown, qsizetype whole, qsizetype from)
{
    if (from == 0)
        return QStringLiteral("Too long to show whole: the first %1 of %2 are shown and edited here. The other %3 "
                              "are kept as they are and follow them.")
            .arg(characters(shown), count(whole), count(whole - shown));
    if (from + shown == whole)
        return QStringLiteral("Too long to show whole: the last %1 of %2 are shown and edited here. The other %3 "
                              "are kept as they are and come before them.")
            .arg(characters(shown), count(whole), count(whole - shown));
    // `from` counts from zero while the note counts from one and includes both ends: from 100 with
    // 50 shown reads "characters 101 to 150".
    return QStringLiteral("Too long to show whole: characters %1 to %2 of %3 are shown and edited here. The other %4 "
                          "are kept as they are around them.")
        .arg(count(from + 1), count(from + shown), count(whole), count(whole - shown));
}

namespace {

// As the desktop's file manager counts a file of these bytes: in thousands, not in 1024s.
QString bytes(qint64 restBytes)
{
    // From 1,000 bytes on, one decimal is given: 1500 reads "1.5 kB".
    return restBytes < 1000 ? (restBytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(restBytes))
                            : QLocale(QLocale::English, QLocale::UnitedStates)
                                  .formattedDataSize(restBytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

QStringList partNoteForms(qsizetype shown, qsizetype whole, qsizetype from)
{
    const QString range = QStringLiteral("%1\u2013%2").arg(count(from + 1), count(from + shown));
    return {QStringLiteral("Shows characters %1 of %2; the rest is kept as it is.").arg(range, count(whole)),
            QStringLiteral("Characters %1 of %2").arg(range, count(whole)),
            QStringLiteral("%1 of %2").arg(range, count(whole))};
}

QStringList partNoteFormsOfStart(qsizetype shown, qint64 restBytes, qsizetype from)
{
    const QString range = QStringLiteral("%1\u2013%2").arg(count(from + 1), count(from + shown));
    return {QStringLiteral("Shows characters %1; about %2 more are kept as they are.").arg(range, bytes(restBytes)),
            QStringLiteral("Characters %1, about %2 more").arg(range, bytes(restBytes)),
            QStringLiteral("%1, +%2").arg(range, bytes(restBytes))};
}

QStringList partNoteShortForms(qsizetype shown, qsizetype whole)
{
    return {partNoteShort(shown, whole), QStringLiteral("+%1").arg(count(whole - shown))};
}

QString partNoteOfStart(qsizetype shown, qint64 restBytes, qsizetype from)
{
    const QString rest = bytes(restBytes);
    // The whole length in characters is unknown here, so unlike partNote() there is no wording for
    // a window that ends with the text.
    if (from > 0)
        return QStringLiteral("Too long to show whole: characters %1 to %2 are shown and edited here. The rest, "
                              "about %3, is kept as it is around them.")
            .arg(count(from + 1), count(from + shown), rest);
    return QStringLiteral("Too long to show whole: the first %1 are shown and edited here. The rest, about %2, "
                          "is kept as it is and follows them.")
        .arg(characters(shown), rest);
}

} // namespace ostrelle
