/*
 * Pins the arithmetic that lays out the main window's form, with plain numbers in and out and no
 * window opened. formEdges turns the window's width and two percentages into five x positions, and
 * formWidths places the controls on them. formHeight works down from the description to the
 * buttons, the bottom and the window's minimum height; the scroll functions take over where the
 * screen has no more room. Most results are turned into one line of text by describe(), so that
 * one comparison covers a whole struct and a failure shows all its values.
 */
#include "mainwindow/form_geometry.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle::mainwindow;

namespace {

// B is the right edge of the list, L and R the form's edges, LR the right end of the labels and V
// the left end of the values.
QString describe(const FormEdges &edges)
{
    return QStringLiteral("B %1 L %2 R %3 LR %4 V %5")
        .arg(edges.search_passwords_box_right).arg(edges.Form_left).arg(edges.form_right)
        .arg(edges.form_labels_right).arg(edges.form_values_left);
}

QString describe(const RowWidths &row)
{
    return QStringLiteral("%1: label %2+%3 value %4+%5 lines %6-%7 %8-%9")
        .arg(row.index).arg(row.labelLeft).arg(row.labelWidth).arg(row.valueLeft).arg(row.valueWidth)
        .arg(row.labelLineX1).arg(row.labelLineX2).arg(row.valueLineX1).arg(row.valueLineX2);
}

// An unset value prints as "-", which keeps "leave it alone" apart from a real 0 in the expected
// texts.
QString optional(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The two optional values go in through one arg() call, which fills %1 and %2 together; the calls
// after it take the lowest marker left, so their order has to follow the format.
QString describe(const FormHeight &height)
{
    return QStringLiteral("desc %1 buttons %2 bottom %3 handle %4 min %5 height %6")
        .arg(optional(height.descriptionTop), optional(height.buttonsTop)).arg(height.bottom)
        .arg(height.labelHandleTop).arg(height.minimumHeight).arg(optional(height.windowHeight));
}

// The record form of a window 800 × 462 with both percentages at 30, its description laid out
// at the design width.
FormWidthsInput recordForm800()
{
    // Fields not set here keep the defaults of FormWidthsInput, and the expected numbers below
    // rest on them: a changed default shows up as failures in several tests. The row indexes 3, 1,
    // 4, 2 are out of order on purpose of the row check, which expects them back in the same
    // order.
    FormWidthsInput input;
    input.windowWidth = 800;
    input.windowHeight = 462;
    input.titleLabelTextWidth = 50.7;
    input.rows = {{3, "url"}, {1, "password"}, {4, "separator"}, {2, "Hidden-Shell"}};
    return input;
}

} // namespace

class FormGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void edges_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("listPercent");
        QTest::addColumn<double>("labelsPercent");
        QTest::addColumn<QString>("expected");

        // 30 % of 800 is 240: the list ends 10 before it and the form starts 10 after it, and R is
        // 800 - 20. The labels take 30 % of the 530 between L and R, 159, less 5: 250 + 159 - 5 =
        // 404. The values start 10 further on.
        QTest::newRow("800 at 30/30") << 800 << 30.0 << 30.0 << "B 230 L 250 R 780 LR 404 V 414";
        QTest::newRow("1000 at 15/60") << 1000 << 15.0 << 60.0 << "B 140 L 160 R 980 LR 647 V 657";
        // 210 / 100 × 16 = 33.6 rounds up; 1234 / 100 × 22.2 = 273.948 rounds up too.
        QTest::newRow("600 at 60/16") << 600 << 60.0 << 16.0 << "B 350 L 370 R 580 LR 399 V 409";
        // The list's share rounds to 274, giving 264 and 284. The labels' share is 930 × 45.5 % =
        // 423.15, rounded down to 423: 284 + 423 - 5 = 702.
        QTest::newRow("1234 at 22.2/45.5") << 1234 << 22.2 << 45.5 << "B 264 L 284 R 1214 LR 702 V 712";
    }

    void edges()
    {
        QFETCH(int, width);
        QFETCH(double, listPercent);
        QFETCH(double, labelsPercent);
        QFETCH(QString, expected);
        QCOMPARE(describe(formEdges(width, listPercent, labelsPercent)), expected);
    }

    void edgesServeTheRecordEditor()
    {
        // The record editor gets the same edges under its own struct, so its rows line up with
        // what formWidths places. The top, 102, is 10 more than 58 + 34.
        const ostrelle::editor::FormLayoutValues values = formEdges(800, 30, 30).layoutValues(formTop(58, 34));
        QCOMPARE(values.Form_left, 250);
        QCOMPARE(values.form_right, 780);
        QCOMPARE(values.form_labels_right, 404);
        QCOMPARE(values.form_values_left, 414);
        QCOMPARE(values.form_top, 102);
    }

    void titleLabelKeepsItsCopyButtonInTheForm_data()
    {
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<int>("labelWidth");
        // The form runs from 250 to 780; the copy button is 21 px wide.
        QTest::newRow("short") << 50.7 << 55;
        // The label is 5 px wider than its text: 504 + 5 = 509, and 250 + 509 + 21 is exactly the
        // form's right edge, 780.
        QTest::newRow("the button ends at the form's edge") << 504.0 << 509;
        // 505 + 5 would be 510 and push the button one pixel past the edge, so the width stops at
        // 509.
        QTest::newRow("one pixel more") << 505.0 << 509;
        QTest::newRow("100,000 characters") << 2'200'000.0 << 509;
    }

    // A title too long for the form is cut, so that its copy button stays in sight.
    void titleLabelKeepsItsCopyButtonInTheForm()
    {
        QFETCH(double, textWidth);
        QFETCH(int, labelWidth);
        FormWidthsInput input = recordForm800();
        input.titleLabelTextWidth = textWidth;
        const FormWidths out = formWidths(input);
        QCOMPARE(out.titleLabelWidth, labelWidth);
        // The button starts where the label ends, so the cap on the label's width is all that
        // holds it inside the form.
        QCOMPARE(out.titleCopyButtonLeft, 250 + labelWidth);
    }

    // The worked example: every control that the horizontal pass places.
    void recordFormAt800()
    {
        const FormWidths out = formWidths(recordForm800());
        QCOMPARE(describe(out.edges), QStringLiteral("B 230 L 250 R 780 LR 404 V 414"));

        QCOMPARE(out.searchPasswordsBoxWidth, 230);
        // The input is 24 px narrower than the list, and the reset button starts 22 px before the
        // list's right edge.
        QCOMPARE(out.searchInputWidth, 206);
        QCOMPARE(out.resetFindButtonLeft, 208);
        // The 12 × 72 handle is centred on x 240, the middle of the list/form gap, and on y 231.
        QCOMPARE(out.searchHandleLeft, 234);
        QCOMPARE(out.searchHandleTop, 195);

        QCOMPARE(out.formLeft, 250);
        // The middle of the gap between labels (404) and values (414) is 409; the handle starts 6
        // px before it.
        QCOMPARE(out.labelHandleLeft, 403);
        // Edit, Save and the sync mark stand 57, 80 and 18 px left of the form's right edge, 780.
        QCOMPARE(out.editButtonLeft, 723);
        QCOMPARE(out.saveButtonLeft, 700);
        QCOMPARE(out.syncedAtCanvaLeft, 762);
        // Delete keys off the description's width before the pass (288 in the design).
        QCOMPARE(out.deleteButtonLeft, 492);
        QCOMPARE(out.titleLabelWidth, 55);
        QCOMPARE(out.titleCopyButtonLeft, 305);
        QCOMPARE(out.titleCopyButtonTop, 67);
        QCOMPARE(out.cancelButtonLeft, 414);

        QStringList rows;
        for (const RowWidths &row : out.rows)
            rows << describe(row);
        // The values have 366 px, from 414 to 780. The password and separator rows leave 44 of
        // them free, the url and Hidden-Shell rows 66, hence 322 and 300. The lines start 4 px
        // inside each column; they end at 400, 4 px before the labels' edge, and at 754, 26 px
        // before the form's edge, whatever the row's type.
        QCOMPARE(rows, QStringList({
                           "3: label 250+154 value 414+300 lines 254-400 418-754",
                           "1: label 250+154 value 414+322 lines 254-400 418-754",
                           "4: label 250+154 value 414+322 lines 254-400 418-754",
                           "2: label 250+154 value 414+300 lines 254-400 418-754",
                       }));

        QCOMPARE(out.descriptionLabelLeft, 250);
        QCOMPARE(out.descriptionLabelWidth, 154);
        QCOMPARE(out.descriptionLeft, 414);
        // The description runs from the values' left edge to the form's right edge, 780 - 414, and
        // unlike the rows it leaves no room beside it.
        QCOMPARE(out.descriptionWidth, std::optional<int>(366));
        QCOMPARE(out.folderTitleLabelLeft, 250);
        QCOMPARE(out.folderTitleLabelWidth, 154);
        // The 200 × 200 key picture, centred on the form and the window's height.
        QCOMPARE(out.keyGreyBigLeft, 415);
        // Half the window's height is 231, less half the picture's 200.
        QCOMPARE(out.keyGreyBigTop, 131);
        // The folder form: Cancel under the labels, the title input and Save at the values.
        QCOMPARE(out.folderTitleInput2Left, 414);
        QCOMPARE(out.cancelFolderButtonLeft, 250);
        QCOMPARE(out.saveFolderButtonLeft, 414);
    }

    void descriptionByView_data()
    {
        QTest::addColumn<bool>("descriptionVisible");
        QTest::addColumn<bool>("labelVisible");
        QTest::addColumn<int>("widthBefore");
        QTest::addColumn<QString>("expected");

        // The first pass of the record form puts the description under the values; from the
        // second pass on Delete starts where the values start.
        QTest::newRow("record form, first pass") << true << true << 288 << "desc 414+366 delete 492 folder title 154";
        // Delete is placed at 780 less the width passed in: 780 - 366 = 414. That is why one pass
        // is not enough for it after the description's width has changed.
        QTest::newRow("record form, next pass") << true << true << 366 << "desc 414+366 delete 414 folder title 154";
        // With the description shown but its label hidden, the description and the folder title
        // take the whole form, 250 to 780.
        QTest::newRow("folder information") << true << false << 366 << "desc 250+530 delete 414 folder title 530";
        // A hidden description gets no width, and its left edge follows the old one: 780 - 288 =
        // 492.
        QTest::newRow("hidden") << false << true << 288 << "desc 492+- delete 492 folder title 154";
        // The hidden label alone does not widen the folder title; the description has to be
        // visible too.
        QTest::newRow("hidden, no label") << false << false << 366 << "desc 414+- delete 414 folder title 154";
    }

    void descriptionByView()
    {
        QFETCH(bool, descriptionVisible);
        QFETCH(bool, labelVisible);
        QFETCH(int, widthBefore);
        QFETCH(QString, expected);
        FormWidthsInput input = recordForm800();
        input.descriptionVisible = descriptionVisible;
        input.descriptionLabelVisible = labelVisible;
        input.descriptionWidth = widthBefore;
        const FormWidths out = formWidths(input);
        QCOMPARE(QStringLiteral("desc %1+%2 delete %3 folder title %4")
                     .arg(out.descriptionLeft).arg(optional(out.descriptionWidth))
                     .arg(out.deleteButtonLeft).arg(out.folderTitleLabelWidth),
                 expected);
    }

    void handlesFollowTheWindow()
    {
        FormWidthsInput input = recordForm800();
        // Odd sizes for window and handle make each half end in .5, so that a change of the
        // rounding moves a result by a pixel.
        input.windowWidth = 1001;
        input.windowHeight = 601;
        input.searchBoxPercent = 15;
        input.searchHandleSize = QSize(13, 71);
        input.rows.clear();
        const FormWidths out = formWidths(input);
        // B = round(150.15) - 10 = 140; the handle's half widths and heights round away from 0.
        QCOMPARE(out.searchHandleLeft, 140 + 10 - 7);
        QCOMPARE(out.searchHandleTop, 301 - 36);
        // Half of 601 rounds up to 301, less 100 for the picture.
        QCOMPARE(out.keyGreyBigTop, 201);
        // L 160, R 981: the middle 570.5 rounds up.
        QCOMPARE(out.keyGreyBigLeft, 471);
        // No rows in, no rows out: the other controls are placed all the same.
        QVERIFY(out.rows.empty());
    }

    void formHeight_data()
    {
        QTest::addColumn<bool>("descriptionVisible");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("descriptionHeight");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<bool>("api");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<QString>("expected");

        // Buttons end at 400 in a window 420 high: the gap of 20 is below the margin.
        QTest::newRow("grows, 32 margin") << true << 280 << 92 << true << false << 420
                                          << "desc 280 buttons 380 bottom 400 handle 215 min 432 height 432";
        // With the API on, the margin under the form is 55 instead of 32: 400 + 55 = 455.
        QTest::newRow("grows, 55 margin") << true << 280 << 92 << true << true << 420
                                          << "desc 280 buttons 380 bottom 400 handle 215 min 455 height 455";
        // 400 + 32 is just the window's height, so no new height is asked for. The handle's top is
        // the middle of 102 and 400, less 36: 215.
        QTest::newRow("gap equals margin") << true << 280 << 92 << true << false << 432
                                           << "desc 280 buttons 380 bottom 400 handle 215 min 432 height -";
        // A short form: at least 300, and a taller window keeps its height.
        QTest::newRow("short form") << true << 100 << 50 << false << false << 462
                                    << "desc 100 buttons - bottom 150 handle 90 min 300 height -";
        // A hidden description still pushes the buttons 8 px below its bottom.
        QTest::newRow("hidden description, buttons") << false << 200 << 120 << true << false << 462
                                                     << "desc - buttons 328 bottom 348 handle 189 min 380 height -";
        // With neither description nor buttons, the form ends 8 px above the description's place:
        // 200 - 8 = 192.
        QTest::newRow("hidden description, no buttons") << false << 200 << 120 << false << false << 462
                                                        << "desc - buttons - bottom 192 handle 111 min 300 height -";
        // The minimum falls again with the form.
        QTest::newRow("shrinking form") << true << 100 << 20 << true << false << 900
                                        << "desc 100 buttons 128 bottom 148 handle 89 min 300 height -";
    }

    void formHeight()
    {
        QFETCH(bool, descriptionVisible);
        QFETCH(int, top);
        QFETCH(int, descriptionHeight);
        QFETCH(bool, buttons);
        QFETCH(bool, api);
        QFETCH(int, windowHeight);
        QFETCH(QString, expected);
        FormHeightInput input;
        input.descriptionVisible = descriptionVisible;
        input.descriptionTop = top;
        input.descriptionHeight = descriptionHeight;
        input.buttonsVisible = buttons;
        input.apiEnabled = api;
        input.windowHeight = windowHeight;
        // The top of the rows enters this result through the handle alone, which is centred
        // between it and the bottom.
        input.form_top = 102;
        QCOMPARE(describe(ostrelle::mainwindow::formHeight(input)), expected);
    }

    // The screen's room bounds the minimum and the height; the form then scrolls.
    void formHeightOnAScreen_data()
    {
        QTest::addColumn<int>("descriptionTop");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");

        // Buttons end at descriptionTop + 120 + 8 + 20.
        QTest::newRow("fits below the limit") << 280 << 420 << 800
                                              << "desc 280 buttons 408 bottom 428 handle 229 min 460 height 460";
        // 2148 + 32 = 2180 is cut to the limit of 800. The bottom and the handle keep their
        // unbounded places, which the scrolling needs.
        QTest::newRow("grows up to the limit") << 2000 << 420 << 800
                                               << "desc 2000 buttons 2128 bottom 2148 handle 1089 min 800 height 800";
        // A height is given although the window has it already: the margin is missing, and the
        // limit allows no more.
        QTest::newRow("already at the limit") << 2000 << 800 << 800
                                              << "desc 2000 buttons 2128 bottom 2148 handle 1089 min 800 height 800";
        // The form needs only 300, but the window is taller than the limit and is brought down to
        // it.
        QTest::newRow("past the limit, short form") << 100 << 1200 << 800
                                                    << "desc 100 buttons 228 bottom 248 handle 139 min 300 height 800";
        // The limit wins over the least height of 300.
        QTest::newRow("limit below 300") << 280 << 250 << 250
                                         << "desc 280 buttons 408 bottom 428 handle 229 min 250 height 250";
    }

    void formHeightOnAScreen()
    {
        QFETCH(int, descriptionTop);
        QFETCH(int, windowHeight);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        FormHeightInput input;
        input.descriptionTop = descriptionTop;
        input.descriptionHeight = 120;
        input.buttonsVisible = true;
        input.windowHeight = windowHeight;
        input.maximumWindowHeight = limit;
        input.form_top = 102;
        QCOMPARE(describe(ostrelle::mainwindow::formHeight(input)), expected);
    }

    void formScrollBand()
    {
        const FormEdges edges = formEdges(800, 30, 30);
        // Form_left 250; 5 px above the first row, down to the margin, to the right edge.
        QCOMPARE(ostrelle::mainwindow::formScrollBand(edges, 124, 800, 600, 32), QRect(245, 119, 555, 449));
        // The margin ends at 100 - 32 = 68, above the band's top at 119; the height stops at 0
        // instead of going negative.
        QCOMPARE(ostrelle::mainwindow::formScrollBand(edges, 124, 800, 100, 32), QRect(245, 119, 555, 0));
        // 568 is the band's bottom, 600 - 32. The form scrolls by what lies below it, and not at
        // all when the form ends higher up.
        QCOMPARE(ostrelle::mainwindow::formScrollMaximum(2148, 568), 1580);
        QCOMPARE(ostrelle::mainwindow::formScrollMaximum(400, 568), 0);
    }

    // A span of the page (rows at 124 + 30 n, 22 high) shown in the band 119..568.
    void offsetShowing_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("expected");

        QTest::newRow("shown, stays") << 0 << 124 << 146 << 0;
        // 1046 - 568 = 478, the smallest offset that shows the whole span.
        QTest::newRow("below, scrolls its bottom in") << 0 << 1024 << 1046 << 478;
        // The band's last position still counts as shown; the next row is the first that has to
        // scroll.
        QTest::newRow("just at the bottom") << 0 << 546 << 568 << 0;
        QTest::newRow("one px below") << 0 << 547 << 569 << 1;
        // At offset 900 the span lies far above the band; 124 - 119 = 5 brings its top to the
        // band's top.
        QTest::newRow("above, scrolls its top in") << 900 << 124 << 146 << 5;
        // 100 - 119 would be -19, and the page cannot scroll above its start.
        QTest::newRow("never below 0") << 10 << 100 << 122 << 0;
        // Aligning the bottom would give 2000 - 568 = 1432 and hide the start, so the top decides:
        // 1000 - 119 = 881.
        QTest::newRow("taller than the band shows its top") << 0 << 1000 << 2000 << 881;
    }

    void offsetShowing()
    {
        QFETCH(int, offset);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, expected);
        QCOMPARE(ostrelle::mainwindow::offsetShowing(offset, top, bottom, 119, 568), expected);
    }

    void labelHandleBetweenRowsAndBottom()
    {
        FormHeightInput input;
        input.descriptionTop = 280;
        input.descriptionHeight = 93;
        input.buttonsVisible = true;
        input.form_top = 102;
        // Middle of 102 and 401 is 251.5, rounded to 252; half of 72 is 36.
        QCOMPARE(ostrelle::mainwindow::formHeight(input).labelHandleTop, 216);
        // Half of an odd picture height: 252 - 35.5, the fraction dropped.
        input.separatorIconHeight = 71;
        QCOMPARE(ostrelle::mainwindow::formHeight(input).labelHandleTop, 216);
        // One pixel less puts the bottom at 400 and the middle at 251: 251 - 35.5 = 215.5, cut to
        // 215.
        input.descriptionHeight = 92;
        QCOMPARE(ostrelle::mainwindow::formHeight(input).labelHandleTop, 215);
    }

    void textAreaFit_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("scrollBar");

        // The height is the used text height plus 4, with the fraction dropped, and at most 150.
        QTest::newRow("one line, viewing") << 16.0 << false << 20 << "off";
        QTest::newRow("fraction dropped") << 15.9 << false << 19 << "off";
        // While editing, a field that would be lower than 50 is held at 50, and its scroll bar is
        // left as it is.
        QTest::newRow("one line, editing") << 16.0 << true << 50 << "unchanged";
        QTest::newRow("emptied while editing") << 0.0 << true << 50 << "unchanged";
        // 46 + 4 reaches 50 without the lower bound, so the scroll bar is switched off as in
        // viewing.
        QTest::newRow("exactly 50, editing") << 46.0 << true << 50 << "off";
        // 146.9 + 4 = 150.9 is cut to 150 before the comparison, so it still counts as fitting.
        QTest::newRow("exactly 150") << 146.9 << false << 150 << "off";
        QTest::newRow("just over 150") << 147.0 << false << 150 << "on";
        QTest::newRow("long, viewing") << 400.0 << false << 150 << "on";
        QTest::newRow("long, editing") << 400.0 << true << 150 << "on";
    }

    void textAreaFit()
    {
        QFETCH(double, used);
        QFETCH(bool, editing);
        QFETCH(int, height);
        QFETCH(QString, scrollBar);
        const TextAreaFit fit = ostrelle::mainwindow::textAreaFit(used, editing);
        QCOMPARE(fit.height, height);
        // The outer test asks whether the scroll bar is to be changed at all, the inner one to
        // what; an unset value is not the same as "off".
        QCOMPARE(fit.verticalScrollBar ? (*fit.verticalScrollBar ? "on" : "off") : "unchanged", scrollBar);
    }
};

OSTRELLE_REGISTER_TEST(FormGeometryTest)
#include "tst_form_geometry.moc"
