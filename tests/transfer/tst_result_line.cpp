#include "fixed_width_measurer.h"
#include "test_registry.h"
#include "transfer/import_merge.h"
#include "transfer/result_line.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::transfer;

// The import sheet's result lines keep their right edge and take the width their text needs,
// as far as the Close button; beyond that the text is elided.
class ResultLineTest : public QObject {
    Q_OBJECT

private slots:
    void fitResultLine_data()
    {
        QTest::addColumn<QRect>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("fitted");
        QTest::addColumn<bool>("elided");

        // The design place, 341 wide up to column 571; the Close button ends at column 120.
        // Characters are 7 pixels wide.
        const QRect design(231, 498, 341, 20);
        ImportCounts counts;
        counts.recordsCreated = 10000;
        QTest::newRow("a dash") << design << QStringLiteral("-") << design << false;
        QTest::newRow("just fits") << design << QString(48, QLatin1Char('x')) << design << false;
        QTest::newRow("10000 records created") << design << recordsResultLine(counts) << QRect(166, 498, 406, 20)
                                               << false;
        QTest::newRow("nearly to the Close button") << design << QString(64, QLatin1Char('x'))
                                                    << QRect(124, 498, 448, 20) << false;
        QTest::newRow("beyond the Close button") << design << QString(65, QLatin1Char('x'))
                                                 << QRect(121, 498, 451, 20) << true;
        // A line moved by a resize of the sheet keeps its right edge and at least its width.
        QTest::newRow("a wider sheet") << design.translated(100, 30) << QString(70, QLatin1Char('x'))
                                       << QRect(182, 528, 490, 20) << false;
        QTest::newRow("a narrow sheet") << design.translated(-150, 0) << QString(60, QLatin1Char('x'))
                                        << design.translated(-150, 0) << true;
        QTest::newRow("a wide line gets narrow again") << QRect(121, 498, 451, 20) << QStringLiteral("-")
                                                       << design << false;
    }

    void fitResultLine()
    {
        QFETCH(QRect, line);
        QFETCH(QString, text);
        QFETCH(QRect, fitted);
        QFETCH(bool, elided);
        const test::FixedWidthMeasurer measurer(7);
        const ResultLineFit fit = transfer::fitResultLine(line, 341, 121, measurer.lineWidth(text, {}));
        QCOMPARE(fit.geometry, fitted);
        QCOMPARE(fit.elided, elided);
    }
};

OSTRELLE_REGISTER_TEST(ResultLineTest)
#include "tst_result_line.moc"
