#include "store/settings_envelope.h"
#include "test_registry.h"
#include "unlock/login_position.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using namespace ostrelle::unlock;

class LoginPositionTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x"));
        QVERIFY(writeLoginPosition(x, QRect(-15, 40, 361, 280)));
        QCOMPARE(readLoginPosition(x), std::optional<QRect>(QRect(-15, 40, 361, 280)));
        // The plain form: the JSON text itself is encrypted, keys in the order written.
        const Json stored = readSettingsEnvelope(x, settingsKey(), EnvelopeForm::Plain);
        QCOMPARE(compactJson(stored),
                 QByteArray(R"({"window-left":-15,"window-top":40,"window-width":361,"window-height":280})"));
        QVERIFY(writeLoginPosition(x, QRect(1, 2, 3, 4)));
        QCOMPARE(readLoginPosition(x), std::optional<QRect>(QRect(1, 2, 3, 4)));
    }

    void unusableFilesCentre_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("not Base64") << QByteArray("%%% not a cipher text %%%\n") << false;
        QTest::newRow("wrong key or garbage") << QByteArray("QUJDREVGR0g=\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a key missing") << QByteArray(R"({"window-left":1,"window-top":2,"window-width":3})") << true;
        QTest::newRow("not a number") << QByteArray(R"({"window-left":"1","window-top":2,"window-width":3,"window-height":4})")
                                      << true;
        QTest::newRow("no size") << QByteArray(R"({"window-left":1,"window-top":2,"window-width":0,"window-height":4})")
                                 << true;
        QTest::newRow("beyond an int")
            << QByteArray(R"({"window-left":99999999999,"window-top":2,"window-width":3,"window-height":4})") << true;
    }

    void unusableFilesCentre()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, encrypt);
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("x"));
        if (encrypt)
            writeSettingsEnvelope(x, parseJson(content), settingsKey(), EnvelopeForm::Plain);
        else {
            QFile file(x);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(readLoginPosition(x), std::nullopt);
    }

    void missingFileAndUnwritableFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(readLoginPosition(dir.filePath(QStringLiteral("x"))), std::nullopt);
        QVERIFY(!writeLoginPosition(dir.filePath(QStringLiteral("missing/x")), QRect(0, 0, 10, 10)));
    }
};

OSTRELLE_REGISTER_TEST(LoginPositionTest)
#include "tst_login_position.moc"
