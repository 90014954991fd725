#include "platform_gui/contrast.h"
#include "app/hint_bubble.h"
#include "platform_gui/text_measurer.h"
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


// Characters half their font's size wide, lines the size + 4 high; each line end starts a line
// and a line wraps at whole characters.
class SizedMeasurer final : public platform::TextMeasurer {
public:
    double lineWidth(const QString &text, const platform::FontSpec &font) const override
    {
        return text.size() * font.size / 2;
    }
    double wrappedHeight(const QString &text, const platform::FontSpec &font, double width) const override
    {
        const int perLine = qMax(1, int(width / (font.size / 2)));
        int lines = 0;
        for (const QString &paragraph : text.split(QLatin1Char('\n')))
            lines += qMax(1, int((paragraph.size() + perLine - 1) / perLine));
        return lines * (font.size + 4);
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
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("icon");

        // The box: 15 before the text, the text, 5 between text and icon, and the icon's 40
        // (check) or 50 (alert) at the right end.
        QTest::newRow("400 wide stays 400")
            << 1.0 << QSize(1000, 600) << 400 << false << QRect(270, 280, 460, 40) << QRect(285, 285, 400, 25)
            << QRect(690, 290, 30, 30);
        QTest::newRow("401 wide becomes 400, alert")
            << 1.0 << QSize(1000, 600) << 401 << true << QRect(265, 280, 470, 40) << QRect(280, 285, 400, 25)
            << QRect(685, 290, 40, 35);
        // 15 characters of 10 px in the sheet: half of 281, rounded, is 141; wrapped at 146 they
        // take two lines.
        QTest::newRow("half the sheet")
            << 10.0 << QSize(281, 332) << 15 << false << QRect(40, 136, 201, 60) << QRect(55, 141, 141, 45)
            << QRect(201, 146, 30, 30);
        QTest::newRow("main window 600 wide, alert")
            << 1.0 << QSize(600, 500) << 500 << true << QRect(115, 220, 370, 60) << QRect(130, 225, 300, 45)
            << QRect(435, 230, 40, 35);
        // The icon stays inside the box.
        QTest::newRow("empty message")
            << 10.0 << QSize(600, 400) << 0 << false << QRect(270, 180, 60, 40) << QRect(285, 185, 0, 25)
            << QRect(290, 190, 30, 30);
        QTest::newRow("empty message, alert")
            << 10.0 << QSize(600, 400) << 0 << true << QRect(265, 180, 70, 40) << QRect(280, 185, 0, 25)
            << QRect(285, 190, 40, 35);
    }

    void geometry()
    {
        QFETCH(double, charWidth);
        QFETCH(QSize, host);
        QFETCH(int, characters);
        QFETCH(bool, alert);
        QFETCH(QRect, box);
        QFETCH(QRect, label);
        QFETCH(QRect, icon);
        const test::FixedWidthMeasurer measurer(charWidth);
        const HintGeometry g = hintGeometry(QString(characters, QLatin1Char('x')), host, measurer, alert);
        QCOMPARE(g.box, box);
        QCOMPARE(g.label, label);
        QCOMPARE(alert ? g.alert : g.check, icon);
        // Text and icon side by side, both in the box.
        QVERIFY(g.label.right() < icon.left());
        QVERIFY(g.box.left() < g.label.left() && icon.right() < g.box.right());
        // Text wider than the label is cut visibly.
        const QString shown = g.lines.value(0);
        QVERIFY(measurer.lineWidth(shown, hintLabelFont()) <= g.label.width());
        QCOMPARE(shown.endsWith(QChar(0x2026)), characters > g.label.width() / charWidth);
    }

    // The label is sized in the font it is drawn in (14 px), not in the larger font that sizes
    // the box's height (16 px): a measurer whose characters are half their font's size wide.
    void widthMeasuredInTheLabelsFont()
    {
        const SizedMeasurer measurer;
        const HintGeometry g = hintGeometry(QStringLiteral("password copied"), QSize(800, 500), measurer, false);
        QCOMPARE(g.textWidth, 15 * 7);
        QCOMPARE(g.box.width(), 15 + 105 + 5 + 40);
        QCOMPARE(g.lines, QStringList{QStringLiteral("password copied")});
        QVERIFY(g.label.right() < g.check.left());
    }

    // Output of several lines shows its first lines, each whole or visibly cut, as many as the
    // box holds; the last one shown ends in "..." when more follow. 7 px a character and lines
    // 18 px high in the label's font, 8 px and 20 px in the design's.
    void linesOfTheLabel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("boxHeight");

        const QString ellipsis(QChar(0x2026));
        QTest::newRow("output ending in a line end")
            << QStringLiteral("result: \"ok\n\"") << QStringList{"result: \"ok", "\""} << 60;
        QTest::newRow("Windows line ends") << QStringLiteral("one\r\ntwo\rthree")
                                           << QStringList{"one", "two", "three"} << 80;
        QStringList many{"result: \"line 1"};
        QString output = many.first();
        for (int i = 2; i <= 30; ++i) {
            output += QStringLiteral("\nline %1").arg(i);
            if (i <= 26)
                many << QStringLiteral("line %1").arg(i);
        }
        output += QStringLiteral("\"");
        // 31 lines of 20 px would make a box of 640 in a host 500 high: it takes 480 for its
        // text, which holds 26 lines of 18 px.
        many.last() += ellipsis;
        QTest::newRow("more lines than the host holds") << output << many << 500;
        QTest::newRow("a line longer than the label")
            << QString(100, QLatin1Char('a')) << QStringList{QString(56, QLatin1Char('a')) + ellipsis} << 60;
        QTest::newRow("a long line among short ones")
            << QStringLiteral("short\n") + QString(100, QLatin1Char('b'))
            << QStringList{"short", QString(56, QLatin1Char('b')) + ellipsis} << 80;
    }

    void linesOfTheLabel()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        QFETCH(int, boxHeight);
        const SizedMeasurer measurer;
        const HintGeometry g = hintGeometry(message, QSize(800, 500), measurer, false);
        QCOMPARE(g.lines, lines);
        QCOMPARE(g.box.height(), boxHeight);
        QVERIFY(g.lines.size() * 18 <= g.label.height());
        for (const QString &line : g.lines)
            QVERIFY(measurer.lineWidth(line, hintLabelFont()) <= g.label.width());
    }

    void colours_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");

        QTest::newRow("alert, dark") << true << true << QColor(95, 40, 40) << QColor(255, 160, 160);
        QTest::newRow("alert, light") << true << false << QColor(223, 53, 0) << QColor(255, 255, 255);
        QTest::newRow("success, dark") << false << true << QColor(17, 73, 27) << QColor(255, 255, 255);
        QTest::newRow("success, light") << false << false << QColor(46, 125, 50) << QColor(255, 255, 255);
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

    // Every hint's text reads on its box, and nothing behind the box shows through it.
    void textStandsOutFromItsBox_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("dark");
        QTest::newRow("alert, dark") << true << true;
        QTest::newRow("alert, light") << true << false;
        QTest::newRow("success, dark") << false << true;
        QTest::newRow("success, light") << false << false;
    }

    void textStandsOutFromItsBox()
    {
        QFETCH(bool, alert);
        QFETCH(bool, dark);
        const HintColours colours = hintColours(alert, dark);
        QCOMPARE(colours.fill.alpha(), 255);
        const double ratio = contrastRatio(colours.text, colours.fill);
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    // The measure as the guidelines give it, with their worked figures.
    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("equal") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
        QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("pure red on dark red") << QColor(Qt::red) << QColor(95, 40, 40) << 2.88;
        QTest::newRow("dark channel below the knee") << QColor(10, 10, 10) << QColor(Qt::black) << 1.06;
    }

    void contrastRatios()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(text, background) - ratio) < 0.01,
                 qPrintable(QString::number(contrastRatio(text, background))));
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
