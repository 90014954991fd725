/*
 * Checks that a login window's place survives a write and a read through an encrypted settings
 * file, and that a place which cannot be used reads back as no value. Reading takes the screen
 * area as well as the path, so the same stored rectangle can be kept or refused depending on the
 * screens. The file tests work in a temporary folder of their own and share no state, so they can
 * run in any order.
 */
#include "hostile_files.h"
#include "store/settings_envelope.h"
#include "test_registry.h"
#include "unlock/login_position.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using namespace ostrelle::unlock;

namespace {
// Two screens side by side.
const QRect kScreens(0, 0, 2880, 900);
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot of the same name without that ending.
class LoginPositionTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x"));
        // The negative left edge is deliberate: the window spans columns -15 to 345, so it still
        // overlaps the screens and must come back unchanged.
        QVERIFY(writeLoginPosition(x, QRect(-15, 40, 361, 280)));
        QCOMPARE(readLoginPosition(x, kScreens), std::optional<QRect>(QRect(-15, 40, 361, 280)));
        // The plain form: the JSON text itself is encrypted, keys in the order written.
        const Json stored = readSettingsEnvelope(x, settingsKey(), EnvelopeForm::Plain);
        QCOMPARE(compactJson(stored),
                 QByteArray(R"({"window-left":-15,"window-top":40,"window-width":361,"window-height":280})"));
        // A second write to the same path must replace the first place completely.
        QVERIFY(writeLoginPosition(x, QRect(1, 2, 400, 300)));
        QCOMPARE(readLoginPosition(x, kScreens), std::optional<QRect>(QRect(1, 2, 400, 300)));
    }

    void unusableFilesCentre_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("not Base64") << QByteArray("%%% not a cipher text %%%\n") << false;
        QTest::newRow("wrong key or garbage") << QByteArray("QUJDREVGR0g=\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a key missing") << QByteArray(R"({"window-left":1,"window-top":2,"window-width":3})") << true;
        // The left edge is a JSON string here, and it must not be converted to the number 1.
        QTest::newRow("not a number") << QByteArray(R"({"window-left":"1","window-top":2,"window-width":3,"window-height":4})")
                                      << true;
        QTest::newRow("no size") << QByteArray(R"({"window-left":1,"window-top":2,"window-width":0,"window-height":4})")
                                 << true;
        QTest::newRow("beyond an int")
            << QByteArray(R"({"window-left":99999999999,"window-top":2,"window-width":361,"window-height":280})") << true;
        // The left edge itself fits an int, but adding the width of 361 goes past the largest int,
        // so the right edge cannot be computed in int arithmetic.
        QTest::newRow("the largest left edge")
            << QByteArray(R"({"window-left":2147483647,"window-top":2,"window-width":361,"window-height":280})") << true;
        // Cut down to 32 bits this value would become -1, a left edge that lies partly on the
        // screens, so the range has to be checked before narrowing.
        QTest::newRow("beyond 64 bits")
            << QByteArray(R"({"window-left":18446744073709551615,"window-top":2,"window-width":361,"window-height":280})")
            << true;
        QTest::newRow("wholly right of the screens")
            << QByteArray(R"({"window-left":2880,"window-top":2,"window-width":361,"window-height":280})") << true;
        // With a height of 280 the rows run from -280 to -1, just short of the screens' first row,
        // 0.
        QTest::newRow("wholly above the screens")
            << QByteArray(R"({"window-left":100,"window-top":-280,"window-width":361,"window-height":280})") << true;
        // This place overlaps the screens, so only a limit on size can refuse it.
        QTest::newRow("far beyond the design's size")
            << QByteArray(R"({"window-left":0,"window-top":0,"window-width":30000,"window-height":30000})") << true;
        QTest::newRow("far below the design's size")
            << QByteArray(R"({"window-left":0,"window-top":0,"window-width":180,"window-height":280})") << true;
    }

    // Partly on a screen: kept, for the window to move back onto the screen.
    void placesPartlyOnAScreenAreKept_data()
    {
        QTest::addColumn<QRect>("place");
        // The screens' columns run from 0 to 2879, so exactly one column overlaps; a left edge of
        // 2880 is refused.
        QTest::newRow("a pixel of it on the right") << QRect(2879, 10, 361, 280);
        QTest::newRow("a pixel of it above") << QRect(10, -279, 361, 280);
        QTest::newRow("on the second screen") << QRect(2000, 600, 361, 280);
        QTest::newRow("largest size") << QRect(0, 0, 1444, 1120);
        // A width of 181 is accepted while 180 is refused in the other table, which pins the lower
        // limit.
        QTest::newRow("smallest size") << QRect(0, 0, 181, 140);
    }

    void placesPartlyOnAScreenAreKept()
    {
        QFETCH(QRect, place);
        QCOMPARE(loginPositionFromJson(loginPositionJson(place), kScreens), std::optional<QRect>(place));
    }

    void unusableFilesCentre()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, encrypt);
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x"));
        // Written with the right key and form, so the refusal must come from the values and not
        // from decryption.
        if (encrypt)
            writeSettingsEnvelope(x, parseJson(content), settingsKey(), EnvelopeForm::Plain);
        else {
            // The file object ends with this block, which flushes and closes it before the read
            // below.
            QFile file(x);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(readLoginPosition(x, kScreens), std::nullopt);
    }

    void hostileFileCentres_data() { test::addHostileFileRows(); }

    void hostileFileCentres()
    {
        QFETCH(test::HostileFile, hostile);
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x"));
        // A missing file also reads as no value, so without this check a row whose file was never
        // made would pass for the wrong reason.
        QVERIFY(test::makeHostileFile(hostile, x));
        QCOMPARE(readLoginPosition(x, kScreens), std::nullopt);
    }

    void missingFileAndUnwritableFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(readLoginPosition(dir.filePath(QStringLiteral("x")), kScreens), std::nullopt);
        // The parent folder does not exist, and the write must report failure.
        QVERIFY(!writeLoginPosition(dir.filePath(QStringLiteral("missing/x")), QRect(0, 0, 10, 10)));
    }
};

OSTRELLE_REGISTER_TEST(LoginPositionTest)
#include "tst_login_position.moc"
