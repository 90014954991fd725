/*
 * Checks the rules of the password generator that need no window: reading the length entry,
 * stepping it, limiting it for generation, and deciding what a key does. The entry is read in two
 * ways, a lenient one that takes what it can and a strict one that refuses anything doubtful; the
 * expected values show stepping to follow the strict reading and generation the lenient one. Keys
 * pass through two stages, first from a key code to a short hexadecimal text, then from that text
 * and the focused place to an effect.
 */
#include "generator/generator_rules.h"
#include "test_registry.h"

#include <QTest>

#include <limits>
#include <optional>

using namespace ostrelle::generator;

// Both enums are used as table columns, which hold their values by meta type.
Q_DECLARE_METATYPE(KeyPlace)
Q_DECLARE_METATYPE(KeyEffect)

namespace {
// The ends of the 64-bit range, where reading must saturate and stepping must not overflow.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

class GeneratorRulesTest : public QObject {
    Q_OBJECT

private slots:
    void readingTheLengthEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("lenient");
        // An empty optional means that the strict reading refuses the text, which 0 could not
        // express because it is a valid number.
        QTest::addColumn<std::optional<qint64>>("strict");

        QTest::newRow("plain") << "12" << qint64(12) << std::optional<qint64>(12);
        QTest::newRow("negative") << "-1" << qint64(-1) << std::optional<qint64>(-1);
        QTest::newRow("plus sign") << "+7" << qint64(7) << std::optional<qint64>(7);
        QTest::newRow("empty") << "" << qint64(0) << std::optional<qint64>();
        QTest::newRow("letters") << "abc" << qint64(0) << std::optional<qint64>();
        // The lenient reading stops at the first character that does not fit and keeps the digits
        // before it.
        QTest::newRow("leading digits") << "12abc" << qint64(12) << std::optional<qint64>();
        QTest::newRow("fraction") << "8.5" << qint64(8) << std::optional<qint64>();
        // Blanks are skipped by the lenient reading, while the strict one refuses them in front
        // and behind.
        QTest::newRow("blanks in front") << "  9" << qint64(9) << std::optional<qint64>();
        QTest::newRow("blank behind") << "9 " << qint64(9) << std::optional<qint64>();
        QTest::newRow("sign alone") << "-" << qint64(0) << std::optional<qint64>();
        QTest::newRow("largest") << "9223372036854775807" << kMax << std::optional<qint64>(kMax);
        QTest::newRow("smallest") << "-9223372036854775808" << kMin << std::optional<qint64>(kMin);
        // Too large a number becomes the end of the range in the lenient reading instead of
        // wrapping round. The strict one refuses it, although it takes the exact end of the range
        // above.
        QTest::newRow("beyond the range") << "99999999999999999999999" << kMax << std::optional<qint64>();
        QTest::newRow("beyond the range below") << "-99999999999999999999" << kMin << std::optional<qint64>();
    }

    void readingTheLengthEntry()
    {
        QFETCH(QString, text);
        QFETCH(qint64, lenient);
        QFETCH(std::optional<qint64>, strict);
        QCOMPARE(lenientNumber(text), lenient);
        QCOMPARE(strictNumber(text), strict);
    }

    void arrowsChangeTheLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("length");

        QTest::newRow("up") << "12" << qint64(1) << qint64(13);
        QTest::newRow("down to 0") << "1" << qint64(-1) << qint64(0);
        // Stepping has no floor at 0; negative lengths are allowed in the entry.
        QTest::newRow("down below 0") << "0" << qint64(-1) << qint64(-1);
        QTest::newRow("letters: 8, no delta") << "abc" << qint64(1) << qint64(8);
        QTest::newRow("empty: 8") << "" << qint64(-1) << qint64(8);
        // The lenient reading would give 8 and then 9. The result 8 shows that an entry refused by
        // the strict reading resets the length and ignores the step.
        QTest::newRow("fraction: 8") << "8.5" << qint64(1) << qint64(8);
        // Adding 1 to the largest number would overflow, so this too ends in the reset to 8.
        QTest::newRow("past the top: 8") << "9223372036854775807" << qint64(1) << qint64(8);
        QTest::newRow("down from the top") << "9223372036854775807" << qint64(-1) << kMax - 1;
    }

    void arrowsChangeTheLength()
    {
        QFETCH(QString, text);
        QFETCH(qint64, delta);
        QFETCH(qint64, length);
        QCOMPARE(changedLength(text, delta), length);
    }

    void generatedLengthIsClamped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("length");

        QTest::newRow("ordinary") << "20" << qint64(20);
        QTest::newRow("the limit") << "4096" << qint64(4096);
        QTest::newRow("above") << "4097" << qint64(4096);
        // The lenient reading first saturates at the largest 64-bit number, and the limit then
        // brings it down to 4096.
        QTest::newRow("huge") << "99999999999999999999999" << qint64(4096);
        // The limit works upwards alone; a negative length passes through unchanged.
        QTest::newRow("negative stays") << "-3" << qint64(-3);
        QTest::newRow("letters") << "x" << qint64(0);
    }

    void generatedLengthIsClamped()
    {
        QFETCH(QString, text);
        QFETCH(qint64, length);
        QCOMPARE(generatedLength(text), length);
    }

    void keyTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");

        QTest::newRow("up") << int(Qt::Key_Up) << "" << "1E";
        QTest::newRow("down") << int(Qt::Key_Down) << "" << "1F";
        QTest::newRow("left") << int(Qt::Key_Left) << "" << "1C";
        QTest::newRow("right") << int(Qt::Key_Right) << "" << "1D";
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << "0D";
        // Return and keypad Enter both type a carriage return, so the key code has to be looked at
        // before the typed text to tell 0D from 03.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << "03";
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << "09";
        // For other keys the text is the hexadecimal code of the typed character: "a" is 0x61.
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << "61";
        QTest::newRow("no text") << int(Qt::Key_Shift) << "" << "";
    }

    void keyTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QCOMPARE(keyText(key, typed), text);
    }

    void keysByPlace_data()
    {
        QTest::addColumn<KeyPlace>("place");
        QTest::addColumn<QString>("key");
        QTest::addColumn<KeyEffect>("effect");
        QTest::addColumn<bool>("consumed");

        const struct {
            const char *name;
            KeyPlace place;
        } places[] = {{"length", KeyPlace::LengthInput}, {"password", KeyPlace::PasswordInput}, {"window", KeyPlace::Window}};
        for (const auto &place : places) {
            // In the two input fields an arrow key is consumed. At the window it has the same
            // effect but is left unconsumed.
            const bool field = place.place != KeyPlace::Window;
            QTest::addRow("%s up", place.name) << place.place << "1E" << KeyEffect::LengthUp << field;
            QTest::addRow("%s down", place.name) << place.place << "1F" << KeyEffect::LengthDown << field;
            // Return generates in all three places, but just the length field consumes it;
            // elsewhere it can travel on.
            QTest::addRow("%s return", place.name)
                << place.place << "0D" << KeyEffect::Generate << (place.place == KeyPlace::LengthInput);
            QTest::addRow("%s keypad enter", place.name) << place.place << "03" << KeyEffect::None << false;
            QTest::addRow("%s letter", place.name) << place.place << "61" << KeyEffect::None << false;
            // The comparison is case-sensitive, so the arrow texts must be built with upper-case
            // digits.
            QTest::addRow("%s lower-case hex", place.name) << place.place << "1e" << KeyEffect::None << false;
        }
    }

    void keysByPlace()
    {
        QFETCH(KeyPlace, place);
        QFETCH(QString, key);
        QFETCH(KeyEffect, effect);
        QFETCH(bool, consumed);
        const KeyOutcome outcome = generatorKey(place, key);
        QCOMPARE(outcome.effect, effect);
        QCOMPARE(outcome.consumed, consumed);
    }
};

OSTRELLE_REGISTER_TEST(GeneratorRulesTest)
#include "tst_generator_rules.moc"
