#include "browser/paint_plan.h"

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
    const double w0 = measure(find, segments[0], cell.font);
    const double w1 = measure(find, segments[1], cell.font);
    CellPaintPlan plan;
    plan.painted = true;
    plan.pieces.append({segments[0], 0, cell.textColour, false});
    if (cell.selected)
        plan.pieces.append({segments[1], w0, cell.textColour, true});
    else
        plan.pieces.append({segments[1], w0, kMatchColour, false});
    plan.pieces.append({segments[2], w0 + w1, cell.textColour, false});
    return plan;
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
    const double titleWidth = measure(find, title, cell.font);
    double iconX = 4 + titleWidth;
    if (iconX > cell.width - 16) {
        iconX = cell.width - 16;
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
