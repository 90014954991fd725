// What part of an outsized text a field and a text area hold: a start, bounded in length and in
// the length of its lines, cut between whole characters and never inside a "\r\n".
#include "widgets/text_part.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

// Checks the lengths that fieldPartLength and areaPartLength return for a text, and the exact
// wording of the notes that say how much is held and how much is left out. Qt Test runs each slot
// ending in _data first, then calls the slot of the same name once for each row. The rows share no
// state, so their order does not matter. Lengths are in UTF-16 units, as QString counts them, so
// an emoji counts as two.
class TextPartTest : public QObject {
    Q_OBJECT

private slots:
    void fieldPart_data()
    {
        QTest::addColumn<QString>("text");
        // A row's values must have exactly the column's type, or Qt Test aborts; hence the
        // qsizetype(3) below instead of a plain 3.
        QTest::addColumn<qsizetype>("held");
        const QString limit(kFieldPartLength, u'v');
        QTest::newRow("short") << QStringLiteral("abc") << qsizetype(3);
        QTest::newRow("at the limit") << limit << kFieldPartLength;
        QTest::newRow("one more") << limit + u'w' << kFieldPartLength;
        // The pair's first half is the last unit within the limit and its second half the first
        // one past it, so the cut moves back by one.
        QTest::newRow("a pair across the cut")
            << limit.first(kFieldPartLength - 1) + QStringLiteral("\U0001F600rest") << kFieldPartLength - 1;
    }

    void fieldPart()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, held);
        QCOMPARE(fieldPartLength(text), held);
    }

    void areaPart_data()
    {
        // Limits of 100 characters and 10 on a line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("held");
        const QString line9 = QStringLiteral("123456789\n");
        QTest::newRow("short lines") << line9.repeated(10) << qsizetype(100);
        QTest::newRow("lines past the limit") << line9.repeated(11) << qsizetype(100);
        QTest::newRow("a line at its limit") << QStringLiteral("0123456789") << qsizetype(10);
        // The text has no break, so the line limit cuts it at 10, long before the total of 100.
        QTest::newRow("one long line") << QString(500, u'v') << qsizetype(10);
        // Two lines of 10 units with their breaks, then 10 of the long line: 20 + 10 = 30.
        QTest::newRow("a long line after short ones") << line9 + line9 + QString(30, u'v') << qsizetype(30);
        // Three lines of 8 units and a break make 27, and "end" makes 30. A break that went
        // unrecognised would let a line grow past 10 and shorten the part.
        QTest::newRow("each break counts") << QStringLiteral("12345678\r12345678\u202812345678\u2029end")
                                           << qsizetype(30);
        // Nine lines take 90 units and the digits 9 more, so the CR is the 100th and the LF the
        // 101st. Both stay out, which leaves 99.
        QTest::newRow("CR LF at the limit") << line9.repeated(9) + QStringLiteral("123456789\r\nmore")
                                            << qsizetype(99);
        QTest::newRow("a pair at the cut") << QStringLiteral("123456789\U0001F600") << qsizetype(9);
    }

    void areaPart()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, held);
        QCOMPARE(areaPartLength(text, 100, 10), held);
    }

    void notes()
    {
        // The first number is what is held, the second the whole length; the note gives the
        // difference.
        QCOMPARE(partNoteShort(50'000, 10'000'000), QStringLiteral("+9,950,000 characters"));
        QCOMPARE(partNoteShort(9, 10), QStringLiteral("+1 character"));
        QCOMPARE(partNote(10'000, 50'000'000),
                 QStringLiteral("Too long to show whole: the first 10,000 characters of 50,000,000 are shown and "
                                "edited here. The other 49,990,000 are kept as they are and follow them."));
        // Here the second number is the size in bytes of the rest, not a total in characters, so
        // the note names no total.
        QCOMPARE(partNoteOfStart(1'000'000, 49'340'000),
                 QStringLiteral("Too long to show whole: the first 1,000,000 characters are shown and edited here. "
                                "The rest, about 49.3 MB, is kept as it is and follows them."));
        // A window moved away from the start says where it lies.
        QCOMPARE(partNote(10'000, 50'000'000, 20'000),
                 QStringLiteral("Too long to show whole: characters 20,001 to 30,000 of 50,000,000 are shown and "
                                "edited here. The other 49,990,000 are kept as they are around them."));
        // 49,990,000 + 10,000 is the whole length, so the window touches the end and the wording
        // changes to "the last".
        QCOMPARE(partNote(10'000, 50'000'000, 49'990'000),
                 QStringLiteral("Too long to show whole: the last 10,000 characters of 50,000,000 are shown and "
                                "edited here. The other 49,990,000 are kept as they are and come before them."));
        QCOMPARE(partNoteOfStart(1'000, 49'340'000, 5'000),
                 QStringLiteral("Too long to show whole: characters 5,001 to 6,000 are shown and edited here. "
                                "The rest, about 49.3 MB, is kept as it is around them."));
    }

    // The rest of a text read in part is named as a file manager names a file of its bytes.
    void restSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("named");
        QTest::newRow("a byte") << qint64(1) << QStringLiteral("1 byte");
        QTest::newRow("bytes") << qint64(999) << QStringLiteral("999 bytes");
        QTest::newRow("a thousand") << qint64(1000) << QStringLiteral("1.0 kB");
        // Units are powers of 1000: 1,048,576 bytes are 1.0 MB, and 52,428,800 below are 52.4 MB,
        // not 50.
        QTest::newRow("a MiB") << qint64(1'048'576) << QStringLiteral("1.0 MB");
        QTest::newRow("just below 50 MB") << qint64(49'940'000) << QStringLiteral("49.9 MB");
        QTest::newRow("50 MiB") << qint64(52'428'800) << QStringLiteral("52.4 MB");
        QTest::newRow("gigabytes") << qint64(2'500'000'000) << QStringLiteral("2.5 GB");
    }

    void restSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, named);
        QCOMPARE(partNoteOfStart(200'000, bytes),
                 QStringLiteral("Too long to show whole: the first 200,000 characters are shown and edited here. "
                                "The rest, about %1, is kept as it is and follows them.")
                     .arg(named));
    }
};

OSTRELLE_REGISTER_TEST(TextPartTest)

#include "tst_text_part.moc"
