/*
 * Checks dbDateTime against expected texts, one data row per kind of time. The data function fills
 * the two columns, and the test function runs once for each row with the time and the text it must
 * become.
 */
#include "store/row_support.h"
#include "test_registry.h"

#include <QTest>
#include <QTimeZone>

using namespace ostrelle;

// The date-time columns hold UTC as "yyyy-MM-dd HH:mm:ss", written out by hand for speed: the
// text must be the one Qt's pattern gives.
class RowDatesTest : public QObject {
    Q_OBJECT

private slots:
    void writtenAsThePattern_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("written");
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("UTC") << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), utc) << QStringLiteral("2026-01-02 03:04:05");
        // 01:30 on 1 January 2027, two hours ahead of UTC, is 23:30 on 31 December 2026 in UTC, so
        // day, month and year all have to follow the conversion.
        QTest::newRow("an offset, across midnight and the year")
            << QDateTime(QDate(2027, 1, 1), QTime(1, 30), QTimeZone(2 * 3600))
            << QStringLiteral("2026-12-31 23:30:00");
        QTest::newRow("milliseconds dropped")
            << QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59, 999), utc) << QStringLiteral("2026-06-30 23:59:59");
        QTest::newRow("an early year") << QDateTime(QDate(42, 3, 4), QTime(5, 6, 7), utc)
                                       << QStringLiteral("0042-03-04 05:06:07");
        QTest::newRow("the last four-digit year") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), utc)
                                                  << QStringLiteral("9999-12-31 23:59:59");
        // The expected text is taken from Qt itself, since a year of five digits does not fit the
        // four places of the pattern.
        const QDateTime late(QDate(12345, 1, 1), QTime(0, 0), utc);
        QTest::newRow("a five-digit year") << late << late.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An invalid time must give empty text; the comparison does not tell a null QString from
        // an empty one.
        QTest::newRow("invalid") << QDateTime() << QString();
    }

    void writtenAsThePattern()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, written);
        QCOMPARE(dbDateTime(time), written);
    }
};

OSTRELLE_REGISTER_TEST(RowDatesTest)
#include "tst_row_dates.moc"
