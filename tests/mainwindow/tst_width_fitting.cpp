/*
 * Checks the arithmetic that turns measured text into a window width, a list share and a label
 * share, all on plain rectangles and numbers with no window opened. The tests climb in steps:
 * measuring a text, the least width of the list and of the two form columns, then fitWidths, which
 * combines them with the screen's limits. Choosing a screen, snapping to its right edge, enforcing
 * minimums and dragging a separator are tested on their own. Nearly all expected pixel figures
 * rest on the fixed-width measurer, so a change to its widths shifts them throughout.
 */
#include "fixed_width_measurer.h"
#include "mainwindow/width_fitting.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::mainwindow;

namespace {

// Widths that grow with the font size, to show which size a measurement used.
class SizedMeasurer final : public platform::TextMeasurer {
public:
    double lineWidth(const QString &text, const platform::FontSpec &font) const override
    {
        // The unrounded product is returned on purpose, so that cutting the size and rounding the
        // width are left to the functions under test.
        return text.size() * font.size * 0.55;
    }
    double wrappedHeight(const QString &, const platform::FontSpec &font, double) const override
    {
        return font.size * 1.26;
    }
};

// Ten pixels a character, fifteen in bold, twenty a line.
const test::FixedWidthMeasurer kMeasurer;

const QRect kScreen(0, 0, 1920, 1080);

QString chars(int count)
{
    return QString(count, QLatin1Char('x'));
}

// A window of `width` at the left of the screen, showing a list of one top-level row of
// `listChars` characters and no property rows.
FittingInput listOnly(int width, int listChars)
{
    // The row has depth 0, so the indentation adds nothing and the list needs ten pixels a
    // character plus 40.
    FittingInput input;
    input.window = QRect(0, 40, width, 462);
    input.screen = kScreen;
    input.listRows = {{chars(listChars), 0, false}};
    return input;
}

QString describe(const Fitting &fitting)
{
    // Two decimals keep the expected strings short, 57.142… becoming 57.14. A dash stands for an
    // unset right edge, meaning the window is not held to the screen's edge.
    return QStringLiteral("width %1 list %2 labels %3 right %4")
        .arg(fitting.windowWidth)
        .arg(fitting.searchBoxPercent, 0, 'f', 2)
        .arg(fitting.formLabelsPercent, 0, 'f', 2)
        .arg(fitting.rightEdge ? QString::number(*fitting.rightEdge) : QStringLiteral("-"));
}

} // namespace

class WidthFittingTest : public QObject {
    Q_OBJECT

private slots:
    void measuringCutsSizesAndRoundsWidths()
    {
        const SizedMeasurer measurer;
        // 4 × 12 × 0.55 = 26.4: the size 12.9 counts as 12 points.
        QCOMPARE(measuredTextWidth(measurer, "abcd", {"Helvetica", 12.9, false}), 26);
        // 4 × 13 × 0.55 = 28.6 gives 29, so the width is rounded to the nearest pixel and not cut,
        // unlike the font size.
        QCOMPARE(measuredTextWidth(measurer, "abcd", {"Helvetica", 13, false}), 29);
        // 12 × 1.26 = 15.12.
        QCOMPARE(measuredTextHeight(measurer, "abcd", {"Helvetica", 12.9, false}, 100), 15);
    }

    void minWidthBox_data()
    {
        QTest::addColumn<QList<int>>("charsDepthBold");  // triples
        QTest::addColumn<int>("indentation");
        QTest::addColumn<int>("width");

        // The 10 px belong to the list itself and remain without rows; a row adds its text, its
        // indentation and 30 more, so ten characters need 100 + 30 + 10 = 140.
        QTest::newRow("empty list") << QList<int>{} << 12 << 10;
        QTest::newRow("top-level 100 px") << QList<int>{10, 0, 0} << 12 << 140;
        QTest::newRow("top-level, any indentation") << QList<int>{10, 0, 0} << 21 << 140;
        QTest::newRow("depth 2, 12 a level") << QList<int>{10, 2, 0} << 12 << 164;
        // 100 + 2 × 21 + 30 + 10.
        QTest::newRow("depth 2, 21 a level") << QList<int>{10, 2, 0} << 21 << 182;
        // Bold takes 15 px a character: 150 + 40 = 190.
        QTest::newRow("bold row") << QList<int>{10, 0, 1} << 12 << 190;
        // The three rows need 140, 80 + 3 × 12 + 40 = 156 and 160; at 21 a level the middle one
        // grows to 80 + 63 + 40 = 183.
        QTest::newRow("widest of several") << QList<int>{10, 0, 0, 8, 3, 0, 12, 0, 0} << 12 << 160;
        // The deeper row wins once each level costs 21.
        QTest::newRow("widest of several, 21 a level") << QList<int>{10, 0, 0, 8, 3, 0, 12, 0, 0} << 21 << 183;
    }

    void minWidthBox()
    {
        QFETCH(QList<int>, charsDepthBold);
        QFETCH(int, indentation);
        QFETCH(int, width);
        FittingInput input;
        input.listIndentation = indentation;
        // Each row takes three numbers: characters, depth and a bold flag. The bound i + 2 leaves
        // out an incomplete triple at the end instead of reading past the list.
        for (qsizetype i = 0; i + 2 < charsDepthBold.size(); i += 3)
            input.listRows.push_back({chars(charsDepthBold[i]), charsDepthBold[i + 1], charsDepthBold[i + 2] != 0});
        // Qualified because the slot of the same name hides the free function inside this class.
        QCOMPARE(ostrelle::mainwindow::minWidthBox(input, kMeasurer), width);
    }

    void minWidthColumns_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("valueChars");
        QTest::addColumn<int>("values");

        // round(measured × 1.055) + 40 + the row's buttons.
        QTest::newRow("url 200 px") << "url" << 20 << 317;
        // Upper case has to give the same width as "url", so the type's case must not decide the
        // buttons.
        QTest::newRow("URL") << "URL" << 20 << 317;
        QTest::newRow("separator") << "separator" << 20 << 251;
        QTest::newRow("password") << "password" << 20 << 295;
        QTest::newRow("name") << "name" << 20 << 295;
        QTest::newRow("shell") << "shell" << 20 << 317;
        QTest::newRow("hidden-shell") << "hidden-shell" << 20 << 317;
        QTest::newRow("unknown type") << "pin" << 20 << 251;
        // An empty value still needs the fixed parts: 40 + 44 = 84.
        QTest::newRow("empty value") << "name" << 0 << 84;
        // 170 × 1.055 = 179.35.
        QTest::newRow("rounded") << "name" << 17 << 263;
    }

    void minWidthColumns()
    {
        QFETCH(QString, type);
        QFETCH(int, valueChars);
        QFETCH(int, values);
        FittingInput input;
        input.rows = {{type, chars(7), chars(valueChars)}};
        QCOMPARE(minWidthValues(input, kMeasurer), values);
        // Labels are not scaled by 1.055: seven characters need 70 + 15 = 85, whatever the row's
        // type.
        QCOMPARE(minWidthLabels(input, kMeasurer), 85);
    }

    void minWidthLabelsCountsTheDescriptionWithText()
    {
        FittingInput input;
        input.rows = {{"name", chars(4), ""}, {"password", chars(8), ""}};
        input.descriptionLabelText = chars(11);
        // The wider label counts, 80 + 15 = 95. The description's label is longer but is left out
        // while the description has no text.
        QCOMPARE(minWidthLabels(input, kMeasurer), 95);
        input.descriptionHasText = true;
        QCOMPARE(minWidthLabels(input, kMeasurer), 128);
        input.rows.clear();
        QCOMPARE(minWidthLabels(input, kMeasurer), 128);
        // The description adds to the label column only; without rows the value column needs
        // nothing.
        QCOMPARE(minWidthValues(input, kMeasurer), 0);
        input.descriptionHasText = false;
        QCOMPARE(minWidthLabels(input, kMeasurer), 0);
    }

    void fitListOnly_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("listChars");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("expected");

        // Without property rows the form needs 300 px; the list its row + 40.
        QTest::newRow("needs 700 of 1000: stays") << 1000 << 36 << 1920 << "width 1000 list 57.14 labels 33.00 right -";
        // 200 + 300 = 500 is less than 60 percent of 1000, so the window shrinks to that 60
        // percent, not to the 500 itself.
        QTest::newRow("needs 500 of 1000: 60 percent") << 1000 << 16 << 1920 << "width 600 list 40.00 labels 33.00 right -";
        // An empty row still needs 40 px. 60 percent of 800 would be 480, but the width stops at
        // 600; 40 / 340 = 11.8 percent is raised to the least list share, 15.
        QTest::newRow("needs 340 of 800: minimum") << 800 << 0 << 1920 << "width 600 list 15.00 labels 33.00 right -";
        // A list of 700 beside the form's 300 would take 70 percent: the window widens in 5 px
        // steps until the list takes at most 60.
        QTest::newRow("list over 60 percent") << 665 << 66 << 1920 << "width 1170 list 59.83 labels 33.00 right -";
        // The list's 1540 px would need a window of about 2567 px to stay within 60 percent, so
        // the screen's width ends the widening and the share stays at its cap.
        QTest::newRow("wider than the screen") << 665 << 150 << 1200 << "width 1200 list 60.00 labels 33.00 right -";
    }

    void fitListOnly()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, listChars);
        QFETCH(int, screenWidth);
        QFETCH(QString, expected);
        // Only the screen's width changes afterwards; the window's left edge is at 0, so no row
        // here reports a right edge.
        FittingInput input = listOnly(windowWidth, listChars);
        input.screen.setWidth(screenWidth);
        // Without property rows the label share stays as it was.
        input.formLabelsPercent = 33;
        QCOMPARE(describe(fitWidths(input, kMeasurer)), expected);
    }

    void fitWithRows()
    {
        FittingInput input = listOnly(665, 4);
        input.listIndentation = 12;
        input.listRows.front().depth = 1;  // 40 + 12 + 30 + 10 = 92
        input.titleText = QStringLiteral("Bank");
        // The list share is 92 / 450 = 20.44 percent, and the label share is 95 of the columns'
        // 358, which is 26.54 percent.
        input.rows = {{"name", chars(4), chars(17)}, {"password", chars(8), chars(12)}};
        // Labels 95, values 263 (name: 179 + 40 + 44), the title 75: the contents need 450;
        // that is more than 60 percent of 665, so the window keeps its width.
        QCOMPARE(describe(fitWidths(input, kMeasurer)), QStringLiteral("width 665 list 20.44 labels 26.54 right -"));

        // A title wider than both columns sets the form's width; the shares stay those of the columns.
        input.titleText = chars(60);  // 635
        // 92 + 635 = 727 is more than the window has, so it widens to that. The list's 92 / 727 =
        // 12.7 percent is raised to 15.
        QCOMPARE(describe(fitWidths(input, kMeasurer)), QStringLiteral("width 727 list 15.00 labels 26.54 right -"));
    }

    void fitWidensUntilTheColumnsFit()
    {
        // A label of 615 px beside a separator row that needs 40: the label share is capped at 60,
        // so the window widens in 5 px steps until 60 percent of the form holds the label.
        FittingInput input = listOnly(665, 0);
        input.listRows.clear();
        input.rows = {{"separator", chars(60), ""}};
        // With the list at 15 percent the form has 85: at 1205 px the labels get 1205 × 0.85 × 0.6
        // = 614.55, just short of 615; the next step, 1210, gives 617.1.
        QCOMPARE(describe(fitWidths(input, kMeasurer)), QStringLiteral("width 1210 list 15.00 labels 60.00 right -"));
        input.screen.setWidth(1000);
        // The screen ends the widening before the label fits; the shares keep their limits.
        QCOMPARE(describe(fitWidths(input, kMeasurer)), QStringLiteral("width 1000 list 15.00 labels 60.00 right -"));
        // A narrow label share is raised to 16.
        input.screen.setWidth(1920);
        input.rows = {{"url", "", chars(80)}};
        // An empty label needs 15 px beside 844 + 40 + 66 = 950 for the value, under 2 percent of
        // the form.
        QCOMPARE(fitWidths(input, kMeasurer).formLabelsPercent, 16.0);
    }

    void snapping_data()
    {
        QTest::addColumn<int>("shortOfScreenEdge");
        QTest::addColumn<bool>("snapped");

        QTest::newRow("10 px short") << 10 << true;
        QTest::newRow("19 px short") << 19 << true;
        // The limit is exclusive: 19 px short still counts as near, 20 does not.
        QTest::newRow("20 px short") << 20 << false;
        QTest::newRow("30 px short") << 30 << false;
        QTest::newRow("flush") << 0 << true;
        QTest::newRow("beyond the edge") << -40 << true;
    }

    // A window near its screen's right edge stays flush with it after fitting.
    void snapping()
    {
        QFETCH(int, shortOfScreenEdge);
        QFETCH(bool, snapped);
        const QRect screen(1920, 0, 1280, 1024);
        // The screen ends at 1920 + 1280 = 3200, one more than QRect::right() returns; the window
        // is placed the given distance short of that.
        const QRect window(3200 - shortOfScreenEdge - 700, 100, 700, 400);
        QCOMPARE(snappedRight(window, screen), snapped);

        FittingInput input = listOnly(700, 16);
        input.window = window;
        input.screen = screen;
        const Fitting fitting = fitWidths(input, kMeasurer);
        // The list's 200 and the form's 300 are over 60 percent of 700, so the width stays and
        // only the edge differs between the rows.
        QCOMPARE(fitting.windowWidth, 700);
        QCOMPARE(fitting.rightEdge, snapped ? std::optional<int>(3200) : std::nullopt);
    }

    void fittingScreen_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");

        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside the left") << QRect(100, 100, 700, 400) << left;
        // 120 px of the window lie on the left screen and 580 on the right; at x = 1500 it is 420
        // against 280, and at 1570 it is 350 on each.
        QTest::newRow("mostly on the right") << QRect(1800, 100, 700, 400) << right;
        QTest::newRow("mostly on the left") << QRect(1500, 100, 700, 400) << left;
        // Equal overlaps: the screen listed first.
        QTest::newRow("equal overlap") << QRect(1570, 100, 700, 400) << left;
        // Off every screen (a display was removed): the nearest one.
        QTest::newRow("off screen, right") << QRect(3400, 100, 700, 400) << right;
        QTest::newRow("off screen, below the left") << QRect(300, 1300, 700, 400) << left;
    }

    void fittingScreen()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        // The third rectangle matches neither screen, so a wrong fall back to the primary would
        // show in any row.
        QCOMPARE(ostrelle::mainwindow::fittingScreen(window, screens, QRect(0, 0, 800, 600)), expected);
    }

    void noScreensGivesThePrimary()
    {
        QCOMPARE(overlappedScreens(QRect(0, 0, 10, 10), {}), QList<QRect>());
        QCOMPARE(ostrelle::mainwindow::fittingScreen(QRect(0, 0, 10, 10), {}, QRect(0, 0, 800, 600)),
                 QRect(0, 0, 800, 600));
    }

    void overlappedScreensLargestFirst()
    {
        const QList<QRect> screens{QRect(0, 0, 100, 100), QRect(100, 0, 100, 100), QRect(200, 0, 100, 100),
                                   QRect(0, 500, 100, 100)};
        // The window spans x 80 to 230 and covers 100, 30 and 20 px of the second, third and first
        // screens. The fourth lies below it and must not appear at all.
        QCOMPARE(overlappedScreens(QRect(80, 0, 150, 50), screens),
                 QList<QRect>({screens[1], screens[2], screens[0]}));
    }

    void requiredMinimums_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("list");
        QTest::addColumn<double>("labels");
        QTest::addColumn<int>("labelsMin");
        QTest::addColumn<int>("valuesMin");
        QTest::addColumn<double>("newList");
        QTest::addColumn<double>("newLabels");

        // list 240, form 560, labels 168 of it.
        QTest::newRow("wide enough") << 800 << 30.0 << 30.0 << 120 << 200 << 30.0 << 30.0;
        // The label share grows by whole points: 35 percent of 560 is 196, still under 200, and 36
        // percent gives 201.6. The values keep 358 px, above their 200.
        QTest::newRow("labels widen") << 800 << 30.0 << 30.0 << 200 << 200 << 30.0 << 36.0;
        // The cap of 60 is tested before a step is added, so a fractional share can end up to one
        // point above it.
        QTest::newRow("59.5 ends at 60.5") << 1000 << 30.0 << 59.5 << 1000 << 0 << 30.0 << 60.5;
        // Labels at their cap: the list gives way, down to 16 here, where the labels fit.
        QTest::newRow("list narrows") << 800 << 30.0 << 60.0 << 400 << 300 << 16.0 << 60.0;
        QTest::newRow("both too narrow at 15") << 1000 << 15.0 << 30.0 << 1000 << 1000 << 15.0 << 30.0;
        // The values have 392 of the 500 px they need, so the labels may not grow at their cost;
        // the list gives way instead, down to its least share of 15.
        QTest::newRow("values cannot spare") << 800 << 30.0 << 30.0 << 400 << 500 << 15.0 << 30.0;
    }

    void requiredMinimums()
    {
        QFETCH(int, windowWidth);
        QFETCH(double, list);
        QFETCH(double, labels);
        QFETCH(int, labelsMin);
        QFETCH(int, valuesMin);
        QFETCH(double, newList);
        QFETCH(double, newLabels);
        const Percentages out = requiredMinPercentages(windowWidth, {list, labels}, labelsMin, valuesMin);
        // QCOMPARE allows a small relative error for doubles, so shares reached by repeated steps
        // need not match to the last bit.
        QCOMPARE(out.searchBox, newList);
        QCOMPARE(out.formLabels, newLabels);
    }

    void drag_data()
    {
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("list");
        QTest::addColumn<double>("newList");
        QTest::addColumn<double>("newLabels");

        // The separators go through an int column and are cast back in drag(), which spares the
        // enum a meta-type.
        const int box = int(DragSeparator::Box);
        const int form = int(DragSeparator::Form);
        const int none = int(DragSeparator::None);
        QTest::newRow("list to 0") << box << 0 << 30.0 << 15.0 << 30.0;
        QTest::newRow("list left of the window") << box << -50 << 30.0 << 15.0 << 30.0;
        // 240 / 800 = 30 percent. Moving the list's separator leaves the label share alone, even
        // when the list share is held at 15 or 60.
        QTest::newRow("list to 240") << box << 240 << 30.0 << 30.0 << 30.0;
        QTest::newRow("list past 60 percent") << box << 600 << 30.0 << 60.0 << 30.0;
        // The form spans 250 to 780 with the list at 30 percent.
        QTest::newRow("labels to 409") << form << 409 << 30.0 << 30.0 << 30.0;
        QTest::newRow("labels to 462") << form << 462 << 30.0 << 30.0 << 40.0;
        QTest::newRow("labels left of the form") << form << 100 << 30.0 << 30.0 << 16.0;
        QTest::newRow("labels to the form's end") << form << 780 << 30.0 << 30.0 << 60.0;
        // With the list at 50 percent the form spans 410 to 780.
        QTest::newRow("labels, list at 50") << form << 521 << 50.0 << 50.0 << 30.0;
        QTest::newRow("no separator") << none << 500 << 30.0 << 30.0 << 30.0;
    }

    void drag()
    {
        QFETCH(int, separator);
        QFETCH(int, x);
        QFETCH(double, list);
        QFETCH(double, newList);
        QFETCH(double, newLabels);
        const Percentages out = dragPercentages(DragSeparator(separator), x, 800, {list, 30});
        QCOMPARE(out.searchBox, newList);
        QCOMPARE(out.formLabels, newLabels);
    }
};

// The class has Q_OBJECT in a .cpp file, so the generated .moc has to be included after it for its
// slots to be found.
OSTRELLE_REGISTER_TEST(WidthFittingTest)
#include "tst_width_fitting.moc"
