/*
 * Draws a busy wheel and keeps it turning while it is visible. Showing the widget starts a timer,
 * each tick moves the phase on by one and asks for a repaint, and painting computes the spokes
 * anew from the current size and phase. No geometry is kept between paints, so a resize needs no
 * handling here.
 */
#include "widgets/progress_wheel.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace ostrelle {

namespace {
// The faintest spoke, the one just ahead of the strongest, still shows the wheel's round.
constexpr double kFaintest = 0.2;
} // namespace

QList<WheelSpoke> wheelSpokes(int side, int phase)
{
    const double middle = side / 2.0;
    const double inner = side * 0.25;
    // The inset leaves room for the pen's round cap: with a side of 48 the spoke ends at 24 - 4 =
    // 20, and half the pen width reaches about 2.2 further, still inside the square.
    const double outer = side * 0.5 - std::max(1.0, side / 12.0);
    QList<WheelSpoke> spokes;
    spokes.reserve(ProgressWheel::kSpokes);
    for (int spoke = 0; spoke < ProgressWheel::kSpokes; ++spoke) {
        const double angle = 2 * std::numbers::pi * spoke / ProgressWheel::kSpokes;
        const double dx = std::sin(angle);
        // Widget y grows downwards, so the negated cosine puts spoke 0 at the top and larger
        // angles run clockwise.
        const double dy = -std::cos(angle);
        // How many spokes it lies behind the strongest one.
        const int behind = ((phase - spoke) % ProgressWheel::kSpokes + ProgressWheel::kSpokes) % ProgressWheel::kSpokes;
        // At phase 0, spoke 0 is 0 behind and gets 1.0, spoke 11 is 1 behind and gets about 0.93,
        // and spoke 1 is 11 behind and gets 0.2.
        const double opacity = 1.0 - (1.0 - kFaintest) * behind / (ProgressWheel::kSpokes - 1);
        spokes.append({QLineF(middle + dx * inner, middle + dy * inner, middle + dx * outer, middle + dy * outer),
                       opacity});
    }
    return spokes;
}

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgressWheel::step);
}

void ProgressWheel::step()
{
    m_phase = (m_phase + 1) % kSpokes;
    update();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    const int side = std::min(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
    painter.setPen(QPen(palette().color(QPalette::WindowText), std::max(2.0, side / 11.0), Qt::SolidLine, Qt::RoundCap));
    for (const WheelSpoke &spoke : wheelSpokes(side, m_phase)) {
        painter.setOpacity(spoke.opacity);
        painter.drawLine(spoke.line);
    }
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    // The phase is kept, so the wheel goes on from the same spoke when shown again.
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace ostrelle
