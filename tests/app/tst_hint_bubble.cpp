#include "app/hint_bubble.h"
#include "appearance.h"
#include "fixed_width_measurer.h"
#include "manual_timers.h"
#include "test_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTest>

using namespace ostrelle;

namespace {

struct HostWindow {
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    test::FixedWidthMeasurer measurer;
    test::ManualTimers timers;
    HintBubbles *hints = new HintBubbles(&window);

    explicit HostWindow(const QSize &size = QSize(600, 400))
    {
        window.resize(size);
        hints->setMeasurer(&measurer);
        hints->setScheduler(timers.scheduler());
        window.show();
    }
};


} // namespace

class HintBubbleTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<double>("charWidth"); // fixed measurer: lines 20 high
        QTest::addColumn<QSize>("host");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("check");
        QTest::addColumn<QRect>("alert");

        QTest::newRow("400 wide stays 400")
            << 1.0 << QSize(1000, 600) << 400 << QRect(285, 280, 430, 40) << QRect(300, 285, 400, 25)
            << QRect(675, 290, 30, 30) << QRect(665, 290, 40, 35);
        QTest::newRow("401 wide becomes 400")
            << 1.0 << QSize(1000, 600) << 401 << QRect(285, 280, 430, 40) << QRect(300, 285, 400, 25)
            << QRect(675, 290, 30, 30) << QRect(665, 290, 40, 35);
        // 15 characters of 10 px in the sheet: half of 281, rounded, is 141; wrapped at 146 they
        // take two lines.
        QTest::newRow("half the sheet")
            << 10.0 << QSize(281, 332) << 15 << QRect(55, 136, 171, 60) << QRect(70, 141, 141, 45)
            << QRect(186, 146, 30, 30) << QRect(176, 146, 40, 35);
        QTest::newRow("main window 600 wide")
            << 1.0 << QSize(600, 500) << 500 << QRect(135, 220, 330, 60) << QRect(150, 225, 300, 45)
            << QRect(425, 230, 30, 30) << QRect(415, 230, 40, 35);
        // Its icons start left of the 30-pixel box.
        QTest::newRow("empty message")
            << 10.0 << QSize(600, 400) << 0 << QRect(285, 180, 30, 40) << QRect(300, 185, 0, 25)
            << QRect(275, 190, 30, 30) << QRect(265, 190, 40, 35);
    }

    void geometry()
    {
        QFETCH(double, charWidth);
        QFETCH(QSize, host);
        QFETCH(int, characters);
        QFETCH(QRect, box);
        QFETCH(QRect, label);
        QFETCH(QRect, check);
        QFETCH(QRect, alert);
        const test::FixedWidthMeasurer measurer(charWidth);
        const HintGeometry g = hintGeometry(QString(characters, QLatin1Char('x')), host, measurer);
        QCOMPARE(g.box, box);
        QCOMPARE(g.label, label);
        QCOMPARE(g.check, check);
        QCOMPARE(g.alert, alert);
    }

    void colours_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");

        QTest::newRow("alert, dark") << true << true << QColor(95, 40, 40) << QColor(255, 0, 0);
        QTest::newRow("alert, light") << true << false << QColor(223, 53, 0) << QColor(255, 255, 255);
        QTest::newRow("success, dark") << false << true << QColor(17, 73, 27, 195) << QColor(255, 255, 255);
        QTest::newRow("success, light") << false << false << QColor(82, 170, 70) << QColor(255, 255, 255);
    }

    void colours()
    {
        QFETCH(bool, alert);
        QFETCH(bool, dark);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        const HintColours colours = hintColours(alert, dark);
        QCOMPARE(colours.fill, fill);
        QCOMPARE(colours.fill.alpha(), fill.alpha());
        QCOMPARE(colours.text, text);
    }

    // The bubble takes the colours of the appearance at the moment it is shown and paints its box
    // in them, centred in the host.
    void shownInTheAppearanceOfTheMoment_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("alert");
        QTest::newRow("light success") << false << false;
        QTest::newRow("dark success") << true << false;
        QTest::newRow("light alert") << false << true;
        QTest::newRow("dark alert") << true << true;
    }

    void shownInTheAppearanceOfTheMoment()
    {
        QFETCH(bool, dark);
        QFETCH(bool, alert);
        const test::Appearance appearance(dark);
        HostWindow host;
        host.hints->show_hint(QStringLiteral("password copied"), alert, 400);

        const QList<HintBubble *> shown = host.hints->shownHints();
        QCOMPARE(shown.size(), 1);
        HintBubble *bubble = shown.first();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->parentWidget(), &host.window);
        QCOMPARE(bubble->text(), QStringLiteral("password copied"));
        QCOMPARE(bubble->isAlert(), alert);
        QCOMPARE(bubble->colours().fill, hintColours(alert, dark).fill);
        QCOMPARE(bubble->colours().text, hintColours(alert, dark).text);
        QCOMPARE(bubble->parts().box.center(), QRect(QPoint(0, 0), host.window.size()).center());

        // A point inside the box, left of the text, shows the fill (over the host's background).
        const QImage picture = host.window.grab().toImage();
        const QRect box = bubble->parts().box;
        const QColor painted = picture.pixelColor(box.left() + 4, box.center().y());
        const QColor fill = bubble->colours().fill;
        if (fill.alpha() == 255)
            QCOMPARE(painted, fill);
        else
            QVERIFY(qAbs(painted.green() - fill.green()) < 40 && painted != host.window.palette().color(QPalette::Window));
    }

    void takesTheFocusFromTheControls()
    {
        HostWindow host;
        host.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        host.field->setFocus();
        QVERIFY(host.field->hasFocus());
        host.hints->show_hint(QStringLiteral("title copied"), false, 400);
        QVERIFY(!host.field->hasFocus());
        QCOMPARE(host.window.focusWidget(), nullptr);
    }

    // Every hide takes all hints listed: two hints 600 ms apart both go at 1000 ms, whatever the
    // third argument, and the second hint's own call later finds nothing.
    void hintsShownCloseTogetherGoTogether()
    {
        HostWindow host;
        host.hints->show_hint(QStringLiteral("first"), false, 400);
        host.timers.advanceTo(600);
        host.hints->show_hint(QStringLiteral("second"), true, 30);
        const QList<HintBubble *> shown = host.hints->shownHints();
        QCOMPARE(host.hints->HintLabelIndexes(), (QList<qint64>{1, 2}));
        QPointer<HintBubble> first = shown.at(0);
        QPointer<HintBubble> second = shown.at(1);

        host.timers.advanceTo(999);
        QVERIFY(first->isVisible() && second->isVisible());
        host.timers.advanceTo(1000);
        QVERIFY(!first->isVisible() && !second->isVisible());
        QVERIFY(host.hints->HintLabelIndexes().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull() && second.isNull());

        host.timers.advanceTo(1600);
        QCOMPARE(host.timers.pendingCount(), std::size_t(0));

        // Indexes are never reused; a new hint goes 1000 ms after it is shown.
        host.hints->show_hint(QStringLiteral("third"), false, 10);
        QCOMPARE(host.hints->HintLabelIndexes(), QList<qint64>{3});
        host.timers.advanceTo(2599);
        QCOMPARE(host.hints->shownHints().size(), 1);
        host.timers.advanceTo(2600);
        QVERIFY(host.hints->shownHints().isEmpty());
    }

    // The hide call goes with its host.
    void aClosedHostDropsItsPendingHide()
    {
        test::ManualTimers timers;
        {
            HostWindow host;
            host.hints->setScheduler(timers.scheduler());
            host.hints->show_hint(QStringLiteral("gone"), false, 400);
        }
        timers.advanceTo(1000);
    }
};

OSTRELLE_REGISTER_TEST(HintBubbleTest)
#include "tst_hint_bubble.moc"
