#pragma once
// The record list's companion object: the type-ahead buffer with the time of its last key, the
// two highlight tables that tell the painter which part of a row's title is a match, the
// splitting of a title around a match, text measurement and shortening, and the lookup of a row
// by kind and id. No widget here: the list, the clock and the measurer are handed in.
#include "browser/list_rows.h"
#include "platform_gui/text_measurer.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <functional>

namespace ostrelle::browser {

// A title split around a match: before, match, after. Joined in this order they give the title;
// the match keeps the title's letter case. A title without a match is (title, "", "").
using Segments = std::array<QString, 3>;

// The highlight table: row index in the list at the time the entry was made -> segments.
using HighlightTable = QHash<qint64, Segments>;

class Find {
public:
    using Clock = std::function<QDateTime()>;

    // `list` is the list that row_index searches; `clock` gives the current date and time (the
    // local wall clock when empty); `measurer` measures text. List and measurer must outlive this
    // object. The type-ahead's first pause is counted from now.
    explicit Find(const RecordListRows *list, Clock clock = {},
                  const platform::TextMeasurer &measurer = platform::textMeasurer());

    // --- The type-ahead buffer and the highlight tables --------------------------------------

    QString typedString;
    QDateTime typedStringTimestamp;
    // Highlights of the title search's hits. Emptied by a rebuild of the folder view, by the
    // search field's key release and by the search itself.
    HighlightTable StringFormat;
    // The highlight of the row found by type-ahead: at most one entry. While it holds one, the
    // painter ignores StringFormat.
    HighlightTable keyNavFormat;

    // The segments of `text` for `search`, ignoring letter case. At the start: a match only when
    // the text begins with the search; otherwise the first occurrence anywhere.
    static Segments highlight_middle(const QString &text, const QString &search, bool atStart);

    // Adds a typed key to the buffer and returns the buffer. After a pause of 901 ms or more
    // (whole milliseconds, fractions dropped) since the last key, the buffer starts again with
    // the key alone.
    QString typing(const QString &key);

    // --- Text measurement ----------------------------------------------------------------------

    // The width of `text` on one line, rounded to a whole number of pixels, in the font named
    // `font` (empty: the default) at `size` (-1: the default size; a pixel size, as FontSpec
    // takes it), bold or plain. `width` is the width of the surface measured on; one line's width does not
    // depend on it.
    double text_width(const QString &text, qint64 size, const QString &font, bool bold, qint64 width) const;

    // `text` when it is narrower than `width`; otherwise its longest start that, followed by
    // "...", is narrower than `width`, with the "..." appended. When not even "..." is narrower
    // it returns "...", and "" for a width of 0 or less. A character made of two UTF-16 units is
    // never cut in half. Widths are taken to grow with every character added, so a long text is
    // measured only about as far as `width` can show it: its length costs nothing.
    QString cut_text(const QString &text, qint64 size, const QString &font, bool bold, qint64 width) const;

    // --- The list ------------------------------------------------------------------------------

    // The index of the first list row of that kind (compared ignoring case) and id; -1 when no
    // row is.
    qint64 row_index(const QString &kind, qint64 id) const;

private:
    const RecordListRows *m_list;
    Clock m_clock;
    const platform::TextMeasurer &m_measurer;
};

} // namespace ostrelle::browser
