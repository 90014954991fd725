// The form geometry's entry points: the horizontal and the vertical layout pass, the fitted
// height of the description, the six computed edges, the separator drags and the width-fitting
// command. The rules are the plain functions of form_geometry.h and width_fitting.h; here the
// window only gathers their input and applies their results to its controls.
#include "mainwindow/passwords_window.h"

#include "app/hint_bubble.h"
#include "app/pictures.h"
#include "browser/search_passwords_box.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/form_geometry.h"
#include "mainwindow/form/record_form.h"
#include "mainwindow/form_scroll.h"
#include "mainwindow/positions.h"
#include "platform_gui/screen.h"
#include "store/credential.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

namespace ostrelle {

using namespace mainwindow;

namespace {

void moveLeft(QWidget *control, int left)
{
    if (control)
        control->move(left, control->y());
}

void moveTop(QWidget *control, int top)
{
    if (control)
        control->move(control->x(), top);
}

void placeHorizontally(QWidget *control, int left, int width)
{
    if (control)
        control->setGeometry(left, control->y(), width, control->height());
}

void setLineEnds(DesignLine *line, int x1, int x2)
{
    if (line)
        line->setEndPoints({x1, line->from().y()}, {x2, line->to().y()});
}

} // namespace

void PasswordsWindow::placeRowWidths(const RowWidths &row)
{
    placeHorizontally(PropertyLabelInput[row.index], row.labelLeft, row.labelWidth);
    placeHorizontally(PropertyLabel[row.index], row.labelLeft, row.labelWidth);
    placeHorizontally(PropertyValueInput[row.index], row.valueLeft, row.valueWidth);
    setLineEnds(PropertyLabelSeparatorLine[row.index], row.labelLineX1, row.labelLineX2);
    setLineEnds(PropertyValueSeparatorLine[row.index], row.valueLineX1, row.valueLineX2);
}

void PasswordsWindow::place_row_widths(qint64 position)
{
    const auto placed = static_cast<size_t>(position);
    if (position < 0 || position >= PropertiesOrder.size())
        return;
    if (placed < m_placedRows.size() && m_placedRows[placed].index == PropertiesOrder.at(position)
        && m_placedRows.size() == size_t(PropertiesOrder.size()) && m_canvas->locks().moves() == m_placedRowsMoves) {
        placeRowWidths(m_placedRows[placed]);
        return;
    }
    m_placedRows.clear();
    set_form_widths();
}

namespace {

} // namespace

// --- The computed edges ----------------------------------------------------------------------------

FormEdges PasswordsWindow::formEdges() const
{
    return mainwindow::formEdges(m_canvas->width(), search_passwords_box_percent, FormLabelsPercent);
}

int PasswordsWindow::search_passwords_box_right() const { return formEdges().search_passwords_box_right; }
int PasswordsWindow::Form_left() const { return formEdges().Form_left; }
int PasswordsWindow::form_right() const { return formEdges().form_right; }
int PasswordsWindow::form_labels_right() const { return formEdges().form_labels_right; }
int PasswordsWindow::form_values_left() const { return formEdges().form_values_left; }
int PasswordsWindow::form_top() const { return formTop(TitleInput->y(), TitleInput->height()); }

// --- The horizontal pass ---------------------------------------------------------------------------

void PasswordsWindow::set_form_widths()
{
    // A refused window has no form to lay out.
    if (!pos)
        return;
    FormWidthsInput input;
    input.windowWidth = m_canvas->width();
    input.windowHeight = m_canvas->height();
    input.searchBoxPercent = search_passwords_box_percent;
    input.formLabelsPercent = FormLabelsPercent;
    input.searchHandleSize = LayoutPartDragSearchBoxIcon->size();
    input.editButtonWidth = EditButton->width();
    input.saveButtonWidth = SaveButton->width();
    input.syncedAtCanvaWidth = SyncedAtCanva->width();
    input.descriptionVisible = !DescriptionInput->isHidden();
    input.descriptionLabelVisible = !DescriptionLabel->isHidden();
    // Delete keys off the description's width before the pass. The folder information panel
    // widens the description to the whole form: under its label again, the description's width
    // before the pass is the one it last had there, or Delete would start at the form's left
    // edge, over "+".
    if (!m_descriptionWidthUnderLabel)
        m_descriptionWidthUnderLabel = DescriptionInput->width();  // the design's
    input.descriptionWidth = input.descriptionLabelVisible ? *m_descriptionWidthUnderLabel : DescriptionInput->width();
    input.titleLabelTextWidth = pos->text_width(TitleLabel->text(), TitleLabel);
    input.titleLabelTop = TitleLabel->y();
    input.titleCopyButtonWidth = TitleCopyButton->width();
    for (const qint64 index : std::as_const(PropertiesOrder))
        input.rows.push_back({index, PropertyTypes.value(index)});

    const FormWidths out = formWidths(input);
    if (out.descriptionWidth && input.descriptionLabelVisible)
        m_descriptionWidthUnderLabel = out.descriptionWidth;
    SearchPasswordsBox->resize(out.searchPasswordsBoxWidth, SearchPasswordsBox->height());
    moveLeft(ResetFindButton, out.resetFindButtonLeft);
    SearchInput->resize(out.searchInputWidth, SearchInput->height());
    LayoutPartDragSearchBoxIcon->move(out.searchHandleLeft, out.searchHandleTop);
    for (QWidget *control : {static_cast<QWidget *>(NewPasswordButton), static_cast<QWidget *>(TitleLabel),
                             static_cast<QWidget *>(TitleInput), static_cast<QWidget *>(FolderParentTitleLabel)})
        moveLeft(control, out.formLeft);
    moveLeft(LayoutPartDragFormLabelIcon, out.labelHandleLeft);
    moveLeft(EditButton, out.editButtonLeft);
    moveLeft(SaveButton, out.saveButtonLeft);
    moveLeft(SyncedAtCanva, out.syncedAtCanvaLeft);
    moveLeft(DeleteButton, out.deleteButtonLeft);
    TitleLabel->resize(out.titleLabelWidth, TitleLabel->height());
    TitleCopyButton->move(out.titleCopyButtonLeft, out.titleCopyButtonTop);
    moveLeft(CancelButton, out.cancelButtonLeft);

    // The rows' copy, run and menu buttons keep their places. A load runs this pass several
    // times over thousands of rows that it finds in place each time after the first.
    if (out.rows != m_placedRows || m_canvas->locks().moves() != m_placedRowsMoves) {
        // Rows still waiting for their controls take theirs when they are made.
        for (const RowWidths &row : out.rows) {
            if (!PropertyLabelInput.waiting(row.index))
                placeRowWidths(row);
        }
        m_placedRows = out.rows;
        m_placedRowsMoves = m_canvas->locks().moves();
    }

    placeHorizontally(DescriptionLabel, out.descriptionLabelLeft, out.descriptionLabelWidth);
    placeHorizontally(DescriptionInput, out.descriptionLeft, out.descriptionWidth.value_or(DescriptionInput->width()));
    placeHorizontally(FolderTitleLabel, out.folderTitleLabelLeft, out.folderTitleLabelWidth);
    KeyGreyBig->move(out.keyGreyBigLeft, out.keyGreyBigTop);
    moveLeft(FolderTitleInput2, out.folderTitleInput2Left);
    // A folder title typed in a wider window would reach past the edge of a narrower one.
    if (!FolderTitleInput2->isHidden())
        set_inputs_width(FolderTitleInput2);
    moveLeft(CancelFolderButton, out.cancelFolderButtonLeft);
    moveLeft(SaveFolderButton, out.saveFolderButtonLeft);
    placeFormScroll();
}

// --- The vertical pass -----------------------------------------------------------------------------

void PasswordsWindow::properties_window_size()
{
    const int t = DescriptionInput->y();
    const bool descriptionShown = !DescriptionInput->isHidden();
    if (descriptionShown) {
        // Another part of the window holds the guard: nothing at all happens.
        if (BlockTriggers)
            return;
        BlockTriggers = true;
        // Cleared also when the fit fails, or the list's expansions would stay blocked.
        const auto release = qScopeGuard([this] { BlockTriggers = false; });
        set_text_area_height(DescriptionInput);
    }

    FormHeightInput input;
    input.descriptionTop = t;
    input.descriptionVisible = descriptionShown;
    input.descriptionHeight = DescriptionInput->height();
    input.buttonsVisible = !SaveButton->isHidden() || !CancelButton->isHidden() || !SaveFolderButton->isHidden();
    input.saveButtonHeight = SaveButton->height();
    input.form_top = form_top();
    input.separatorIconHeight = int(pictures::layout_drag_separator_icon().deviceIndependentSize().height());
    input.apiEnabled = CredentialInstance && CredentialInstance->api_enabled;
    input.windowHeight = m_canvas->height();
    input.maximumWindowHeight = maximumContentHeight();

    const FormHeight out = formHeight(input);
    if (out.descriptionTop) {
        moveTop(DescriptionLabel, *out.descriptionTop);
        moveTop(DescriptionInput, *out.descriptionTop);
    }
    if (out.buttonsTop) {
        for (QWidget *button : {CancelButton, SaveButton, CancelFolderButton, SaveFolderButton})
            moveTop(button, *out.buttonsTop);
    }
    moveTop(LayoutPartDragFormLabelIcon, out.labelHandleTop);
    m_canvas->setMinimumHeight(out.minimumHeight);
    if (out.windowHeight) {
        QRect content = contentGeometry();
        content.setHeight(*out.windowHeight);
        setContentGeometry(content);
    }
    platform::constrainWindowToScreen(this);
    m_formBottom = out.bottom;
    placeFormScroll();
}

// --- The scrolling band of the form ------------------------------------------------------------------

QWidget *PasswordsWindow::formPage() const
{
    return m_formScroll->page();
}

void PasswordsWindow::placeFormScroll()
{
    if (!m_formScroll)
        return;
    // Without a record (the folder form, the folder panel) the description may stand above where
    // the first row would: the band then starts with it.
    const int top = DescriptionInput->isHidden() ? form_top() : std::min(form_top(), DescriptionInput->y());
    const QRect band = formScrollBand(formEdges(), top, m_canvas->width(), m_canvas->height(),
                                      CredentialInstance && CredentialInstance->api_enabled ? 55 : 32);
    // What the page shows ends the scrolling: a form cleared after a long record has nothing
    // left below.
    const QRect shown = formPage()->childrenRect();
    m_formScroll->place(band, std::min(m_formBottom, shown.isEmpty() ? 0 : shown.bottom() + 1));
}

// The screen's available height less the window's frame and what stands above and below the
// content area (the menu bar).
int PasswordsWindow::maximumContentHeight() const
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return QWIDGETSIZE_MAX;
    const QMargins frame = platform::frameMargins(this);
    return shownOn->availableGeometry().height() - frame.top() - frame.bottom() - (height() - m_canvas->height());
}

// The text's height is measured at the width the area wraps at; the area's frame and document
// margins come on top, so that the text shows whole before the rule's 4 px are added.
void PasswordsWindow::set_text_area_height(DesignTextArea *area)
{
    if (!pos)
        return;
    const platform::FontSpec font = fontSpecOf(area->font());
    const qint64 textHeight =
        pos->text_height(area->toPlainText(), qint64(font.size), font.family, false, textAreaWrapWidth(*area));
    const TextAreaFit fit = textAreaFit(double(textHeight + textAreaChromeHeight(*area)), CancelButton->isEnabled());
    // The note of a text held in part comes under the text's room, not out of it.
    area->resize(area->width(), fit.height + area->partNoteHeight());
    if (fit.verticalScrollBar)
        area->setVerticalScrollBarPolicy(*fit.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    properties_window_size();
}

// --- Separator drags ---------------------------------------------------------------------------------

// The handles take no press of their own: it goes on to the window, which renews the session and
// receives the drag and the release that follow. The window holds the mouse for the drag, so that
// the release ends it wherever it happens, also outside the window.
bool PasswordsWindow::LayoutPartDragSearchBoxIcon_MouseDown(PictureCanvas *, int, int)
{
    pos->dragSeparators = DragSeparator::Box;
    m_canvas->grabMouse();
    return false;
}

bool PasswordsWindow::LayoutPartDragFormLabelIcon_MouseDown(PictureCanvas *, int, int)
{
    pos->dragSeparators = DragSeparator::Form;
    m_canvas->grabMouse();
    return false;
}

void PasswordsWindow::LayoutPartDragFormLabelIcon_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::LayoutPartDragFormLabelIcon_MouseExit(PictureCanvas *) {}

// A drag that took no separator changes no percentage, but still lays the form out.
void PasswordsWindow::Event_MouseDrag(int x, int)
{
    const Percentages next = dragPercentages(pos->dragSeparators, x, m_canvas->width(),
                                             {search_passwords_box_percent, FormLabelsPercent});
    search_passwords_box_percent = next.searchBox;
    FormLabelsPercent = next.formLabels;
    m_recordForm->sharesSetByUser(pos->dragSeparators == DragSeparator::Box, pos->dragSeparators == DragSeparator::Form);
    set_form_widths();
}

void PasswordsWindow::Event_MouseUp(int, int)
{
    pos->dragSeparators = DragSeparator::None;
    releaseSeparatorGrab();
}

void PasswordsWindow::releaseSeparatorGrab()
{
    if (QWidget::mouseGrabber() == m_canvas)
        m_canvas->releaseMouse();
}

// --- Width fitting -----------------------------------------------------------------------------------

bool PasswordsWindow::_WindowsAdjustWidth_Action()
{
    pos->set_window_widths();
    return true;
}

// --- Measuring ---------------------------------------------------------------------------------------

void PasswordsWindow::setTextMeasurer(const platform::TextMeasurer *measurer)
{
    pos->setMeasurer(measurer);
    m_hints->setMeasurer(measurer);
}

} // namespace ostrelle
