#pragma once
// How one cell of the record list is painted: a row with a highlight entry is drawn in three
// pieces with the match in blue (underlined in the text colour on the selected row); a folder row
// whose folder has a description gets an information icon after its title, the title cut with
// "..." when both do not fit. Every other cell gets the list's default drawing. A pure function:
// the delegate draws what the plan says, each piece as plain text.
#include "browser/find.h"
#include "browser/folder_tree.h"
#include "browser/list_rows.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace ostrelle::browser {

// The colour of a match on a row that is not selected; on a dark list kHighlightOnDark.
inline const QColor kMatchColour{0x24, 0x65, 0xD9};

// The cell as the list hands it to the painter.
struct CellContext {
    qint64 row = 0;
    int column = 0;
    QString title;          // column 0 of the row
    qint64 id = 0;          // column 1 of the row
    RowKind kind = RowKind::Password;
    bool selected = false;
    double width = 0;       // the cell's width in pixels
    QColor textColour;      // the colour the list has set for this cell
    platform::FontSpec font; // the cell's font, bold on bold rows; measured at its whole size
    bool darkMode = false;
};

struct TextPiece {
    QString text;
    double x = 0;
    QColor colour;
    bool underline = false;
};

// The information icon: its 18 x 18 picture (the dark-mode one in dark mode) scaled to 14 x 14.
struct IconPlace {
    double x = 0;
    double y = 4;
    double size = 14;
    bool darkMode = false;
};

struct CellPaintPlan {
    // False: the list draws the cell its default way, and the rest is empty.
    bool painted = false;
    QList<TextPiece> pieces;
    std::optional<IconPlace> icon;
};

// The plan for one cell. The highlight table is `find`'s keyNavFormat while that holds an entry,
// its StringFormat otherwise; an entry counts only when its segments make up the row's title, so
// a stale entry never paints one row's text on another. Widths are measured with `find`.
CellPaintPlan planCellPaint(const CellContext &cell, const Find &find, const FolderTree &tree);

} // namespace ostrelle::browser
