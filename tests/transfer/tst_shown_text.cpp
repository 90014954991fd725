#include "transfer/shown_text.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle::transfer;

// What the import window's text area is given of an opened text: the text itself within the
// limits, otherwise its beginning with long lines cut and notes on what was left out.
class ShownTextTest : public QObject {
    Q_OBJECT

private slots:
    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("shown");

        // Limits of the table: 3 lines, 12 characters, lines of 5.
        QTest::newRow("empty") << QString() << true << true << QString();
        QTest::newRow("at every limit") << QStringLiteral("abcde\n\nfgh") << true << true
                                        << QStringLiteral("abcde\n\nfgh");
        QTest::newRow("a final line end counts as a line") << QStringLiteral("a\nb\n") << true << true
                                                           << QStringLiteral("a\nb\n");
        QTest::newRow("one line too many")
            << QStringLiteral("a\nb\nc\nd") << true << false
            << QStringLiteral("[Too large to show whole: the first 3 of 4 lines. The whole document is checked and "
                              "imported; it cannot be edited here.]\na\nb\nc\n[\u2026 1 more line]");
        QTest::newRow("a line too long")
            << QStringLiteral("ab\nabcdef\nc") << false << false
            << QStringLiteral("[Too large to show whole: lines cut after 5 characters. It cannot be edited here.]\n"
                              "ab\nabcde \u2026 [1 more character]\nc");
        QTest::newRow("one line of thousands")
            << QString(12345, QLatin1Char('x')) << true << false
            << QStringLiteral("[Too large to show whole: lines cut after 5 characters. The whole document is checked "
                              "and imported; it cannot be edited here.]\nxxxxx \u2026 [12,340 more characters]");
        QTest::newRow("lines left out and cut")
            << QStringLiteral("abcdefg\nb\nc\nd\ne") << false << false
            << QStringLiteral("[Too large to show whole: the first 3 of 5 lines, lines cut after 5 characters. It "
                              "cannot be edited here.]\nabcde \u2026 [2 more characters]\nb\nc\n[\u2026 2 more lines]");
        // The lines shown stop before the characters would pass 12; the first line is shown
        // whatever it holds.
        QTest::newRow("too many characters")
            << QStringLiteral("abcd\nefgh\nijkl") << false << false
            << QStringLiteral("[Too large to show whole: the first 2 of 3 lines. It cannot be edited here.]\n"
                              "abcd\nefgh\n[\u2026 1 more line]");
    }

    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(bool, document);
        QFETCH(bool, whole);
        QFETCH(QString, shown);
        const ShownText result = ostrelle::transfer::shownText(text, document, {3, 12, 5});
        QCOMPARE(result.whole, whole);
        QCOMPARE(result.text, shown);
    }

    // A text within the limits is handed over as it is, not copied.
    void wholeTextIsShared()
    {
        const QString text = QStringLiteral("{\n  \"passwords\": []\n}").repeated(2);
        QVERIFY(ostrelle::transfer::shownText(text, true).text.isSharedWith(text));
    }

    // The default limits keep a large export within what a text area shows quickly.
    void defaultLimitsBoundTheShownText()
    {
        const QString line = QStringLiteral("    \"title\": \"a record\",\n");
        const ShownText many = ostrelle::transfer::shownText(line.repeated(300'000), true);
        QVERIFY(!many.whole);
        QVERIFY(many.text.count(QLatin1Char('\n')) <= ShowLimits().lines + 2);
        const ShownText longLine = ostrelle::transfer::shownText(QString(50'000'000, QLatin1Char('x')), true);
        QVERIFY(longLine.text.size() < ShowLimits().lineLength + 300);
    }
};

OSTRELLE_REGISTER_TEST(ShownTextTest)
#include "tst_shown_text.moc"
