#include "mainwindow/width_fitting.h"

#include "editor/property_order.h"
#include "mainwindow/form_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrelle::mainwindow {

namespace {

platform::FontSpec wholePoints(platform::FontSpec font)
{
    font.size = std::trunc(font.size);
    return font;
}

// Right and bottom edges as left + width and top + height, not QRect's inclusive ones.
int rightOf(const QRect &rect)
{
    return rect.x() + rect.width();
}

int bottomOf(const QRect &rect)
{
    return rect.y() + rect.height();
}

// The gap between two rectangles; 0 when they touch or overlap.
double distanceBetween(const QRect &a, const QRect &b)
{
    const int dx = std::max({0, b.x() - rightOf(a), a.x() - rightOf(b)});
    const int dy = std::max({0, b.y() - bottomOf(a), a.y() - bottomOf(b)});
    return std::hypot(dx, dy);
}

// The room a value needs for its row's buttons: copy and menu, and run where there is one.
int buttonAllowance(const QString &type)
{
    switch (editor::propertyKind(type)) {
    case editor::PropertyKind::Password:
    case editor::PropertyKind::Name:
        return 44;
    case editor::PropertyKind::Url:
    case editor::PropertyKind::Shell:
    case editor::PropertyKind::HiddenShell:
        return 66;
    default:
        return 0;
    }
}

} // namespace

int measuredTextWidth(const platform::TextMeasurer &measurer, const QString &text, const platform::FontSpec &font)
{
    return roundPixels(measurer.lineWidth(text, wholePoints(font)));
}

int measuredTextHeight(const platform::TextMeasurer &measurer, const QString &text, const platform::FontSpec &font,
                       int width)
{
    return roundPixels(measurer.wrappedHeight(text, wholePoints(font), width));
}

QList<QRect> overlappedScreens(const QRect &window, const QList<QRect> &screens)
{
    struct Overlap {
        QRect screen;
        qint64 area = 0;
    };
    std::vector<Overlap> overlaps;
    for (const QRect &screen : screens) {
        const QRect common = window.intersected(screen);
        if (!common.isEmpty())
            overlaps.push_back({screen, qint64(common.width()) * common.height()});
    }
    std::stable_sort(overlaps.begin(), overlaps.end(),
                     [](const Overlap &a, const Overlap &b) { return a.area > b.area; });
    QList<QRect> ordered;
    for (const Overlap &overlap : overlaps)
        ordered.append(overlap.screen);
    return ordered;
}

QRect fittingScreen(const QRect &window, const QList<QRect> &screens, const QRect &primary)
{
    const QList<QRect> overlapped = overlappedScreens(window, screens);
    if (!overlapped.isEmpty())
        return overlapped.first();
    if (screens.isEmpty())
        return primary;
    // A window that lies off every screen (a display was removed) fits to the nearest one.
    return *std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
        return distanceBetween(window, a) < distanceBetween(window, b);
    });
}

bool snappedRight(const QRect &window, const QRect &screen)
{
    return rightOf(screen) - 20 < rightOf(window);
}

int minWidthBox(const FittingInput &input, const platform::TextMeasurer &measurer)
{
    int widest = 0;
    for (const ListRowText &row : input.listRows) {
        platform::FontSpec font = input.listFont;
        font.bold = row.bold;
        widest = std::max(widest, measuredTextWidth(measurer, row.text, font)
                                      + input.listIndentation * row.depth + 30);
    }
    return widest + 10;
}

int minWidthLabels(const FittingInput &input, const platform::TextMeasurer &measurer)
{
    int widest = 0;
    for (const PropertyRowText &row : input.rows)
        widest = std::max(widest, measuredTextWidth(measurer, row.label, input.labelFont) + 15);
    if (input.descriptionHasText)
        widest = std::max(widest,
                          measuredTextWidth(measurer, input.descriptionLabelText, input.descriptionLabelFont) + 18);
    return widest;
}

int minWidthValues(const FittingInput &input, const platform::TextMeasurer &measurer)
{
    int widest = 0;
    for (const PropertyRowText &row : input.rows) {
        const int text = measuredTextWidth(measurer, row.value, input.valueFont);
        widest = std::max(widest, roundPixels(text * 1.055) + 40 + buttonAllowance(row.type));
    }
    return widest;
}

Fitting fitWidths(const FittingInput &input, const platform::TextMeasurer &measurer)
{
    // Measure everything once; the loop below is arithmetic only.
    const bool snapped = snappedRight(input.window, input.screen);
    const int B = minWidthBox(input, measurer);
    const bool hasRows = !input.rows.empty();
    int L = 0;
    int V = 0;
    int F = 300;
    // With no rows no label was measured, so the label column keeps the share it has.
    double g = input.formLabelsPercent;
    if (hasRows) {
        const int T = measuredTextWidth(measurer, input.titleText, input.titleFont) + 35;
        V = minWidthValues(input, measurer);
        L = minWidthLabels(input, measurer);
        F = L + V < T ? T : L + V;
        g = std::clamp(double(L) / (L + V) * 100, 16.0, 60.0);
    }

    const int W = input.window.width();
    const int screenWidth = input.screen.width();
    int extra = 0;
    int H = 0;
    double p = 0;
    for (;;) {
        H = B + F + extra;
        // The shares come from the width the contents need, before it is widened below, so
        // a window that stays wider shares its spare room in the same proportions.
        p = double(B) / H * 100;
        bool grow = false;
        if (p < 15) {
            p = 15;
        } else if (p > 60) {
            p = 60;
            grow = true;
        }
        if (hasRows) {
            const int f = roundPixels(H / 100.0 * (100 - p));
            const int l = roundPixels(f / 100.0 * g);
            if (l < L || f - l < V)
                grow = true;
        }
        if (H < W) {
            const int sixtyPercent = roundPixels(W * 0.6);
            H = sixtyPercent < H ? W : sixtyPercent;
        }
        if (H < input.minimumWidth)
            H = input.minimumWidth;
        if (grow)
            extra += 5;
        // A screen of no size sets no cap; the loop still ends, since each pass widens the
        // candidate until both columns and the list fit.
        if (screenWidth > 0 && H >= screenWidth) {
            H = screenWidth;
            break;
        }
        if (!grow)
            break;
    }

    Fitting fitting;
    fitting.formLabelsPercent = g;
    fitting.searchBoxPercent = p;
    fitting.windowWidth = H;
    if (snapped)
        fitting.rightEdge = rightOf(input.screen);
    return fitting;
}

namespace {

// Raises the label share, else lowers the list's, while the label width that `widths` gives for
// the two shares is below its minimum. g only grows and p only shrinks, by whole steps within
// their bounds, so this ends.
template <typename Widths>
Percentages widenedLabels(Percentages current, int labelsMin, int valuesMin, Widths widths)
{
    double p = current.searchBox;
    double g = current.formLabels;
    for (;;) {
        const auto [l, v] = widths(p, g);
        if (l < labelsMin && g < 60 && v >= valuesMin)
            g += 1;
        else if (l < labelsMin && v < valuesMin && p > 15)
            p -= 1;
        else
            break;
    }
    return {p, g};
}

} // namespace

Percentages requiredMinPercentages(int windowWidth, Percentages current, int labelsMin, int valuesMin)
{
    return widenedLabels(current, labelsMin, valuesMin, [windowWidth](double p, double g) {
        const int list = roundPixels(windowWidth / 100.0 * p);
        const int f = windowWidth - list;
        const int l = roundPixels(f / 100.0 * g);
        return std::pair{l, f - l};
    });
}

Percentages shownColumnsPercentages(int windowWidth, Percentages current, int labelWidthMin, int valueWidthMin)
{
    return widenedLabels(current, labelWidthMin, valueWidthMin, [windowWidth](double p, double g) {
        const FormEdges edges = formEdges(windowWidth, p, g);
        return std::pair{edges.labelWidth(), edges.valueWidth()};
    });
}

Percentages dragPercentages(DragSeparator separator, int x, int windowWidth, Percentages current)
{
    Percentages next = current;
    if (separator == DragSeparator::Box && windowWidth > 0) {
        next.searchBox = std::clamp(100.0 / windowWidth * x, 15.0, 60.0);
    } else if (separator == DragSeparator::Form) {
        // The form's edges as the list percentage now stands.
        const FormEdges edges = formEdges(windowWidth, next.searchBox, next.formLabels);
        const int width = edges.form_right - edges.Form_left;
        // A form of no width has no column to share; keep the share rather than store a NaN.
        if (width > 0)
            next.formLabels = std::clamp(double(x - edges.Form_left) / width * 100, 16.0, 60.0);
    }
    return next;
}

} // namespace ostrelle::mainwindow
