// The busy wheel: spokes round an empty middle, the strongest one going round, drawn as a wheel
// (not a filled square) in the text colour, and turning only while it is shown.
#include "widgets/progress_wheel.h"
#include "test_registry.h"

#include <QImage>
#include <QTest>

using namespace ostrelle;

class ProgressWheelTest : public QObject {
    Q_OBJECT

private slots:
    void spokes_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("phase");
        QTest::newRow("design size, at the top") << 22 << 0;
        QTest::newRow("design size, half round") << 22 << 6;
        QTest::newRow("scaled for a larger font, last spoke") << 44 << 11;
    }

    // Twelve spokes of one length inside the square, none reaching the middle; the strongest
    // at the phase, each one behind it fainter.
    void spokes()
    {
        QFETCH(int, side);
        QFETCH(int, phase);
        const QList<WheelSpoke> spokes = wheelSpokes(side, phase);
        QCOMPARE(spokes.size(), ProgressWheel::kSpokes);
        const QRectF square(0, 0, side, side);
        const QPointF middle = square.center();
        for (const WheelSpoke &spoke : spokes) {
            QVERIFY(square.contains(spoke.line.p1()) && square.contains(spoke.line.p2()));
            QVERIFY(qAbs(spoke.line.length() - spokes[0].line.length()) < 1e-9);
            QVERIFY(QLineF(middle, spoke.line.p1()).length() >= side / 5.0);
        }
        for (int behind = 1; behind < ProgressWheel::kSpokes; ++behind) {
            const int spoke = (phase - behind + ProgressWheel::kSpokes) % ProgressWheel::kSpokes;
            const int ahead = (spoke + 1) % ProgressWheel::kSpokes;
            QVERIFY(spokes[spoke].opacity < spokes[ahead].opacity);
            QVERIFY(spokes[spoke].opacity > 0);
        }
        QCOMPARE(spokes[phase].opacity, 1.0);
        // The strongest spoke points from the middle towards its place on the round.
        const QPointF top(middle.x(), 0);
        QCOMPARE(phase == 0, QLineF(spokes[phase].line.p2(), top).length() < side / 4.0);
    }

    // Drawn at the login window's 22 pixels: ink in all four quarters of the square, the middle
    // and most of the square left empty, and the ink in the text colour.
    void drawnAsAWheel()
    {
        QWidget window;
        window.resize(60, 60);
        auto *wheel = new ProgressWheel(&window);
        wheel->setGeometry(19, 19, 22, 22);
        window.show();
        const QImage image = wheel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ink = wheel->palette().color(QPalette::WindowText);
        const QColor paper = window.palette().color(QPalette::Window);
        int inked = 0;
        int quarters[4] = {};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == paper)
                    continue;
                ++inked;
                ++quarters[(x >= image.width() / 2 ? 1 : 0) + (y >= image.height() / 2 ? 2 : 0)];
            }
        }
        QVERIFY2(inked < image.width() * image.height() / 2, qPrintable(QString::number(inked)));
        for (const int quarter : quarters)
            QVERIFY(quarter > 0);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), paper);
        bool inkFound = false;
        for (int y = 0; y < image.height() && !inkFound; ++y) {
            for (int x = 0; x < image.width() && !inkFound; ++x)
                inkFound = image.pixelColor(x, y) == ink;
        }
        QVERIFY(inkFound);
    }

    // It turns while shown and stops when hidden; each step moves the strongest spoke on and
    // draws the wheel anew.
    void turnsWhileShown()
    {
        QWidget window;
        window.resize(60, 60);
        auto *wheel = new ProgressWheel(&window);
        wheel->setGeometry(19, 19, 22, 22);
        wheel->hide();
        window.show();
        QVERIFY(!wheel->isSpinning());
        wheel->show();
        QVERIFY(wheel->isSpinning());
        const QImage before = wheel->grab().toImage();
        const int phase = wheel->phase();
        wheel->step();
        QCOMPARE(wheel->phase(), (phase + 1) % ProgressWheel::kSpokes);
        QVERIFY(wheel->grab().toImage() != before);
        for (int step = 1; step < ProgressWheel::kSpokes; ++step)
            wheel->step();
        QCOMPARE(wheel->phase(), phase);
        wheel->hide();
        QVERIFY(!wheel->isSpinning());
        wheel->show();
        window.hide();
        QVERIFY(!wheel->isSpinning());
    }
};

OSTRELLE_REGISTER_TEST(ProgressWheelTest)

#include "tst_progress_wheel.moc"
