/*
 * Checks folderInfoGeometry with a measurer of fixed character and line size, so that the expected
 * heights can be worked out by hand and do not hang on the fonts installed.
 */
#include "fixed_width_measurer.h"
#include "mainwindow/folder_info_geometry.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::mainwindow;

class FolderInfoGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void topsAndHeights_data()
    {
        QTest::addColumn<int>("descriptionChars");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("height");

        // Ten pixels a character, twenty a line: the wrapped text + 4, with no bounds.
        QTest::newRow("one short line") << 5 << 300 << false << 24;
        // Thirty characters fit in 300 px, so 100 of them take 4 lines: 4 × 20 + 4 = 84.
        QTest::newRow("four lines") << 100 << 300 << false << 84;
        // 33 full lines and a part of one count as 34: 34 × 20 + 4 = 684.
        QTest::newRow("very long") << 1000 << 300 << false << 684;
        QTest::newRow("narrow field") << 100 << 100 << false << 204;
        // The description is measured plain even when its font is bold.
        QTest::newRow("bold font measured plain") << 100 << 300 << true << 84;
    }

    void topsAndHeights()
    {
        QFETCH(int, descriptionChars);
        QFETCH(int, width);
        QFETCH(bool, bold);
        QFETCH(int, height);
        const test::FixedWidthMeasurer measurer;
        const FolderInfoGeometry geometry = folderInfoGeometry(
            measurer, QString(descriptionChars, QLatin1Char('d')), {"Helvetica", 13, bold}, width);
        // Both tops are the same for every row; only the height depends on the text and the width.
        QCOMPARE(geometry.titleTop, 60);
        QCOMPARE(geometry.descriptionTop, 105);
        QCOMPARE(geometry.descriptionHeight, height);
    }
};

OSTRELLE_REGISTER_TEST(FolderInfoGeometryTest)
#include "tst_folder_info_geometry.moc"
