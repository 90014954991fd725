/*
 * Checks the password generator, the plain draw randomCharacters(), the salts and the rules for a
 * password typed by a user. generate_password() takes its character classes from the arguments or
 * from the object's fields, as its last argument decides; generateSalt() and generateFromClasses()
 * need no object and leave the settings file alone. As results are random, the tests check what
 * must hold for each draw, such as length, groups and alphabet, or draw often and count. Each test
 * has its own temporary data folder, which keeps the settings of one from reaching the next.
 */
#include "store/credential.h"
#include "store/password.h"
#include "store/random.h"
#include "temporary_data_folder.h"
#include "test_registry.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

using ostrelle::Password;

namespace {
// The lengths of the dash-separated groups of `text`.
QList<int> groupLengths(const QString &text)
{
    // split() keeps empty parts, so a dash at the end shows up as a group of length 0, and an
    // empty text gives the single group 0. This works because the dash is in none of the
    // generator's classes, which characterClasses() checks for the special ones.
    QList<int> lengths;
    for (const QString &group : text.split(QLatin1Char('-')))
        lengths << int(group.size());
    return lengths;
}

// Passes for an empty text, so callers check the length separately.
bool onlyFrom(const QString &text, const QString &alphabet)
{
    return std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return alphabet.contains(c); });
}
} // namespace

class PasswordGeneratorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ostrelle::test::TemporaryDataFolder> m_folder;

private slots:
    // Every Password reads "o": each test gets a data folder of its own.
    void init()
    {
        m_folder = std::make_unique<ostrelle::test::TemporaryDataFolder>();
        QVERIFY(m_folder->isValid());
    }

    // Runs after a failed test too, so the old folder is gone before init() makes the next one.
    void cleanup() { m_folder.reset(); }

    void characterClasses()
    {
        QCOMPARE(Password::lowerCaseCharacters().size(), 23);
        // The letters I, L and O are left out, which makes 23. With 23 lower-case letters and 9
        // digits that gives the 55 characters of a salt, and with the 23 special ones the 78 of
        // the full alphabet.
        QCOMPARE(Password::upperCaseCharacters(), QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ"));
        QCOMPARE(Password::specialCharacters().size(), 23);
        // More bytes than characters: some take several bytes in UTF-8, so a draw by bytes would
        // tear them apart.
        QCOMPARE(Password::specialCharacters().toUtf8().size(), 27);
        QVERIFY(!Password::specialCharacters().contains(QLatin1Char('-')));
    }

    void grouping_data()
    {
        // A dash above 0 only switches grouping on; its value does not matter, as 1, 4 and 6 show.
        // The group size follows from the length: none at 5, threes at 6, fours at 7 and 8, fives
        // from 9 on. The last group takes what is left, as in 24 = 4 * 5 + 4.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("dash");
        QTest::addColumn<QList<int>>("groups");
        QTest::newRow("5, no grouping") << qint64(5) << qint64(1) << QList<int>{5};
        QTest::newRow("6 in threes") << qint64(6) << qint64(1) << QList<int>{3, 3};
        QTest::newRow("7 in fours") << qint64(7) << qint64(1) << QList<int>{4, 3};
        QTest::newRow("8 in fours") << qint64(8) << qint64(4) << QList<int>{4, 4};
        QTest::newRow("9 in fives") << qint64(9) << qint64(1) << QList<int>{5, 4};
        QTest::newRow("export key") << qint64(24) << qint64(6) << QList<int>{5, 5, 5, 5, 4};
        // The length divides evenly here, and a dash after the last group would appear as a sixth
        // group of length 0.
        QTest::newRow("25: no trailing dash") << qint64(25) << qint64(1) << QList<int>{5, 5, 5, 5, 5};
        QTest::newRow("dash 0") << qint64(24) << qint64(0) << QList<int>{24};
        QTest::newRow("dash -1") << qint64(12) << qint64(-1) << QList<int>{12};
        QTest::newRow("length 0") << qint64(0) << qint64(1) << QList<int>{0};
    }

    void grouping()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, dash);
        QFETCH(QList<int>, groups);
        const Password generator;
        // The first flag is the special class, which is off, so the check below allows letters and
        // digits only. The last flag makes the arguments count instead of the fields.
        const QString result = generator.generate_password(count, dash, false, true, true, true, true);
        QCOMPARE(groupLengths(result), groups);
        QVERIFY(onlyFrom(QString(result).remove(QLatin1Char('-')),
                         Password::lowerCaseCharacters() + Password::upperCaseCharacters()
                             + Password::digitCharacters()));
    }

    void fieldModeTakesClassesAndGroupSizeFromTheFields()
    {
        Password generator;
        generator.length = 8;
        generator.lower_chars = generator.upper_chars = generator.special_chars = false;
        generator.numbers = true;
        // The class arguments are ignored; the group size follows the field, not the 200.
        const QString result = generator.generate_password(200, 1, true, true, false, true, false);
        // The field's length of 8 calls for groups of four: 200 / 4 = 50 groups with 49 dashes
        // between them. Going by the 200 would give fives, 40 groups and 39 dashes. The dashes
        // come on top of the count asked for.
        QCOMPARE(result.size(), 200 + 49);
        QCOMPARE(groupLengths(result), QList<int>(50, 4));
        QVERIFY(onlyFrom(QString(result).remove(QLatin1Char('-')), Password::digitCharacters()));
    }

    void noClassGivesQuestionMark_data()
    {
        QTest::addColumn<bool>("useArguments");
        QTest::newRow("arguments") << true;
        QTest::newRow("fields") << false;
    }

    void noClassGivesQuestionMark()
    {
        QFETCH(bool, useArguments);
        Password generator;
        generator.lower_chars = generator.upper_chars = generator.special_chars = generator.numbers = false;
        // The answer is one question mark for every count, 0 and 80 included, so without a class
        // the result does not have the length asked for.
        for (qint64 count : {0, 1, 80})
            QCOMPARE(generator.generate_password(count, 1, false, false, false, false, useArguments),
                     QStringLiteral("?"));
    }

    // From five characters on, a chosen digit and special class always show up.
    void chosenDigitAndSpecialAlwaysPresent()
    {
        const Password generator;
        // A plain draw of 5 from 78 characters has no digit in (69/78)^5, about 54 percent of
        // cases, and no special one in (55/78)^5, about 17 percent. A thousand rounds would not
        // pass by luck.
        for (int round = 0; round < 1000; ++round) {
            const QString result = generator.generate_password(5, 0, true, true, true, true, true);
            QCOMPARE(result.size(), 5);
            QVERIFY2(Password::string_has_one(result, Password::digitCharacters()), qPrintable(result));
            QVERIFY2(Password::string_has_one(result, Password::specialCharacters()), qPrintable(result));
        }
    }

    // Every character of the 78-character alphabet is drawn, multi-unit UTF-8 ones included,
    // and nothing else: draws go over characters, not bytes.
    void everyCharacterOfTheAlphabetIsDrawn()
    {
        const Password generator;
        const QString all = Password::lowerCaseCharacters() + Password::upperCaseCharacters()
            + Password::digitCharacters() + Password::specialCharacters();
        QCOMPARE(all.size(), 78);
        // Gives each character about 256 draws on average, so one that is missing altogether
        // points to the draw and not to chance.
        const QString result = generator.generate_password(20000, 0, true, true, true, true, true);
        QCOMPARE(result.size(), 20000);
        QVERIFY(onlyFrom(result, all));
        // Together with the check before it, this proves that the set drawn is the whole alphabet;
        // it also needs the alphabet to be free of duplicates.
        QCOMPARE(QSet<QChar>(result.cbegin(), result.cend()).size(), 78);
    }

    // Each character is equally likely, also where the alphabet's size does not divide 256 (a
    // byte taken modulo 55 would favour the first 36 characters by a quarter). A chi-square
    // test whose bound a fair draw passes all but about once in ten million runs.
    void randomCharactersAreUniform_data()
    {
        QTest::addColumn<QString>("alphabet");
        const QString salt =
            Password::lowerCaseCharacters() + Password::upperCaseCharacters() + Password::digitCharacters();
        QTest::newRow("salt alphabet, 55") << salt;
        QTest::newRow("all classes, 78") << salt + Password::specialCharacters();
        QTest::newRow("digits, 9") << Password::digitCharacters();
        // These characters lie above one byte but take one UTF-16 unit each. A byte taken modulo
        // 200 would hit the first 56 of them twice as often as the others, since 256 - 200 = 56.
        QString wide;
        for (int unit = 0; unit < 200; ++unit)
            wide += QChar(0x100 + unit);
        QTest::newRow("200 characters") << wide;
        // The smallest alphabet: no degree of freedom, a chi-square of 0 and a bound of 30.
        QTest::newRow("one character") << QStringLiteral("x");
    }

    void randomCharactersAreUniform()
    {
        QFETCH(QString, alphabet);
        const qsizetype perCharacter = 2000;
        const QString drawn = ostrelle::randomCharacters(alphabet, perCharacter * alphabet.size());
        QCOMPARE(drawn.size(), perCharacter * alphabet.size());
        QHash<QChar, qsizetype> counts;
        for (const QChar c : drawn)
            ++counts[c];
        // Exactly as many different characters as the alphabet has; the sum below runs over the
        // alphabet and would not see a foreign one.
        QCOMPARE(counts.size(), alphabet.size());
        double chiSquare = 0;
        for (const QChar c : alphabet) {
            const double off = double(counts.value(c)) - double(perCharacter);
            chiSquare += off * off / double(perCharacter);
        }
        const double freedom = double(alphabet.size() - 1);
        // A fair draw gives a chi-square near the degrees of freedom, with a spread of sqrt(2 *
        // freedom). For 55 characters the bound is 54 + 8 * 10.4 + 30, about 167, while a byte
        // taken modulo 55 would come to about 1150. The added 30 leaves room for very small
        // alphabets.
        const double bound = freedom + 8 * std::sqrt(2 * freedom) + 30;
        QVERIFY2(chiSquare < bound, qPrintable(QStringLiteral("chi-square %1, bound %2").arg(chiSquare).arg(bound)));
    }

    void randomCharactersOfEveryCount()
    {
        // A count of 0 must give an empty text and not a first draw.
        for (const qsizetype count : {0, 1, 7, 80, 1000}) {
            const QString drawn = ostrelle::randomCharacters(Password::digitCharacters(), count);
            QCOMPARE(drawn.size(), count);
            QVERIFY(onlyFrom(drawn, Password::digitCharacters()));
        }
    }

    // A record's salt: 80 characters of the letters and digits, a digit always among them, and
    // drawn without the generator's settings file, which is neither read nor written for it.
    void recordSalt()
    {
        const QString alphabet =
            Password::lowerCaseCharacters() + Password::upperCaseCharacters() + Password::digitCharacters();
        QSet<QString> seen;
        for (int round = 0; round < 300; ++round) {
            // A plain draw of 80 lacks a digit only about once in 1.6 million times, so the digit
            // rule gets its real trial with the short draws of the next test.
            const QString salt = Password::generateSalt(80);
            QCOMPARE(salt.size(), 80);
            QVERIFY(onlyFrom(salt, alphabet));
            QVERIFY(Password::string_has_one(salt, Password::digitCharacters()));
            seen.insert(salt);
        }
        QCOMPARE(seen.size(), 300);
        // The folder is new for this test, so a settings file found here could only come from the
        // calls above.
        QVERIFY(!QFile::exists(Password::file()));
    }

    // The digit rule on short draws, where a draw without a digit is common and drawn again.
    void generateFromClassesKeepsTheDigitRule()
    {
        // A plain draw of 5 from 55 characters lacks a digit in (46/55)^5, about 41 percent of
        // cases, so a missing rule would show within a few rounds.
        for (int round = 0; round < 2000; ++round) {
            const QString result = Password::generateFromClasses(5, 0, false, true, true, true);
            QCOMPARE(result.size(), 5);
            QVERIFY2(Password::string_has_one(result, Password::digitCharacters()), qPrintable(result));
        }
        // The same groups as in the "export key" row of grouping_data(): both ways of generating
        // follow one grouping rule.
        QCOMPARE(groupLengths(Password::generateFromClasses(24, 6, false, true, true, true)),
                 (QList<int>{5, 5, 5, 5, 4}));
        QVERIFY(!QFile::exists(Password::file()));
    }

    void randomSaltForTheEncryptionTest()
    {
        const QString salt = ostrelle::Credential::argon_random_salt();
        // Longer than the 80 characters of a record's salt, but drawn from the same 55 characters
        // and under the same digit rule.
        QCOMPARE(salt.size(), 150);
        QVERIFY(onlyFrom(salt, Password::lowerCaseCharacters() + Password::upperCaseCharacters()
                                   + Password::digitCharacters()));
        QVERIFY(Password::string_has_one(salt, Password::digitCharacters()));
    }

    void checkPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        const QString length = QStringLiteral("Minimal required length: 8 Characters");
        const QString number = QStringLiteral("At least one Number is required");
        const QString character = QStringLiteral("At least one Character is required");
        const QString cases = QStringLiteral("Upper- and Lowercase is required");
        const QString special = QStringLiteral("At least one Special Character is required");
        // Shows the order in which messages are returned; the lists are compared as a whole, so
        // the order is part of the rule.
        QTest::newRow("empty") << QString() << QStringList{length, number, character, cases, special};
        QTest::newRow("all rules pass") << QStringLiteral("Abcdef1!") << QStringList{};
        // An underscore does not count as special but a space does, as with \W in a regular
        // expression.
        QTest::newRow("underscore is no special") << QStringLiteral("Abcdefg1_") << QStringList{special};
        QTest::newRow("space is special") << QStringLiteral("Abcdef 1") << QStringList{};
        // Without any letter two rules fail at once, the one for a character and the one for both
        // cases.
        QTest::newRow("digits and specials only") << QStringLiteral("1234!%&/") << QStringList{character, cases};
        QTest::newRow("lower case only") << QStringLiteral("abcdefg1!") << QStringList{cases};
        QTest::newRow("seven characters") << QStringLiteral("Abcde1!") << QStringList{length};
        QTest::newRow("no digit") << QStringLiteral("Abcdefgh!") << QStringList{number};
    }

    void checkPassword()
    {
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QCOMPARE(Password::check_password(password, 8, true, true, true), messages);
    }

    void checkPasswordSkipsRulesNotAskedFor()
    {
        // The flags do not cover the letter rule: with all three off, "123" still breaks it. Both
        // texts have exactly the 3 characters asked for, so the minimum itself is enough.
        QCOMPARE(Password::check_password(QStringLiteral("abc"), 3, false, false, false), QStringList{});
        QCOMPARE(Password::check_password(QStringLiteral("123"), 3, false, false, false),
                 QStringList{QStringLiteral("At least one Character is required")});
    }

    void stringHasOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<bool>("found");
        QTest::newRow("found") << QStringLiteral("abc") << QStringLiteral("xyc") << true;
        // Ignoring case matters for letters only; digits, which the generator's tests look for
        // with this function, have none.
        QTest::newRow("letter case ignored") << QStringLiteral("abc") << QStringLiteral("B") << true;
        QTest::newRow("multi-byte") << QStringLiteral("a√b") << Password::specialCharacters() << true;
        QTest::newRow("none") << QStringLiteral("abc") << QStringLiteral("123") << false;
        // With either side empty there is nothing to find, and the answer is false.
        QTest::newRow("empty set") << QStringLiteral("abc") << QString() << false;
        QTest::newRow("empty text") << QString() << QStringLiteral("abc") << false;
    }

    void stringHasOne()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QFETCH(bool, found);
        QCOMPARE(Password::string_has_one(text, characters), found);
    }
};

OSTRELLE_REGISTER_TEST(PasswordGeneratorTest)
#include "tst_password_generator.moc"
