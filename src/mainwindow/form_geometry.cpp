/*
 * Turns the window's size, two percentages and some control measurements into pixel positions.
 * formEdges derives the column edges, and formWidths builds the horizontal pass on them.
 * formHeight stacks the description and the buttons, and expects a description height that
 * textAreaFit has already settled. formScrollBand, formScrollMaximum and offsetShowing work out
 * where the form scrolls and how far. Nothing is kept between calls, so each result is only as
 * fresh as the measurements passed in.
 */
#include "mainwindow/form_geometry.h"

#include <algorithm>

namespace ostrelle::mainwindow {

editor::FormLayoutValues FormEdges::layoutValues(int form_top) const
{
    return {Form_left, form_right, form_labels_right, form_values_left, form_top};
}

// A 1000 px window at 30 and 30 percent gives a list edge of 300 - 10 = 290 and a form from 310 to
// 980. The label column then ends at 201 + 310 - 5 = 506 and the values start at 516. Both form
// edges must be set before the label edge, which is a share of their distance.
FormEdges formEdges(int windowWidth, double searchBoxPercent, double formLabelsPercent)
{
    // Divided by 100 first, then multiplied, so that halves round the same way every time.
    FormEdges edges;
    edges.search_passwords_box_right = roundPixels(windowWidth / 100.0 * searchBoxPercent) - 10;
    edges.Form_left = edges.search_passwords_box_right + 20;
    edges.form_right = windowWidth - 20;
    edges.form_labels_right =
        roundPixels((edges.form_right - edges.Form_left) / 100.0 * formLabelsPercent) + edges.Form_left - 5;
    edges.form_values_left = edges.form_labels_right + 10;
    return edges;
}

int formTop(int titleInputTop, int titleInputHeight)
{
    return titleInputTop + titleInputHeight + 10;
}

FormWidths formWidths(const FormWidthsInput &input)
{
    FormWidths out;
    const FormEdges edges = formEdges(input.windowWidth, input.searchBoxPercent, input.formLabelsPercent);
    out.edges = edges;
    const int B = edges.search_passwords_box_right;
    const int L = edges.Form_left;
    const int R = edges.form_right;
    const int V = edges.form_values_left;

    out.searchPasswordsBoxWidth = B;
    out.resetFindButtonLeft = B - 22;
    out.searchInputWidth = B - 24;
    // B + 10 is the middle of the 20 px gap: with B = 290 a handle 12 px wide starts at 294.
    out.searchHandleLeft = B + 10 - roundPixels(input.searchHandleSize.width() / 2.0);
    out.searchHandleTop = roundPixels(input.windowHeight / 2.0) - roundPixels(input.searchHandleSize.height() / 2.0);
    out.formLeft = L;
    out.labelHandleLeft = edges.form_labels_right - 1;
    out.editButtonLeft = R - input.editButtonWidth;
    out.saveButtonLeft = R - input.saveButtonWidth;
    out.syncedAtCanvaLeft = R - input.syncedAtCanvaWidth;
    // The description's width before this pass: once the description lies under its label it
    // is the value column's width, and Delete then starts where the values start.
    out.descriptionLeft = R - input.descriptionWidth;
    out.deleteButtonLeft = R - input.descriptionWidth;
    // The title's text width + 5, but no wider than leaves its copy button inside the form: a
    // longer title is drawn cut.
    const int titleRoom = std::max(0, R - L - input.titleCopyButtonWidth);
    // The cast drops a fraction, so the label cannot outgrow its room; when the form has no room
    // left, the width is 0.
    out.titleLabelWidth = static_cast<int>(std::min(input.titleLabelTextWidth + 5, double(titleRoom)));
    out.titleCopyButtonLeft = L + out.titleLabelWidth;
    out.titleCopyButtonTop = input.titleLabelTop + 8;
    out.folderTitleLabelLeft = L;
    out.folderTitleLabelWidth = edges.labelWidth();
    out.cancelButtonLeft = V;

    // Only the horizontal half of the editor's row geometry: this pass moves no row up or down.
    const editor::FormLayoutValues layout = edges.layoutValues(0);
    out.rows.reserve(input.rows.size());
    for (const PropertyRowRef &ref : input.rows) {
        const editor::RowGeometry row = editor::rowGeometry(layout, 0, ref.type);
        out.rows.push_back({ref.index, row.labelLeft, row.labelWidth, row.valueLeft, row.valueWidth,
                            row.labelLine.x1, row.labelLine.x2, row.valueLine.x1, row.valueLine.x2});
    }

    out.descriptionLabelLeft = L;
    out.descriptionLabelWidth = edges.labelWidth();
    if (input.descriptionVisible) {
        if (input.descriptionLabelVisible) {
            out.descriptionWidth = edges.valueWidth();
            out.descriptionLeft = V;
        } else {
            // The folder information view: title and description take the whole form.
            out.folderTitleLabelWidth = R - L;
            out.descriptionWidth = R - L;
            out.descriptionLeft = L;
        }
    }

    out.keyGreyBigTop = roundPixels(input.windowHeight / 2.0) - 100;
    out.keyGreyBigLeft = roundPixels((L + R) / 2.0) - 100;
    out.folderTitleInput2Left = V;
    out.cancelFolderButtonLeft = L;
    out.saveFolderButtonLeft = V;
    return out;
}

// With the description at 300, 60 px high, and 20 px buttons showing, the buttons start at 368 and
// the form ends at 388. A 32 px margin makes the minimum height 420, so a 400 px window is told to
// grow to 420.
FormHeight formHeight(const FormHeightInput &input)
{
    FormHeight out;
    const int t = input.descriptionTop;
    if (input.descriptionVisible) {
        out.descriptionTop = t;
        out.bottom = t + input.descriptionHeight;
    } else {
        out.bottom = t - 8;
    }
    if (input.buttonsVisible) {
        out.buttonsTop = t + input.descriptionHeight + 8;
        out.bottom = *out.buttonsTop + input.saveButtonHeight;
    }
    out.labelHandleTop =
        static_cast<int>(roundPixels((input.form_top + out.bottom) / 2.0) - input.separatorIconHeight / 2.0);

    const int margin = input.apiEnabled ? 55 : 32;
    out.margin = margin;
    out.minimumHeight = std::max(out.bottom + margin, 300);
    // The limit comes after the 300 px floor and wins over it: a limit of 280 gives a minimum of
    // 280.
    if (input.maximumWindowHeight)
        out.minimumHeight = std::min(out.minimumHeight, *input.maximumWindowHeight);
    // When neither case holds, windowHeight stays empty and the window keeps its size, however
    // much room is left below the form.
    if (input.windowHeight - out.bottom < margin)
        out.windowHeight = out.minimumHeight;
    else if (input.maximumWindowHeight && input.windowHeight > *input.maximumWindowHeight)
        out.windowHeight = *input.maximumWindowHeight;
    return out;
}

QRect formScrollBand(const FormEdges &edges, int formTop, int windowWidth, int windowHeight, int margin)
{
    const int left = edges.Form_left - 5;
    const int top = formTop - 5;
    return QRect(left, top, std::max(0, windowWidth - left), std::max(0, windowHeight - margin - top));
}

int formScrollMaximum(int formBottom, int bandBottom)
{
    return std::max(0, formBottom - bandBottom);
}

int offsetShowing(int offset, int top, int bottom, int bandTop, int bandBottom)
{
    // Where the span stands in the content area at the current offset.
    const int shownTop = top - offset;
    const int shownBottom = bottom - offset;
    // Covers a span that starts above the band or is too tall for it; both get their top aligned
    // with the band's. For a band from 100 to 400 at offset 50, a span from 120 to 150 shows at
    // 70, so the offset drops by 30 to 20.
    if (shownTop < bandTop || shownBottom - shownTop > bandBottom - bandTop)
        return std::max(0, offset - (bandTop - shownTop));
    // In the same band at offset 50, a span from 430 to 480 ends at 430 as shown, 30 px too low,
    // so the offset becomes 80.
    if (shownBottom > bandBottom)
        return offset + (shownBottom - bandBottom);
    return offset;
}

TextAreaFit textAreaFit(double usedTextHeight, bool editing)
{
    TextAreaFit fit;
    fit.height = static_cast<int>(usedTextHeight + 4);
    // A 20 px text gives 24, raised to 50 while editing with the scroll bar left as it was;
    // otherwise it stays 24 and the bar goes off. Exactly 150 still counts as fitting.
    if (fit.height < 50 && editing) {
        fit.height = 50;
    } else if (fit.height > 150) {
        fit.height = 150;
        fit.verticalScrollBar = true;
    } else {
        fit.verticalScrollBar = false;
    }
    return fit;
}

} // namespace ostrelle::mainwindow
