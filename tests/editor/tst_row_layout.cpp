/*
 * Checks the arithmetic and the choices that lay out the rows of a record form: positions, bands
 * of rows, button places, visibility by type and mode, and the width of the title. The functions
 * under test take plain values and return plain structs, so no widget is created. Results with
 * many fields are folded into one line of text by the describe helpers, and a single comparison
 * then shows the whole difference when it fails. The tables are filled by the _data slots, and
 * most expected pixels derive from the constant kLayout below.
 */
#include "editor/row_layout.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::FormLayoutValues;

namespace {

// A form area from x 300 to 980, its label column ending at 499, rows from y 134.
const FormLayoutValues kLayout{300, 980, 499, 509, 134};

// Thirteen numbers go into one text. Each arg() call replaces the lowest place marker still left,
// so the order of the calls must follow the order of the markers. Both lines of a row are expected
// at the same y; if they are not, the text says "differ" and the comparison fails.
QString describe(const editor::RowGeometry &row)
{
    return QStringLiteral("top %1 copy %2 run %3 menu %4 | label %5+%6 value %7+%8 | lines %9-%10 %11-%12 y %13")
        .arg(row.top).arg(row.copyButtonTop).arg(row.runButtonTop).arg(row.menuButtonTop)
        .arg(row.labelLeft).arg(row.labelWidth).arg(row.valueLeft).arg(row.valueWidth)
        .arg(row.labelLine.x1).arg(row.labelLine.x2).arg(row.valueLine.x1).arg(row.valueLine.x2)
        .arg(row.labelLine.y == row.valueLine.y ? QString::number(row.labelLine.y) : QStringLiteral("differ"));
}

// An empty optional is a third state besides shown and hidden: the layout pass leaves that control
// as it is.
QString shown(const std::optional<bool> &visible)
{
    return visible ? (*visible ? "shown" : "hidden") : "-";
}

// What the layout pass does to a row, in words; "-" where it leaves a control's visibility.
QString describe(const editor::RowLook &look)
{
    QStringList parts;
    parts << "label " + shown(look.labelInputVisible) + (look.labelInputReadOnly ? " ro" : " rw");
    parts << QStringLiteral("static ") + (look.staticLabelVisible ? "shown" : "hidden");
    parts << "value " + shown(look.valueInputVisible) + (look.valueInputReadOnly ? " ro" : " rw") +
                 (look.valueMasked ? " masked" : "");
    // The red channel alone stands for the colour, so bg234 does not tell whether green and blue
    // match it.
    parts << (look.inputBackground ? QStringLiteral("bg%1").arg(look.inputBackground->red()) : "bg -");
    parts << "copy " + shown(look.copyButtonVisible);
    parts << "lines " + shown(look.linesVisible);
    // Any cursor other than the pointing hand is reported as "arrow".
    parts << QStringLiteral("menu ") + (look.menuEnabled ? "on " : "off ") +
                 (look.menuCursor == Qt::PointingHandCursor ? "hand " : "arrow ") + look.menuPicture;
    return parts.join(QStringLiteral("; "));
}

} // namespace

// The class has no members and no init slot, so nothing carries over from one test or table row to
// the next.
class RowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("inputHeight");
        QTest::addColumn<QString>("expected");

        // Rows 30 px apart from form_top; buttons 2 and 3 px lower; lines 12 px below the top with
        // the designed input height; rows with a run button have a value input 22 px narrower.
        QTest::newRow("0 name") << qint64(0) << "name" << 22
                                << "top 134 copy 136 run 136 menu 137 | label 300+199 value 509+427 | lines 304-495 513-954 y 146";
        QTest::newRow("1 separator") << qint64(1) << "separator" << 22
                                     << "top 164 copy 166 run 166 menu 167 | label 300+199 value 509+427 | lines 304-495 513-954 y 176";
        // The value input is 427 - 22 = 405 wide, which leaves the place for the run button.
        QTest::newRow("2 url") << qint64(2) << "url" << 22
                               << "top 194 copy 196 run 196 menu 197 | label 300+199 value 509+405 | lines 304-495 513-954 y 206";
        // The mixed case shows that the type is compared without regard to case: the row is
        // narrowed like "shell".
        QTest::newRow("3 Hidden-Shell") << qint64(3) << "Hidden-Shell" << 22
                                        << "top 224 copy 226 run 226 menu 227 | label 300+199 value 509+405 | lines 304-495 513-954 y 236";
        QTest::newRow("4 shell") << qint64(4) << "shell" << 22
                                 << "top 254 copy 256 run 256 menu 257 | label 300+199 value 509+405 | lines 304-495 513-954 y 266";
        QTest::newRow("5 password") << qint64(5) << "password" << 22
                                    << "top 284 copy 286 run 286 menu 287 | label 300+199 value 509+427 | lines 304-495 513-954 y 296";
        // A type that is not known falls back to the full width, as "name" has it.
        QTest::newRow("6 unknown type") << qint64(6) << "pin" << 22
                                        << "top 314 copy 316 run 316 menu 317 | label 300+199 value 509+427 | lines 304-495 513-954 y 326";
        // Lines at h - 30 + round((60 - h) / 2) + 1, halves up.
        QTest::newRow("input 23 high") << qint64(0) << "separator" << 23
                                       << "top 134 copy 136 run 136 menu 137 | label 300+199 value 509+427 | lines 304-495 513-954 y 147";
        // 21 - 30 + round(19.5) + 1 = 12, so the lines stand where they do for an input 22 high.
        QTest::newRow("input 21 high") << qint64(0) << "separator" << 21
                                       << "top 134 copy 136 run 136 menu 137 | label 300+199 value 509+427 | lines 304-495 513-954 y 146";
        // 20 - 30 + 20 + 1 = 11, which puts the lines at 145.
        QTest::newRow("input 20 high") << qint64(0) << "separator" << 20
                                       << "top 134 copy 136 run 136 menu 137 | label 300+199 value 509+427 | lines 304-495 513-954 y 145";
        // Inputs taller than the design's, for a larger font: rows keep 8 px between them, the
        // buttons stand in the middle of the row, the lines follow the inputs' height.
        QTest::newRow("input 29 high, row 1") << qint64(1) << "separator" << 29
                                              << "top 171 copy 176 run 176 menu 177 | label 300+199 value 509+427 | lines 304-495 513-954 y 187";
        // The pitch is 30 + 8 = 38, so row 2 starts at 134 + 76 = 210. The buttons move down by
        // half of the 8 px that the row gained, from 2 and 3 to 6 and 7 px, and the lines stand at
        // 30 - 30 + 15 + 1 = 16.
        QTest::newRow("input 30 high, row 2") << qint64(2) << "url" << 30
                                              << "top 210 copy 216 run 216 menu 217 | label 300+199 value 509+405 | lines 304-495 513-954 y 226";
    }

    void geometry()
    {
        QFETCH(qint64, position);
        QFETCH(QString, type);
        QFETCH(int, inputHeight);
        QFETCH(QString, expected);
        // The constant is copied so that the input height can vary by table row while the other
        // values stay fixed.
        FormLayoutValues layout = kLayout;
        layout.rowHeight = inputHeight;
        QCOMPARE(describe(editor::rowGeometry(layout, position, type)), expected);
    }

    // The rows' inputs and pitch: the design's up to the height a font needs beyond it.
    void rowHeightFollowsTheFont_data()
    {
        QTest::addColumn<int>("fontNeeds");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pitch");
        // A font that needs less than 22 px does not shrink the row: 22 is the lower bound.
        QTest::newRow("small font") << 18 << 22 << 30;
        QTest::newRow("the design's") << 22 << 22 << 30;
        // From 22 px on the input follows the font pixel by pixel, and the pitch stays 8 px above
        // it: 23 gives 31.
        QTest::newRow("one more") << 23 << 23 << 31;
        QTest::newRow("14 pt") << 29 << 29 << 37;
    }

    void rowHeightFollowsTheFont()
    {
        QFETCH(int, fontNeeds);
        QFETCH(int, height);
        QFETCH(int, pitch);
        QCOMPARE(editor::rowInputHeight(fontNeeds), height);
        // The pitch is computed from the expected height and not from the call above, so each
        // function is checked by itself.
        QCOMPARE(editor::rowPitch(height), pitch);
    }

    void descriptionBelowTheRows()
    {
        QCOMPARE(editor::descriptionTop(kLayout, 0), 134);
        // kLayout leaves the row height at its default, and 134 + 3 * 30 = 224 shows that this
        // default means the 30 px pitch.
        QCOMPARE(editor::descriptionTop(kLayout, 3), 224);
        FormLayoutValues tall = kLayout;
        tall.rowHeight = 29;
        QCOMPARE(editor::descriptionTop(tall, 3), 134 + 3 * 37);
        // The bands use the pitch of the taller rows too. Band 1 of 40 rows begins at row 32 and
        // ends below row 39, so it spans 1318 to 1614.
        QCOMPARE(editor::bandSpan(tall, 1, 40).top, 134 + 32 * 37);
        QCOMPARE(editor::bandSpan(tall, 1, 40).bottom, 134 + 40 * 37);
        // create_properties_set places it 3 px lower until the next pass: title top + 47 + 30 per row.
        QCOMPARE(editor::descriptionTopAfterLoading(80, 3), 217);
        // With no rows the description sits right at the offset: 115 + 47 = 162.
        QCOMPARE(editor::descriptionTopAfterLoading(115, 0), 162);
        // The last argument is the pitch, 30 when left out. With 37 the result is 80 + 47 + 111 =
        // 238.
        QCOMPARE(editor::descriptionTopAfterLoading(80, 3, 37), 80 + 47 + 3 * 37);
    }

    // Bands of 32 rows tile the page from its top down to the last row, each ending at the
    // bottom of its own last row; rows run from y 134, 30 px apart.
    void bandsCoverTheirRows_data()
    {
        QTest::addColumn<qint64>("band");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        // Band 0 starts at 0 and not at 134, so it also covers the part of the page above the
        // rows. Its end follows from the rows it has: 134 + 3 * 30 = 224.
        QTest::newRow("first of 3 rows") << qint64(0) << 3 << 0 << 224;
        QTest::newRow("first, full") << qint64(0) << 70 << 0 << 134 + 32 * 30;
        QTest::newRow("second, full") << qint64(1) << 70 << 134 + 32 * 30 << 134 + 64 * 30;
        // Rows 64 to 69 are left for the third band, and it stops after them instead of running
        // for a full 32 rows.
        QTest::newRow("third, 6 rows") << qint64(2) << 70 << 134 + 64 * 30 << 134 + 70 * 30;
        QTest::newRow("second, exactly full") << qint64(1) << 64 << 134 + 32 * 30 << 134 + 64 * 30;
        // A band behind the last row is empty: top and bottom are equal.
        QTest::newRow("past the rows") << qint64(2) << 64 << 134 + 64 * 30 << 134 + 64 * 30;
        // The top is still computed from the band number, 5 * 32 = 160 rows down, and is not
        // pulled back to the last row.
        QTest::newRow("far past the rows") << qint64(5) << 3 << 134 + 160 * 30 << 134 + 160 * 30;
        // Without rows even the first band is empty, although the space above the rows exists.
        QTest::newRow("first without rows") << qint64(0) << 0 << 0 << 0;
    }

    void bandsCoverTheirRows()
    {
        QFETCH(qint64, band);
        QFETCH(int, rows);
        QFETCH(int, top);
        QFETCH(int, bottom);
        const editor::BandSpan span = editor::bandSpan(kLayout, band, rows);
        QCOMPARE(span.top, top);
        QCOMPARE(span.bottom, bottom);
    }

    // The bands whose rows get their controls: those in sight, one more on each side, and the last.
    void bandsNearSight_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<qint64>>("bands");
        // Row 9999 lies in band 9999 / 32 = 312, which is the last one. Bands 0 and 1 are in
        // sight, 2 is the neighbour below, and there is no neighbour above 0.
        QTest::newRow("top of 10000 rows") << qint64(0) << qint64(1) << 10000 << QList<qint64>{0, 1, 2, 312};
        QTest::newRow("middle") << qint64(100) << qint64(101) << 10000 << QList<qint64>{99, 100, 101, 102, 312};
        // Band 312 is both the neighbour of 311 and the last band, and it must appear once.
        QTest::newRow("near the end") << qint64(310) << qint64(311) << 10000 << QList<qint64>{309, 310, 311, 312};
        QTest::newRow("at the end") << qint64(311) << qint64(312) << 10000 << QList<qint64>{310, 311, 312};
        // -1 for both ends means that nothing is in sight. No neighbours are derived from it, and
        // the last band remains.
        QTest::newRow("none in sight") << qint64(-1) << qint64(-1) << 10000 << QList<qint64>{312};
        QTest::newRow("one band of rows") << qint64(0) << qint64(0) << 20 << QList<qint64>{0};
        // 64 rows make bands 0 and 1. A sight of 5 to 6 is beyond them, so the last band alone is
        // returned.
        QTest::newRow("sight past the rows") << qint64(5) << qint64(6) << 64 << QList<qint64>{1};
        QTest::newRow("no rows") << qint64(0) << qint64(0) << 0 << QList<qint64>{};
    }

    void bandsNearSight()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(int, rows);
        QFETCH(QList<qint64>, bands);
        // The comparison is with an ordered list, so the bands must come back ascending and
        // without repeats.
        const std::vector<qint64> near = editor::bandsNearSight(first, last, rows);
        QCOMPARE(QList<qint64>(near.begin(), near.end()), bands);
    }

    void rowsFallInBandsOf32()
    {
        QCOMPARE(editor::rowBand(0), qint64(0));
        QCOMPARE(editor::rowBand(31), qint64(0));
        QCOMPARE(editor::rowBand(32), qint64(1));
        QCOMPARE(editor::rowBand(9999), qint64(312));
        // Each row lies whole inside its band.
        for (const qint64 position : {qint64(0), qint64(31), qint64(32), qint64(63), qint64(69)}) {
            const editor::BandSpan span = editor::bandSpan(kLayout, editor::rowBand(position), 70);
            const editor::RowGeometry row = editor::rowGeometry(kLayout, position, QStringLiteral("url"));
            QVERIFY(row.top >= span.top);
            // The menu button stands lowest in its row, so its top plus 22 px is tested against
            // the band's end. For row 31 that is 1067 + 22 = 1089, and the band ends at 1094.
            QVERIFY(row.menuButtonTop + 22 <= span.bottom);
        }
    }

    void buttonsFromTheRightEdge()
    {
        // The buttons are placed from the right: 800 - 38 = 762 for the menu, then 22 px further
        // left for copy and again for run.
        const editor::RowButtonLefts lefts = editor::rowButtonLefts(800);
        QCOMPARE(lefts.menu, 762);
        QCOMPARE(lefts.copy, 740);
        QCOMPARE(lefts.run, 718);
    }

    void newRowByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("runPicture");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("lines");

        QTest::newRow("name") << "name" << "" << false << false;
        QTest::newRow("password") << "password" << "" << true << false;
        // Upper case must be masked like lower case; otherwise a password typed under such a row
        // would be readable.
        QTest::newRow("PASSWORD") << "PASSWORD" << "" << true << false;
        QTest::newRow("url") << "url" << "link" << false << false;
        QTest::newRow("URL") << "URL" << "link" << false << false;
        QTest::newRow("shell") << "shell" << "play" << false << false;
        QTest::newRow("hidden-shell") << "hidden-shell" << "play" << false << false;
        QTest::newRow("separator") << "separator" << "" << false << true;
        QTest::newRow("unknown") << "pin" << "" << false << false;
        // The type must match as a whole. A word that merely begins with "password" is treated as
        // unknown and is not masked.
        QTest::newRow("passwords") << "passwords" << "" << false << false;
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("names"); // value, copy, run, menu
        QTest::newRow("name") << "name" << "login name"
                              << QStringList{"login name", "Copy login name", "", "Menu of login name"};
        QTest::newRow("url") << "URL" << "site" << QStringList{"site", "Copy site", "Open site", "Menu of site"};
        QTest::newRow("shell") << "shell" << "backup"
                               << QStringList{"backup", "Copy backup", "Run backup", "Menu of backup"};
        // With an empty label the word "value" takes its place, so the controls still have a name
        // to read.
        QTest::newRow("hidden-shell, no label")
            << "hidden-shell" << "" << QStringList{"value", "Copy value", "Run value", "Menu of value"};
        // The label itself contains a place marker. It has to come through unchanged, which fails
        // if the label is inserted first and a further replacement then runs over the result.
        QTest::newRow("a label with a place marker")
            << "password" << "%1 pin" << QStringList{"%1 pin", "Copy %1 pin", "", "Menu of %1 pin"};
    }

    // What an assistive tool reads for a row's controls.
    void accessibleNames()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QStringList, names);
        const editor::RowAccessibleNames got = editor::rowAccessibleNames(type, label);
        // The order here must match that of the names column: value, copy, run, menu. An empty
        // text stands for a row without a run button.
        QCOMPARE((QStringList{got.valueInput, got.copyButton, got.runButton, got.menuButton}), names);
    }

    // The run button's picture (none: no run button), the masking and the lines of a new row.
    void newRowByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, runPicture);
        QFETCH(bool, masked);
        QFETCH(bool, lines);
        QCOMPARE(editor::runPictureName(type), runPicture);
        QCOMPARE(editor::maskedWhenMade(type), masked);
        QCOMPARE(editor::separatorLinesShown(type), lines);
    }

    void rowLook_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("expected");

        QTest::newRow("name, edit") << "name" << true << false
            << "label shown rw; static hidden; value - rw; bg255; copy -; lines -; menu on hand chevron_down";
        QTest::newRow("name, view") << "name" << false << false
            << "label hidden ro; static shown; value - ro; bg234; copy -; lines -; menu off arrow chevron_down_disabled";
        // In edit mode a password is neither masked nor read-only, unlike in view mode below.
        QTest::newRow("password, edit") << "password" << true << false
            << "label shown rw; static hidden; value - rw; bg255; copy -; lines -; menu on hand chevron_down";
        // In view mode a password is masked, and its menu stays enabled while the menus of the
        // other types shown here are off.
        QTest::newRow("Password, view") << "Password" << false << false
            << "label hidden ro; static shown; value - ro masked; bg234; copy -; lines -; menu on hand chevron_down";
        QTest::newRow("url, view") << "url" << false << false
            << "label hidden ro; static shown; value - ro; bg234; copy -; lines -; menu off arrow chevron_down_disabled";
        // A separator shows neither label control in edit mode, and it hides the value and the
        // copy button in both modes.
        QTest::newRow("separator, edit") << "separator" << true << false
            << "label hidden rw; static hidden; value hidden rw; bg255; copy hidden; lines shown; menu on hand chevron_down";
        QTest::newRow("separator, view") << "separator" << false << false
            << "label hidden ro; static shown; value hidden ro; bg234; copy hidden; lines shown; menu off arrow chevron_down_disabled";
        // In the dark appearance no background is set, hence "bg -". The disabled picture has the
        // same name in both appearances, while the enabled one changes.
        QTest::newRow("name, view, dark") << "name" << false << true
            << "label hidden ro; static shown; value - ro; bg -; copy -; lines -; menu off arrow chevron_down_disabled";
        QTest::newRow("password, view, dark") << "password" << false << true
            << "label hidden ro; static shown; value - ro masked; bg -; copy -; lines -; menu on hand chevron_down_darkmode";
        QTest::newRow("shell, edit, dark") << "shell" << true << true
            << "label shown rw; static hidden; value - rw; bg -; copy -; lines -; menu on hand chevron_down_darkmode";
    }

    void rowLook()
    {
        QFETCH(QString, type);
        QFETCH(bool, edit);
        QFETCH(bool, dark);
        QFETCH(QString, expected);
        // The appearance starts from its defaults, and just the dark flag is changed.
        editor::Appearance appearance;
        appearance.dark = dark;
        QCOMPARE(describe(editor::rowLook(type, edit, appearance)), expected);
    }

    void titlePlacement()
    {
        const editor::TitlePlacement inFolder = editor::titlePlacement(true);
        // The folder path takes the place at 80, and the title moves 35 px down to make room for
        // it.
        QCOMPARE(inFolder.titleTop, 115);
        QVERIFY(inFolder.folderPathShown);
        QCOMPARE(inFolder.folderPathTop, 80);
        const editor::TitlePlacement plain = editor::titlePlacement(false);
        QCOMPARE(plain.titleTop, 80);
        QVERIFY(!plain.folderPathShown);
        QCOMPARE(editor::folderPathWidth(57.6), 67);
    }

    // set_inputs_width: 12 px more than the text, the text taken as 40 px at least and the form's
    // width at most; never more than the room from the field's left edge to 12 px past the
    // form's right edge, which the title, at the form's left edge, always has.
    void titleInputWidth_data()
    {
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<int>("formWidth");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("width");

        // The text counts as 40 px at least, and 40 + 12 = 52.
        QTest::newRow("empty title") << 0.0 << 500 << 512 << 52;
        QTest::newRow("just below 40") << 39.9 << 500 << 512 << 52;
        // 100.7 + 12 is 112.7. The fraction is dropped, since rounding would give 113.
        QTest::newRow("fraction cut") << 100.7 << 500 << 512 << 112;
        QTest::newRow("form width") << 500.0 << 500 << 512 << 512;
        QTest::newRow("wider than the form") << 731.2 << 500 << 512 << 512;
        // The form would allow 512, but there is room for 362 and the smaller number wins.
        QTest::newRow("from the value column, long") << 731.2 << 500 << 362 << 362;
        // The room is an upper limit alone: a short text is not widened to fill it.
        QTest::newRow("from the value column, short") << 10.0 << 500 << 362 << 52;
    }

    void titleInputWidth()
    {
        QFETCH(double, textWidth);
        QFETCH(int, formWidth);
        QFETCH(int, room);
        QFETCH(int, width);
        QCOMPARE(editor::titleInputWidth(textWidth, formWidth, room), width);
    }
};

OSTRELLE_REGISTER_TEST(RowLayoutTest)
#include "tst_row_layout.moc"
