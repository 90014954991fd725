#pragma once
// Where the main window's list and form area stand, as plain functions of the window's size,
// its two width percentages and a few measurements of its controls. The window gathers those
// into an input struct, calls one function per layout pass and applies what comes back; it
// computes nothing itself. No widgets here.
#include "editor/row_layout.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <optional>
#include <vector>

namespace ostrelle::mainwindow {

// Whole pixels from a computed value: the nearest whole number, halves away from zero.
inline int roundPixels(double value)
{
    return static_cast<int>(std::lround(value));
}

// The edges that follow from the window's width and the two percentages. Every pass reads them
// anew; nothing stores them.
struct FormEdges {
    int search_passwords_box_right = 0;  // right edge of the record list
    int Form_left = 0;                   // left edge of the form area
    int form_right = 0;                  // right edge of the form area
    int form_labels_right = 0;           // right edge of the label column
    int form_values_left = 0;            // left edge of the value column

    int labelWidth() const { return form_labels_right - Form_left; }
    int valueWidth() const { return form_right - form_values_left; }
    // The values the record editor places its rows by; form_top is the title input's bottom + 10.
    editor::FormLayoutValues layoutValues(int form_top) const;
};

// The list takes `searchBoxPercent` of the window's width less 10 px, a 20 px gap follows, the
// form ends 20 px short of the right edge; the label column takes `formLabelsPercent` of the
// form's width less 5 px and the value column starts 10 px after it.
FormEdges formEdges(int windowWidth, double searchBoxPercent, double formLabelsPercent);

// The top of the first property row: 10 px below the title input.
int formTop(int titleInputTop, int titleInputHeight);

// --- The horizontal pass (set_form_widths) ---

// One property row as the form lists it: its control index and its type.
struct PropertyRowRef {
    qint64 index = 0;
    QString type;
};

struct FormWidthsInput {
    int windowWidth = 665;
    int windowHeight = 462;
    double searchBoxPercent = 30;
    double formLabelsPercent = 30;
    QSize searchHandleSize{12, 72};  // LayoutPartDragSearchBoxIcon
    int editButtonWidth = 57;
    int saveButtonWidth = 80;
    int syncedAtCanvaWidth = 18;
    int descriptionWidth = 288;       // DescriptionInput's width before the pass
    bool descriptionVisible = true;
    bool descriptionLabelVisible = true;  // hidden only in the folder information view
    double titleLabelTextWidth = 0;   // the title label's text measured in its font
    int titleLabelTop = 59;
    int titleCopyButtonWidth = 21;
    std::vector<PropertyRowRef> rows;  // PropertiesOrder, in display order, with their types
};

// The horizontal geometry of one property row; the copy, run and menu buttons are not moved.
struct RowWidths {
    qint64 index = 0;
    int labelLeft = 0;   // PropertyLabelInput and PropertyLabel
    int labelWidth = 0;
    int valueLeft = 0;   // PropertyValueInput
    int valueWidth = 0;  // narrower on rows with a run button
    int labelLineX1 = 0, labelLineX2 = 0;  // PropertyLabelSeparatorLine
    int valueLineX1 = 0, valueLineX2 = 0;  // PropertyValueSeparatorLine

    friend bool operator==(const RowWidths &, const RowWidths &) = default;
};

// What the pass sets, control by control. Lefts that several controls share are set on each
// of them by the window.
struct FormWidths {
    FormEdges edges;
    int searchPasswordsBoxWidth = 0;
    int resetFindButtonLeft = 0;
    int searchInputWidth = 0;
    int searchHandleLeft = 0;  // LayoutPartDragSearchBoxIcon, centred on the list/form gap
    int searchHandleTop = 0;   // ... and on the window's height
    int formLeft = 0;          // NewPasswordButton, TitleLabel, TitleInput, FolderParentTitleLabel
    int labelHandleLeft = 0;   // LayoutPartDragFormLabelIcon
    int editButtonLeft = 0;
    int saveButtonLeft = 0;
    int syncedAtCanvaLeft = 0;
    int deleteButtonLeft = 0;  // R minus the description's width before the pass
    int titleLabelWidth = 0;
    int titleCopyButtonLeft = 0;
    int titleCopyButtonTop = 0;
    int cancelButtonLeft = 0;
    std::vector<RowWidths> rows;
    int descriptionLabelLeft = 0;
    int descriptionLabelWidth = 0;
    int descriptionLeft = 0;
    std::optional<int> descriptionWidth;  // left alone while the description is hidden
    int folderTitleLabelLeft = 0;
    int folderTitleLabelWidth = 0;  // the label column, or the whole form in the folder view
    int keyGreyBigLeft = 0;
    int keyGreyBigTop = 0;
    int folderTitleInput2Left = 0;
    int cancelFolderButtonLeft = 0;
    int saveFolderButtonLeft = 0;
};

FormWidths formWidths(const FormWidthsInput &input);

// --- The vertical pass (properties_window_size) and the description's height ---

struct FormHeightInput {
    // The tallest content area the screen leaves room for; none: no limit.
    std::optional<int> maximumWindowHeight;
    int descriptionTop = 0;  // where the record editor left DescriptionInput
    bool descriptionVisible = true;
    int descriptionHeight = 0;  // after the description was fitted (textAreaFit)
    bool buttonsVisible = false;  // SaveButton, CancelButton or SaveFolderButton is visible
    int saveButtonHeight = 20;
    int form_top = 0;
    int separatorIconHeight = 72;  // the picture of the label/value handle
    bool apiEnabled = false;
    int windowHeight = 462;
};

struct FormHeight {
    std::optional<int> descriptionTop;  // DescriptionLabel and DescriptionInput, when visible
    std::optional<int> buttonsTop;      // CancelButton, SaveButton, CancelFolderButton, SaveFolderButton
    int bottom = 0;                     // the lowest edge of the form
    int labelHandleTop = 0;             // LayoutPartDragFormLabelIcon
    int minimumHeight = 0;              // may fall as well as rise
    std::optional<int> windowHeight;    // set only when the window must grow (or is past the limit)
    int margin = 32;                    // kept below the form
};

// The vertical pass, after the description's height has been fitted. The buttons stand 8 px
// below the description also when it is hidden; the window keeps a margin of 32 px below the
// form (55 with the remote database on) and is at least 300 px high. Neither the minimum nor
// the height passes maximumWindowHeight: the form then scrolls (FormScroll).
FormHeight formHeight(const FormHeightInput &input);

// --- The scrolling band of the form ---

// The band in which the rows, the description and the record buttons scroll: from 5 px above
// the first row down to the form's bottom margin, across the form to the window's right edge.
QRect formScrollBand(const FormEdges &edges, int formTop, int windowWidth, int windowHeight, int margin);
// How far the band scrolls: the form's bottom past the band's bottom, or 0.
int formScrollMaximum(int formBottom, int bandBottom);
// The scroll offset after which the span [top, bottom) of the page shows whole in the band
// [bandTop, bandBottom) of the content area, changing `offset` as little as possible; a span
// taller than the band shows its top.
int offsetShowing(int offset, int top, int bottom, int bandTop, int bandBottom);

struct TextAreaFit {
    int height = 0;
    // Switch the vertical scroll bar on or off; left as it is when empty.
    std::optional<bool> verticalScrollBar;
};

// The description's height for a laid-out text `usedTextHeight` high: the text + 4 px, at
// least 50 px while the form is being edited (CancelButton enabled), at most 150 px, beyond
// which it scrolls.
TextAreaFit textAreaFit(double usedTextHeight, bool editing);

} // namespace ostrelle::mainwindow
