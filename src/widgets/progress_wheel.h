#pragma once
// A busy wheel: short spokes round the middle, drawn in the text colour, the strongest one
// going round once a second while the wheel is shown. It says that the program works, not how
// far it has come.
#include <QLineF>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace ostrelle {

struct WheelSpoke {
    QLineF line;     // from the inner to the outer end, in the wheel's square
    double opacity;  // 1 for the strongest spoke, fading behind it
};

// The spokes of a wheel in a square of `side` pixels, the strongest at `phase` (0 at the top,
// then clockwise). Each spoke is as long as a quarter of the side and as far from the middle.
QList<WheelSpoke> wheelSpokes(int side, int phase);

class ProgressWheel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 1000 / kSpokes;

    explicit ProgressWheel(QWidget *parent);

    // The strongest spoke, 0 .. kSpokes - 1.
    int phase() const { return m_phase; }
    // The wheel goes round while it is shown, and only then.
    bool isSpinning() const { return m_timer.isActive(); }
    // The strongest spoke moves on by one.
    void step();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_phase = 0;
};

} // namespace ostrelle
