#include "browser/paint_plan.h"

#include "app/highlight_colour.h"

#include <cmath>

namespace ostrelle::browser {

namespace {

// The width of the surface that every measurement of the painter names.
constexpr qint64 kMeasureSurface = 1000;

qint64 wholeSize(const platform::FontSpec &font)
{
    return static_cast<qint64>(std::trunc(font.size));
}

double measure(const Find &find, const QString &text, const platform::FontSpec &font)
{
    return find.text_width(text, wholeSize(font), font.family, font.bold, kMeasureSurface);
}

const Segments *highlightOf(const CellContext &cell, const Find &find)
{
    const HighlightTable &table = find.keyNavFormat.isEmpty() ? find.StringFormat : find.keyNavFormat;
    const auto found = table.constFind(cell.row);
    if (found == table.cend())
        return nullptr;
    const Segments &segments = *found;
    if (segments[0] + segments[1] + segments[2] != cell.title)
        return nullptr;
    return &segments;
}

CellPaintPlan highlightedPlan(const CellContext &cell, const Find &find, const Segments &segments)
{
    // A hit wider than its cell is shortened with "..." like any other row: the pieces keep what
    // fits of the title and the "..." follows in the text colour.
    Segments shown = segments;
    QString ellipsis;
    const QString title = segments[0] + segments[1] + segments[2];
    const QString cut = find.cut_text(title, wholeSize(cell.font), cell.font.family, cell.font.bold,
                                      static_cast<qint64>(std::trunc(cell.width)));
    if (cut != title) {
        ellipsis = QStringLiteral("...");
        qsizetype kept = std::max<qsizetype>(0, cut.size() - ellipsis.size());
        for (QString &piece : shown) {
            piece.truncate(kept);
            kept -= piece.size();
        }
    }
    const double w0 = measure(find, shown[0], cell.font);
    const double w1 = measure(find, shown[1], cell.font);
    CellPaintPlan plan;
    plan.painted = true;
    plan.pieces.append({shown[0], 0, cell.textColour, false});
    if (cell.selected)
        plan.pieces.append({shown[1], w0, cell.textColour, true});
    else
        plan.pieces.append({shown[1], w0, cell.darkMode ? kHighlightOnDark : kMatchColour, false});
    plan.pieces.append({shown[2], w0 + w1, cell.textColour, false});
    if (!ellipsis.isEmpty())
        plan.pieces.append({ellipsis, w0 + w1 + measure(find, shown[2], cell.font), cell.textColour, false});
    return plan;
}

// Whether `title` is at most `limit` pixels wide (widths are whole pixels), measured only as far
// as that width can show it.
bool atMost(const Find &find, const QString &title, const platform::FontSpec &font, double limit)
{
    const qint64 narrowerThan = static_cast<qint64>(std::floor(limit)) + 1;
    if (narrowerThan <= 0)
        return false;
    return find.cut_text(title, wholeSize(font), font.family, font.bold, narrowerThan) == title;
}

} // namespace

CellPaintPlan planCellPaint(const CellContext &cell, const Find &find, const FolderTree &tree)
{
    if (const Segments *segments = highlightOf(cell, find))
        return highlightedPlan(cell, find, *segments);

    if (cell.column != 0 || cell.kind != RowKind::Folder)
        return {};
    const FolderEntry *folder = tree.entry(cell.id);
    if (!folder || !folder->hasDescription)
        return {};

    QString title = cell.title;
    double iconX = cell.width - 16;
    // The icon follows the title when 4 + its width stays within width - 16; a longer title is
    // never measured whole.
    if (atMost(find, title, cell.font, cell.width - 20)) {
        iconX = 4 + measure(find, title, cell.font);
    } else {
        title = find.cut_text(title, wholeSize(cell.font), cell.font.family, cell.font.bold,
                              static_cast<qint64>(std::trunc(cell.width - 16)));
    }
    CellPaintPlan plan;
    plan.painted = true;
    plan.icon = IconPlace{iconX, 4, 14, cell.darkMode};
    plan.pieces.append({title, 0, cell.textColour, false});
    return plan;
}

} // namespace ostrelle::browser
