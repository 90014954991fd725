#include "mainwindow/positions.h"

#include "browser/search_passwords_box.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/form/record_form.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace ostrelle {

using namespace mainwindow;

namespace {

template <typename Control>
QString textOf(const Control *control)
{
    return control ? control->text() : QString();
}

} // namespace

FittingInput Positions::fittingInput() const
{
    FittingInput input;
    input.window = win->contentGeometry();
    input.minimumWidth = win->canvas()->minimumWidth();
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    const QScreen *primary = QGuiApplication::primaryScreen();
    input.screen = fittingScreen(input.window, screens, primary ? primary->geometry() : QRect());
    input.searchBoxPercent = win->search_passwords_box_percent;
    input.formLabelsPercent = win->FormLabelsPercent;

    const ostrelle::SearchPasswordsBox *list = win->SearchPasswordsBox;
    input.listFont = fontSpecOf(list->font());
    // Qt indents a level by the list's own indentation, which its style sets.
    input.listIndentation = list->indentation();
    // The rows as the list shows them, in one pass: the rows that follow a closed or hidden row
    // more deeply lie inside it and are not shown. A row is indented as deep as the list nests it.
    int closedAt = -1; // the depth of the closed row whose rows are being passed over
    for (int i = 0; i < list->rowCount(); ++i) {
        const browser::ListRow row = list->row(i);
        if (closedAt >= 0 && row.depth > closedAt)
            continue;
        closedAt = -1;
        if (list->itemAtRow(i)->isHidden()) {
            closedAt = row.depth;
            continue;
        }
        input.listRows.push_back(
            {row.title, std::min(row.depth, ostrelle::SearchPasswordsBox::kNestedLevels), row.bold});
        if (!row.expanded)
            closedAt = row.depth;
    }

    // A password row's value input holds the real characters behind its mask: they are
    // measured here and go nowhere else.
    // A row still waiting for its controls keeps the texts they will show.
    const PropertyRowControls &rows = win->recordForm().rows();
    for (const qint64 index : win->PropertiesOrder) {
        if (rows.made(index))
            input.rows.push_back({win->PropertyTypes.value(index), textOf(win->PropertyLabel[index]),
                                  textOf(win->PropertyValueInput[index])});
        else
            input.rows.push_back({win->PropertyTypes.value(index), rows.labelText(index), rows.valueText(index)});
    }
    input.labelFont = fontSpecOf(win->PropertyLabel[0]->font());
    input.valueFont = fontSpecOf(win->PropertyValueInput[0]->font());
    input.titleText = win->TitleLabel->text();
    input.titleFont = fontSpecOf(win->TitleLabel->font());
    input.descriptionLabelText = win->DescriptionLabel->text();
    input.descriptionLabelFont = fontSpecOf(win->DescriptionLabel->font());
    input.descriptionHasText = !win->DescriptionInput->toPlainText().isEmpty();
    return input;
}

void Positions::set_window_widths()
{
    const Fitting fitting = fitWidths(fittingInput(), *m_measurer);
    win->FormLabelsPercent = fitting.formLabelsPercent;
    win->search_passwords_box_percent = fitting.searchBoxPercent;
    win->recordForm().sharesSetByUser(true, true);
    QRect content = win->contentGeometry();
    content.setWidth(fitting.windowWidth);
    win->setContentGeometry(content);
    if (fitting.rightEdge) {
        // The width as the window took it, which its minimum or the screen may have changed.
        content = win->contentGeometry();
        content.moveLeft(*fitting.rightEdge - content.width());
        win->setContentGeometry(content);
    }
    win->set_form_widths();
    platform::constrainWindowToScreen(win);
}

void Positions::adjust_withs_to_required_min(qint64, qint64 labelsMin, qint64 valuesMin)
{
    const Percentages next =
        requiredMinPercentages(win->canvas()->width(), {win->search_passwords_box_percent, win->FormLabelsPercent},
                               int(labelsMin), int(valuesMin));
    win->search_passwords_box_percent = next.searchBox;
    win->FormLabelsPercent = next.formLabels;
    win->set_form_widths();
}

double Positions::text_width(const QString &text, const QObject *control) const
{
    const auto *label = qobject_cast<const QLabel *>(control);
    if (!label)
        return 0;
    return measuredTextWidth(*m_measurer, text, fontSpecOf(label->font()));
}

qint64 Positions::text_height(const QString &text, qint64 size, const QString &fontName, bool bold,
                              qint64 width) const
{
    // An empty family and a size of 0 stand for the default font's.
    const platform::FontSpec font{fontName, size == -1 ? 0.0 : double(size), bold};
    return measuredTextHeight(*m_measurer, text, font, int(width));
}

} // namespace ostrelle
