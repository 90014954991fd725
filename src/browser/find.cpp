#include "browser/find.h"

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
    if (fits(text))
        return text;
    const QString ellipsis = QStringLiteral("...");
    QString kept = text;
    while (!kept.isEmpty()) {
        kept.chop(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
        const QString candidate = kept + ellipsis;
        if (fits(candidate))
            return candidate;
    }
    return ellipsis;
}

qint64 Find::row_index(const QString &kind, qint64 id) const
{
    const std::optional<RowKind> wanted = kindFromText(kind);
    return wanted && m_list ? rowIndexOf(*m_list, *wanted, id) : -1;
}

} // namespace ostrelle::browser
