#pragma once
// Where the record form's property rows stand and how they look, as plain functions of the
// window's layout values, the row's type and the form's mode. The window's layout pass applies
// them to each row's controls. No widgets here.
#include "editor/form_states.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace ostrelle::editor {

// The window's layout values, as the frame computes them.
struct FormLayoutValues {
    int Form_left = 0;          // left edge of the form area
    int form_right = 0;         // right edge of the form area
    int form_labels_right = 0;  // right edge of the label column
    int form_values_left = 0;   // left edge of the value column
    int form_top = 0;           // top of the first row: the title input's bottom + 10
    int rowHeight = 22;         // the rows' inputs: rowInputHeight

    bool operator==(const FormLayoutValues &) const = default;
};

// Rows stand 30 px apart, separators included, while their inputs have the design's height.
inline constexpr int kRowPitch = 30;
// The value input's height in the window design; the separator lines are placed by it.
inline constexpr int kValueInputHeight = 22;
// The rows' inputs are as high as the design has them, or as their font needs when that is more
// (a larger desktop font): `fontNeeds` is the height at which an input shows its text whole.
int rowInputHeight(int fontNeeds);
// Rows stand as far apart as the design has them, or, with taller inputs, the design's 8 px gap
// between them.
int rowPitch(int rowHeight);

struct HorizontalLine {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
};

// Where one row's controls stand. The buttons' left edges are fixed when the row is made
// (rowButtonLefts); only their tops are here.
struct RowGeometry {
    int top = 0;  // label input, static label and value input
    int copyButtonTop = 0;
    int runButtonTop = 0;
    int menuButtonTop = 0;
    int labelLeft = 0;  // label input and static label
    int labelWidth = 0;
    int valueLeft = 0;
    int valueWidth = 0;  // narrower on rows with a run button
    HorizontalLine labelLine;
    HorizontalLine valueLine;
};

// The row at display position `position` (0 at the top), of `type`, its inputs layout.rowHeight
// high. The buttons keep their design height; in a taller row they stand in its middle.
RowGeometry rowGeometry(const FormLayoutValues &layout, qint64 position, const QString &type);

// The height at which a separator's lines lie in a row whose top is `rowTop`: 12 px below it
// for the designed input height of 22.
int separatorLineY(int rowTop, int valueInputHeight);

// The description input's top after the layout pass: right below the last listed row.
int descriptionTop(const FormLayoutValues &layout, qsizetype rowCount);

// The rows' controls stand in bands of kRowsPerBand rows, one parent widget each: Qt weighs every
// control it repaints against each sibling stacked above it, which thousands of rows on one
// parent would make cost the square of their number.
inline constexpr qint64 kRowsPerBand = 32;
// The band of the row at display position `position`.
qint64 rowBand(qint64 position);
// The stretch of the form page a band covers while `rowCount` rows are listed: from where the
// band above it ends (the page's top for the first band) down to its last row's bottom. Empty
// for a band without rows. A band covers no more, so that the mouse reaches what lies below it.
struct BandSpan {
    int top = 0;
    int bottom = 0;
};
BandSpan bandSpan(const FormLayoutValues &layout, qint64 band, qsizetype rowCount);

// A record of more rows than this makes at first only the controls of its first band and of the
// bands near the ones in sight, and those of the other rows as they come near or are asked for:
// the controls of thousands of rows cost Qt seconds to make and show.
inline constexpr qsizetype kRowsAlwaysMade = 8 * kRowsPerBand;
// The bands whose rows need their controls while bands `firstInSight` to `lastInSight` show:
// those, one more above and below for the keyboard focus to move on to, and the last band, whose
// last row takes the focus when a record has loaded. Lowest first, each band once; a negative
// `firstInSight` means that no band is in sight.
std::vector<qint64> bandsNearSight(qint64 firstInSight, qint64 lastInSight, qsizetype rowCount);

// The left edges of a new row's buttons, anchored to the window's right edge from then on.
struct RowButtonLefts {
    int menu = 0;
    int copy = 0;
    int run = 0;
};
RowButtonLefts rowButtonLefts(int windowWidth);

// The run button's picture when a row of this type is made: "link" for "url", "play" for
// "shell" and "hidden-shell"; empty for every other type, whose row has no run button.
QString runPictureName(const QString &type);
// A new row's value input is masked for "password" (any letter case) only.
bool maskedWhenMade(const QString &type);
// Only "separator" rows show their two lines.
bool separatorLinesShown(const QString &type);

// What an assistive tool reads for a row's controls: the value input by the row's label, each
// picture button by what it does to that row. An empty label reads as "value".
struct RowAccessibleNames {
    QString valueInput;
    QString copyButton;
    QString runButton;  // "Open" for a link, "Run" for a command; empty for a row without one
    QString menuButton;
};
RowAccessibleNames rowAccessibleNames(const QString &type, const QString &label);
// The label input reads as the label of its row, counted from 1 at the top: its text is the
// label itself, and a name that followed the text would be read out again at every key.
QString labelInputAccessibleName(qint64 position);

// What the layout pass does to one row's controls in the form's mode. Entries left empty are
// not changed by the pass. The label input and the value input are always enabled, the copy
// button is enabled, and the copy and run buttons take the pointing-hand cursor.
struct RowLook {
    std::optional<bool> labelInputVisible;
    bool labelInputReadOnly = false;
    bool staticLabelVisible = false;
    std::optional<bool> valueInputVisible;
    bool valueInputReadOnly = false;
    std::optional<bool> valueMasked;  // view mode masks "password" rows again; edit mode leaves it
    std::optional<QColor> inputBackground;  // label and value input; none in the dark appearance
    std::optional<bool> copyButtonVisible;
    std::optional<bool> linesVisible;
    bool menuEnabled = false;
    Qt::CursorShape menuCursor = Qt::ArrowCursor;
    QString menuPicture;
};
RowLook rowLook(const QString &type, bool editMode, const Appearance &appearance);

// Where create_properties_set puts the title: a new record made inside a folder shows the
// folder's path above it and stands lower.
struct TitlePlacement {
    int titleTop = 80;           // TitleLabel and TitleInput
    bool folderPathShown = false;
    int folderPathTop = 80;      // FolderParentTitleLabel
};
TitlePlacement titlePlacement(bool newRecordInFolder);
// The folder path label's width: its text's width + 10, cut to a whole number.
int folderPathWidth(double textWidth);
// The description's top once create_properties_set has made `rowCount` rows: the title's top
// + 47 + one row pitch per row (3 px below where the next layout pass puts it).
int descriptionTopAfterLoading(int titleTop, qsizetype rowCount, int pitch = kRowPitch);

// set_inputs_width: a title input's width for a text `textWidth` px wide in a form area
// `formWidth` px wide; between 52 and formWidth + 12, and no more than `room`, the width from its
// left edge to 12 px past the form's right edge, so that it never reaches past the window.
int titleInputWidth(double textWidth, int formWidth, int room);

} // namespace ostrelle::editor
