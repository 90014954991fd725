/*
 * Checks matching, type-ahead, text cutting, text measuring and row lookup in Find. Time and text
 * width come in from outside: a lambda over a local variable serves as the clock, and a
 * fixed-width measurer replaces real fonts, so the expected buffers and cut points can be worked
 * out by hand. The data-driven tests fill columns in a _data slot, which Qt Test runs first; the
 * slot of the same name without the suffix then runs once per row. Only platformMeasurer depends
 * on the installed fonts.
 */
#include "browser/find.h"
#include "browser_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::browser;

// addColumn and QFETCH carry values through QVariant, which needs Segments known as a metatype.
Q_DECLARE_METATYPE(Segments)

class FindTest : public QObject {
    Q_OBJECT

private slots:
    void highlightMiddle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<Segments>("segments");
        const auto seg = [](const char *before, const char *match, const char *after) {
            return Segments{QString::fromUtf8(before), QString::fromUtf8(match), QString::fromUtf8(after)};
        };
        QTest::newRow("anywhere") << "Bank Account" << "acc" << false << seg("Bank ", "Acc", "ount");
        QTest::newRow("at the start") << "Mail" << "ma" << true << seg("", "Ma", "il");
        // "il" does occur in "Mail", but with atStart set it counts only at position 0. Without a
        // match the whole text stays in the first segment and the other two are empty.
        QTest::newRow("not at the start") << "Mail" << "il" << true << seg("Mail", "", "");
        // The middle segment is taken from the text, so its case survives a search typed in
        // another case.
        QTest::newRow("the title's case") << "Mail" << "MA" << true << seg("", "Ma", "il");
        QTest::newRow("first of two") << "abcabc" << "BC" << false << seg("a", "bc", "abc");
        QTest::newRow("text shorter than the search") << "Ma" << "mail" << true << seg("Ma", "", "");
        QTest::newRow("no match") << "Mail" << "x" << false << seg("Mail", "", "");
        QTest::newRow("whole title") << "Mail" << "mail" << false << seg("", "Mail", "");
        // If the underscore stood for any one character, as in SQL LIKE, "axb" would match as a
        // whole.
        QTest::newRow("pattern characters are literal") << "axb" << "a_b" << false << seg("axb", "", "");
    }

    void highlightMiddle()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, atStart);
        QFETCH(Segments, segments);
        QCOMPARE(Find::highlight_middle(text, search, atStart), segments);
    }

    // a, b 300 ms later: ab; c 1.2 s after that: c; d exactly 900 ms after c: cd; e 901 ms
    // after d: e; f after several days: f.
    void typingPauses()
    {
        // The lambda captures this variable by reference, so moving it forward moves the clock
        // that Find reads.
        QDateTime now(QDate(2024, 3, 1), QTime(12, 0));
        Find find(nullptr, [&now] { return now; }, test::fixedWidth());
        QCOMPARE(find.typedStringTimestamp, now);

        // Each pause counts from the key before it, not from the start. 900 ms still extends the
        // buffer and 901 ms starts a new one; "f" comes 899 ms after "e" and joins it, and "g"
        // after three days stands alone.
        const QList<QPair<qint64, QString>> steps{
            {0, "a"}, {300, "ab"}, {1200, "c"}, {900, "cd"}, {901, "e"}, {899, "ef"}, {3LL * 86400 * 1000, "g"},
        };
        for (const auto &[pause, buffer] : steps) {
            now = now.addMSecs(pause);
            // The key typed is the last character of the expected buffer. The clock has to move
            // before this call, because typing() compares the current time with the stored
            // timestamp.
            QCOMPARE(find.typing(buffer.right(1)), buffer);
            QCOMPARE(find.typedString, buffer);
            QCOMPARE(find.typedStringTimestamp, now);
        }
    }

    // The first key is measured against the construction; the buffer is empty then anyway.
    void firstKey()
    {
        QDateTime now(QDate(2024, 3, 1), QTime(12, 0));
        Find find(nullptr, [&now] { return now; }, test::fixedWidth());
        now = now.addMSecs(10);
        QCOMPARE(find.typing(QStringLiteral("x")), QStringLiteral("x"));
    }

    // Widths of the fixed measurer: 7 per character (10.5 in bold).
    void cutText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<QString>("cut");
        QTest::newRow("fits") << "Mail" << false << qint64(29) << "Mail";
        // Four characters measure 28, and a text fits only if it is strictly narrower than the
        // width.
        QTest::newRow("exactly as wide does not fit") << "Mail" << false << qint64(28) << "...";
        QTest::newRow("empty") << "" << false << qint64(1) << "";
        // Seven characters and the dots measure 70, under 71; one more character would make 77.
        QTest::newRow("shortened") << "A long folder title" << false << qint64(71) << "A long ...";
        // At 10.5 each, six characters with the dots measure 63 and seven would measure 73.5.
        QTest::newRow("bold measures wider") << "A long folder title" << true << qint64(71) << "A l...";
        QTest::newRow("only the ellipsis fits") << "Mail" << false << qint64(22) << "...";
        // The dots measure 21 and are returned even though they exceed the width; only a width of
        // 0 or less gives an empty string.
        QTest::newRow("not even the ellipsis") << "Mail" << false << qint64(5) << "...";
        QTest::newRow("width 0") << "Mail" << false << qint64(0) << "";
        QTest::newRow("negative width") << "Mail" << false << qint64(-20) << "";
        // U+1F511 is two UTF-16 units: "ab", the key and "..." measure 49; half the key would give 42.
        QTest::newRow("a character of two units stays whole")
            << QString::fromUtf8("ab\xF0\x9F\x94\x91xyz") << false << qint64(43) << "ab...";
    }

    void cutText()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(qint64, width);
        QFETCH(QString, cut);
        Find find(nullptr, {}, test::fixedWidth());
        QCOMPARE(find.cut_text(text, 12, QString(), bold, width), cut);
    }

    // The cut is searched for, not walked to: the result is the one a cut of one character at a
    // time gives, for starts on either side of every length the search tries, with characters of
    // two units at those places.
    void cutTextAgreesWithOneAtATime_data()
    {
        QTest::addColumn<QString>("text");
        const QString key = QString::fromUtf8("\xF0\x9F\x94\x91");
        QTest::newRow("short") << QStringLiteral("Mail box");
        QTest::newRow("across the first lengths tried") << QString(300, QLatin1Char('x'));
        QString pairs;
        while (pairs.size() < 300)
            pairs += QStringLiteral("ab") + key;
        QTest::newRow("characters of two units throughout") << pairs;
        // The pair takes units 63 and 64, counted from 0, so a cut to 64 units would fall between
        // its halves.
        QTest::newRow("two units at the first length tried")
            << QString(63, QLatin1Char('x')) + key + QString(100, QLatin1Char('y'));
    }

    void cutTextAgreesWithOneAtATime()
    {
        QFETCH(QString, text);
        Find find(nullptr, {}, test::fixedWidth());
        // The text first fits at 7 * size + 1, so the range runs from widths too small for the
        // dots to widths that need no cut.
        for (qint64 width = 1; width <= text.size() * 7 + 8; ++width) {
            QString expected = text;
            const auto fits = [&](const QString &t) { return width > t.size() * 7; };
            if (!fits(text)) {
                QString kept = text;
                // This stays the result when no shortened text fits, including widths below that
                // of the dots.
                expected = QStringLiteral("...");
                while (!kept.isEmpty()) {
                    // A high surrogate in the second-last place means the last two units are one
                    // character and must go together.
                    kept.chop(kept.size() >= 2 && kept.at(kept.size() - 2).isHighSurrogate() ? 2 : 1);
                    if (fits(kept + QStringLiteral("..."))) {
                        expected = kept + QStringLiteral("...");
                        break;
                    }
                }
            }
            QCOMPARE(find.cut_text(text, 12, QString(), false, width), expected);
        }
    }

    // A title of 100,000 characters (it can arrive through an import) is measured about as far as
    // the cell shows it, not once per character removed.
    void cutTextOfAVeryLongTitle()
    {
        // Adds up the length of every text passed to lineWidth, which makes the amount of
        // measuring testable; the widths themselves come from the inner measurer.
        class CountingMeasurer final : public platform::TextMeasurer {
        public:
            double lineWidth(const QString &text, const platform::FontSpec &font) const override
            {
                measured += text.size();
                return m_inner.lineWidth(text, font);
            }
            double wrappedHeight(const QString &text, const platform::FontSpec &font, double width) const override
            {
                return m_inner.wrappedHeight(text, font, width);
            }
            // Mutable because lineWidth is const in the interface.
            mutable qint64 measured = 0;

        private:
            test::FixedWidthMeasurer m_inner{7};
        } counting;
        Find find(nullptr, {}, counting);
        const QString title = QString(100000, QLatin1Char('w'));
        // 39 characters and three dots measure 294, under 300; a 40th would make 301.
        QCOMPARE(find.cut_text(title, 12, QString(), false, 300), QString(39, QLatin1Char('w')) + "...");
        // Measuring the whole title even once would add 100,000 and break this limit.
        QVERIFY2(counting.measured < 2000, qPrintable(QString::number(counting.measured)));
    }

    void textWidthRounds()
    {
        const test::FixedWidthMeasurer fractional(6.5);
        Find find(nullptr, {}, fractional);
        // Three characters measure 19.5, which becomes 20; two measure exactly 13.
        QCOMPARE(find.text_width(QStringLiteral("abc"), 12, QString(), false, 1000), 20.0);
        QCOMPARE(find.text_width(QStringLiteral("ab"), 12, QString(), false, 1000), 13.0);
    }

    // The platform's measurer with the default font and size, plain and bold.
    void platformMeasurer()
    {
        const Find find(nullptr);
        // Real widths vary with the fonts installed, so only relations between them are checked,
        // apart from the empty text's 0.
        const double plain = find.text_width(QStringLiteral("Folder title"), -1, QString(), false, 1000);
        const double bold = find.text_width(QStringLiteral("Folder title"), -1, QString(), true, 1000);
        QVERIFY(plain > 0);
        QVERIFY(bold >= plain);
        QCOMPARE(find.text_width(QString(), -1, QString(), false, 1000), 0.0);
        QVERIFY(find.text_width(QStringLiteral("Folder title"), 24, QString(), false, 1000) > plain);
    }

    // A folder and a record may share a number: the kind tells them apart.
    void rowIndex()
    {
        test::VectorList list;
        list.rows = {
            {QStringLiteral("Folder 12"), 12, RowKind::Folder, 0, true},
            {QStringLiteral("Record 3"), 3, RowKind::Password, 1},
            {QStringLiteral("Record 12"), 12, RowKind::Password, 1},
        };
        Find find(&list, {}, test::fixedWidth());
        // The kind is matched regardless of case, and the result is the row's index in the list,
        // not its id.
        QCOMPARE(find.row_index(QStringLiteral("password"), 12), 2);
        QCOMPARE(find.row_index(QStringLiteral("Folder"), 12), 0);
        // Number 3 exists only as a record, so asking for a folder finds nothing.
        QCOMPARE(find.row_index(QStringLiteral("folder"), 3), -1);
        QCOMPARE(find.row_index(QStringLiteral("other"), 12), -1);
    }
};

// The .moc include below is needed because a Q_OBJECT class is defined in a source file, not a
// header.
OSTRELLE_REGISTER_TEST(FindTest)
#include "tst_find.moc"
