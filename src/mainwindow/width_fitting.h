#pragma once
// The two width percentages of the main window (the list's share of the window, the label
// column's share of the form) as plain functions: fitting the window to its contents, widening
// the columns to given minimums, and dragging the two separators. The window gathers texts,
// fonts and rectangles into an input struct and applies the result. No widgets here.
#include "platform_gui/text_measurer.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace ostrelle::mainwindow {

// --- Measuring ---

// The width of `text` on one line in whole pixels, with the font's size cut to whole points.
int measuredTextWidth(const platform::TextMeasurer &measurer, const QString &text, const platform::FontSpec &font);
// The height of `text` wrapped at `width` in whole pixels, with the font's size cut to whole
// points.
int measuredTextHeight(const platform::TextMeasurer &measurer, const QString &text, const platform::FontSpec &font,
                       int width);

// --- Screens ---

// The screens that `window` overlaps, the largest overlap first; equal overlaps keep the
// order of `screens`.
QList<QRect> overlappedScreens(const QRect &window, const QList<QRect> &screens);
// The screen that the fitting works with: the one the window overlaps most; when it overlaps
// none, the one nearest to it; with no screens at all, `primary`.
QRect fittingScreen(const QRect &window, const QList<QRect> &screens, const QRect &primary);
// The window's right edge lies less than 20 px short of the screen's right edge, or beyond it.
bool snappedRight(const QRect &window, const QRect &screen);

// --- Fitting the window to its contents (set_window_widths) ---

struct ListRowText {
    QString text;  // the row's column-0 text
    int depth = 0;
    bool bold = false;
};

struct PropertyRowText {
    QString type;
    QString label;  // the static label's text
    QString value;  // the real value, also of a masked password
};

struct FittingInput {
    QRect window;  // the content area's left, top, width and height
    int minimumWidth = 600;
    QRect screen;  // chosen by fittingScreen
    double searchBoxPercent = 30;
    double formLabelsPercent = 30;

    platform::FontSpec listFont;  // each row's own bold state replaces the font's
    int listIndentation = 0;      // how far the list indents a row per level of depth
    std::vector<ListRowText> listRows;

    std::vector<PropertyRowText> rows;  // PropertiesOrder, in display order
    platform::FontSpec labelFont;       // PropertyLabel
    platform::FontSpec valueFont;       // PropertyValueInput
    QString titleText;                  // TitleLabel
    platform::FontSpec titleFont;
    QString descriptionLabelText;       // DescriptionLabel; counts only while the description holds text
    platform::FontSpec descriptionLabelFont;
    bool descriptionHasText = false;
};

// The list width that shows every row's title in full, each row indented as the list indents
// it: 10 for an empty list.
int minWidthBox(const FittingInput &input, const platform::TextMeasurer &measurer);
// The label column width that shows every label (and the description's label) in full.
int minWidthLabels(const FittingInput &input, const platform::TextMeasurer &measurer);
// The value column width that shows every value with its row's buttons.
int minWidthValues(const FittingInput &input, const platform::TextMeasurer &measurer);

struct Fitting {
    double searchBoxPercent = 30;
    double formLabelsPercent = 30;
    int windowWidth = 0;
    // When set, the window moves so that its right edge lies here (computed from the width as
    // the window took it): it was snapped to its screen's right edge before the fitting.
    std::optional<int> rightEdge;
};

// Chooses the window's width and both percentages so that list, labels and values show their
// texts in full. The window never becomes narrower than its minimum width nor wider than the
// screen, and shrinks only when its contents need at most 60 percent of its width. Without
// property rows the label percentage stays as it is.
Fitting fitWidths(const FittingInput &input, const platform::TextMeasurer &measurer);

// --- Widening the columns for the folder form (adjust_withs_to_required_min) ---

struct Percentages {
    double searchBox = 30;
    double formLabels = 30;
};

// Raises the label percentage while the labels are narrower than `labelsMin` and the values
// can spare it (up to 60), else lowers the list percentage while both columns are too narrow
// (down to 15), one whole step at a time. The window's width stays.
Percentages requiredMinPercentages(int windowWidth, Percentages current, int labelsMin, int valuesMin);
// The same steps, for the columns as the form shows them (formEdges: the label and value widths
// after the gaps around and between them): the label inputs of an edited record get at least
// `labelWidthMin` where the values keep `valueWidthMin`.
Percentages shownColumnsPercentages(int windowWidth, Percentages current, int labelWidthMin, int valueWidthMin);

// --- Dragging the separators ---

// Which separator the mouse press took: the list/form one ("box") or the label/value one
// ("form").
enum class DragSeparator { None, Box, Form };

// The percentages after a drag to window x: the list between 15 and 60 percent of the window,
// the labels between 16 and 60 percent of the form. A drag that took no separator changes none.
Percentages dragPercentages(DragSeparator separator, int x, int windowWidth, Percentages current);

} // namespace ostrelle::mainwindow
