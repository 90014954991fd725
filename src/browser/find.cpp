#include "browser/find.h"

#include <algorithm>
#include <cmath>

namespace ostrelle::browser {

namespace {

// Pauses shorter than this continue the typed text.
constexpr qint64 kTypeAheadPauseMs = 901;

QDateTime wallClock()
{
    return QDateTime::currentDateTime();
}

} // namespace

Find::Find(const RecordListRows *list, Clock clock, const platform::TextMeasurer &measurer)
    : m_list(list)
    , m_clock(clock ? std::move(clock) : Clock(wallClock))
    , m_measurer(measurer)
{
    typedStringTimestamp = m_clock();
}

Segments Find::highlight_middle(const QString &text, const QString &search, bool atStart)
{
    const qsizetype n = search.size();
    if (atStart) {
        const QString start = text.left(n);
        if (start.compare(search, Qt::CaseInsensitive) == 0)
            return {QString(), start, text.mid(n)};
        return {text, QString(), QString()};
    }
    const qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {text, QString(), QString()};
    return {text.left(at), text.mid(at, n), text.mid(at + n)};
}

QString Find::typing(const QString &key)
{
    const QDateTime now = m_clock();
    // msecsTo counts whole milliseconds, which is the rule: 900.9 ms is still 900.
    if (typedStringTimestamp.msecsTo(now) >= kTypeAheadPauseMs)
        typedString = key;
    else
        typedString += key;
    typedStringTimestamp = now;
    return typedString;
}

double Find::text_width(const QString &text, qint64 size, const QString &font, bool bold, qint64 width) const
{
    Q_UNUSED(width)
    // The measurer takes a size of 0 for the default size.
    const double fontSize = size == -1 ? 0 : static_cast<double>(size);
    return std::round(m_measurer.lineWidth(text, {font, fontSize, bold}));
}

QString Find::cut_text(const QString &text, qint64 size, const QString &font, bool bold, qint64 width) const
{
    if (width <= 0)
        return QString();
    const auto fits = [&](const QString &candidate) {
        return static_cast<double>(width) > text_width(candidate, size, font, bold, width + 100);
    };
    // A start grows wider with every character, so the cut lies within the first start that does
    // not fit on its own. Doubling the start until one does not fit measures a long title only
    // about as far as the width can show it, never the whole of it.
    constexpr qsizetype kFirstStart = 64;
    const qsizetype length = text.size();
    qsizetype tooWide = 0;
    for (qsizetype start = std::min(kFirstStart, length);; start = std::min(start * 2, length)) {
        if (!fits(text.left(start))) {
            tooWide = start;
            break;
        }
        if (start == length)
            return text;
    }

    // The kept part never ends in the first half of a character made of two UTF-16 units.
    const auto whole = [&](qsizetype kept) {
        return kept > 0 && text.at(kept - 1).isHighSurrogate() ? kept - 1 : kept;
    };
    const QString ellipsis = QStringLiteral("...");
    // The longest kept part below tooWide that fits with the ellipsis, by halving the range; a
    // kept part of 0 stands for the ellipsis alone, which is returned even when it does not fit.
    qsizetype low = 0;
    qsizetype high = tooWide - 1;
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(text.left(whole(middle)) + ellipsis))
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(whole(low)) + ellipsis;
}

qint64 Find::row_index(const QString &kind, qint64 id) const
{
    const std::optional<RowKind> wanted = kindFromText(kind);
    return wanted && m_list ? rowIndexOf(*m_list, *wanted, id) : -1;
}

} // namespace ostrelle::browser
