/*
 * Cuts a text down to given limits in two stages. A first scan decides whether it fits, and a
 * fitting text is returned unchanged. Otherwise a second walk copies the beginning of each line
 * and counts what it leaves out; the note is built after that walk, since it reports its totals,
 * and is then put in front.
 */
#include "transfer/shown_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace ostrelle::transfer {

namespace {

// A fixed locale, so the digits are grouped with commas whatever the system's language.
QString count(qsizetype number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(number));
}

// "1 more line", "12,340 more characters".
QString more(qsizetype number, const char *singular, const char *plural)
{
    return QStringLiteral("%1 more %2").arg(count(number), QLatin1String(number == 1 ? singular : plural));
}

// Whether the text is within the limits, found in one pass that stops at the first excess.
bool withinLimits(const QString &text, const ShowLimits &limits)
{
    // The size includes the line feeds, and this test spares scanning a text that is too long
    // anyway.
    if (text.size() > limits.characters)
        return false;
    qsizetype lines = 1;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); end >= 0; end = text.indexOf(QLatin1Char('\n'), start)) {
        // Each line feed starts another line, so the count goes up even when nothing follows it.
        if (end - start > limits.lineLength || ++lines > limits.lines)
            return false;
        start = end + 1;
    }
    // The last line has no line feed and is not measured in the loop.
    return text.size() - start <= limits.lineLength;
}

} // namespace

ShownText shownText(const QString &text, bool document, const ShowLimits &limits)
{
    if (withinLimits(text, limits))
        return {text, true};

    QString shown;
    qsizetype shownLines = 0;
    qsizetype shownCharacters = 0; // of the text and its line ends, not of the notes
    bool cut = false;
    qsizetype start = 0;
    // The first line is always shown, however long; later ones while they fit.
    while (start <= text.size() && shownLines < limits.lines) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const qsizetype length = end - start;
        // Only the kept part counts towards the total. With the default limits, a line of 25,000
        // characters adds 10,000 and its line end, and is marked with "15,000 more characters".
        const qsizetype kept = std::min({length, limits.lineLength, limits.characters});
        if (shownLines > 0 && shownCharacters + kept > limits.characters)
            break;
        shown += QStringView(text).mid(start, kept);
        shownCharacters += kept + 1;
        if (kept < length) {
            shown += QStringLiteral(" \u2026 [%1]").arg(more(length - kept, "character", "characters"));
            cut = true;
        }
        shown += QLatin1Char('\n');
        ++shownLines;
        // After the last line this is one past the size, which ends the loop. A text ending in a
        // line feed still gets its empty last line, matching totalLines.
        start = end + 1;
    }

    const qsizetype totalLines = text.count(QLatin1Char('\n')) + 1;
    QStringList parts;
    if (shownLines < totalLines)
        parts << QStringLiteral("the first %1 of %2 lines").arg(count(shownLines), count(totalLines));
    if (cut)
        parts << QStringLiteral("lines cut after %1 characters").arg(count(limits.lineLength));
    const QString note = QStringLiteral("[Too large to show whole: %1. %2]\n")
                             .arg(parts.join(QStringLiteral(", ")),
                                  document ? QStringLiteral("The whole document is checked and imported; it cannot "
                                                            "be edited here.")
                                           : QStringLiteral("It cannot be edited here."));
    // Every copied line ended with a line feed. The closing remark needs it to stand on its own
    // line; when no line is left out, the extra one is removed.
    if (shownLines < totalLines)
        shown += QStringLiteral("[\u2026 %1]").arg(more(totalLines - shownLines, "line", "lines"));
    else
        shown.chop(1);
    return {note + shown, false};
}

} // namespace ostrelle::transfer
