#include "platform_gui/contrast.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace ostrelle {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// `colour` moved `step` 256ths of the way to `target`, channel by channel.
QColor mixed(const QColor &colour, const QColor &target, int step)
{
    const auto channel = [step](int from, int to) { return from + (to - from) * step / 256; };
    return QColor(channel(colour.red(), target.red()), channel(colour.green(), target.green()),
                  channel(colour.blue(), target.blue()));
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &text, const QColor &background)
{
    const double a = relativeLuminance(text);
    const double b = relativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor &colour, const QColor &background, double least)
{
    // A colour that lets the background through is judged, and lifted, as it shows there.
    const QColor rgb =
        colour.alpha() == 255 ? colour.toRgb() : mixed(background, colour, (colour.alpha() * 256 + 127) / 255);
    if (contrastRatio(rgb, background) >= least)
        return rgb;
    // Towards whichever end stands out more: it reaches at least 4.58:1 on any background.
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor target = contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    // The first step that reads; a colour on the other side of the background's lightness
    // passes through it first, so the steps are tried in order.
    for (int step = 1; step < 256; ++step) {
        const QColor candidate = mixed(rgb, target, step);
        if (contrastRatio(candidate, background) >= least)
            return candidate;
    }
    return target;
}

QColor tabPageColour(const QTabWidget *tabs)
{
    constexpr int kSide = 32;
    QImage pane(kSide, kSide, QImage::Format_RGB32);
    pane.fill(tabs->palette().color(QPalette::Window));
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.rect = pane.rect();
    option.shape = tabs->tabShape() == QTabWidget::Rounded ? QTabBar::RoundedNorth : QTabBar::TriangularNorth;
    option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    QPainter painter(&pane);
    tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, tabs);
    painter.end();
    return pane.pixelColor(kSide / 2, kSide / 2);
}

} // namespace ostrelle
