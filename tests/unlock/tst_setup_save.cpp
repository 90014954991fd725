#include "store/credential.h"
#include "platform/data_folder.h"
#include "store/local_database.h"
#include "store/password.h"
#include "store/settings_envelope.h"
#include "test_registry.h"
#include "unlock/replace_files.h"
#include "unlock/setup_save.h"
#include "unlock_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using namespace ostrelle::unlock;

namespace {

const QString kSalt = QStringLiteral("salt-§¶√-0123456789");

SetupValues smallStore()
{
    SetupValues values;
    values.masterPassword = QStringLiteral("Abc!1234");
    values.masterTime = 1;
    values.masterMemory = 64;
    values.apiUrl = QStringLiteral(" https://remote.example ");
    values.apiUser = QStringLiteral("me");
    values.databaseKey = QString(24, QLatin1Char('d'));
    values.recordKey = QString(24, QLatin1Char('r'));
    values.recordTime = 2;
    values.recordMemory = 33;
    return values;
}

StoreFiles filesIn(const QTemporaryDir &dir)
{
    return {dir.filePath(QStringLiteral("s")), dir.filePath(QStringLiteral("y")), dir.filePath(QStringLiteral("d"))};
}

bool databaseOpens(const QString &key, const QString &path)
{
    try {
        return LocalDatabase().connect(key, path).success;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

class SetupSaveTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheStoreThatTheMasterPasswordOpens()
    {
        QTemporaryDir dir;
        const SetupValues values = smallStore();
        saveSetup(values, kSalt, false, filesIn(dir));

        const Json settings = readSettingsEnvelope(dir.filePath(QStringLiteral("s")), settingsKey(), EnvelopeForm::Hex);
        QCOMPARE(QString::fromUtf8(compactJson(settings)),
                 QStringLiteral(R"({"argon-calc-costs":1,"argon-mem-costs":64,"argon-salt":"%1"})").arg(kSalt));

        const QByteArray masterKey = Credential::argon2_generate("Abc!1234", kSalt.toUtf8(), 1, 64).hash;
        const Json credentials = readSettingsEnvelope(dir.filePath(QStringLiteral("y")), masterKey, EnvelopeForm::Hex);
        QCOMPARE(QString::fromUtf8(compactJson(credentials)),
                 QStringLiteral(R"({"api-url":" https://remote.example ","api-user":"me","api-password":"",)"
                                R"("api-enabled":false,"local-db-encryption-key":"%1","local-db-record-encryption-key":)"
                                R"("%2","argon-record-calc-costs":2,"argon-record-mem-costs":33})")
                     .arg(values.databaseKey, values.recordKey));

        QVERIFY(databaseOpens(values.databaseKey, dir.filePath(QStringLiteral("d"))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"d", "s", "y"}));
    }

    void resetReplacesTheDatabaseAndAChangeKeepsIt_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("reset") << true;
        QTest::newRow("change of the master password") << false;
    }

    void resetReplacesTheDatabaseAndAChangeKeepsIt()
    {
        QFETCH(bool, drop);
        QTemporaryDir dir;
        SetupValues values = smallStore();
        saveSetup(values, kSalt, false, filesIn(dir));
        const QByteArray oldDatabase = test::fileContent(dir.filePath(QStringLiteral("d")));

        const QString oldKey = values.databaseKey;
        values.databaseKey = QString(30, QLatin1Char('n'));
        values.masterPassword = QStringLiteral("Xyz?9876");
        saveSetup(values, kSalt + QLatin1Char('2'), drop, filesIn(dir));

        const QString d = dir.filePath(QStringLiteral("d"));
        QCOMPARE(test::fileContent(d) == oldDatabase, !drop);
        QCOMPARE(databaseOpens(values.databaseKey, d), drop);
        QCOMPARE(databaseOpens(oldKey, d), !drop);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"d", "s", "y"}));
    }

    void nothingWrittenWhenTheDatabaseCannotBeCreated()
    {
        QTemporaryDir dir;
        SetupValues values = smallStore();
        values.databaseKey = QString(19, QLatin1Char('k'));
        QVERIFY_THROWS_EXCEPTION(SetupSaveError, saveSetup(values, kSalt, false, filesIn(dir)));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void theOldKeyFilesStayWhenTheSecondCannotBeReplaced()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath(QStringLiteral("s")), "previous s");
        // A folder in the way of "y" makes its rename fail after "s" was already replaced.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("y/in-the-way")));

        QVERIFY_THROWS_EXCEPTION(SetupSaveError, saveSetup(smallStore(), kSalt, true, filesIn(dir)));
        QCOMPARE(test::fileContent(dir.filePath(QStringLiteral("s"))), QByteArray("previous s"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d"))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"s", "y"}));
    }

    void masterSaltFollowsTheGeneratorSettings_data()
    {
        QTest::addColumn<bool>("lower");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("alphabet");
        const QString all = Password::lowerCaseCharacters() + Password::upperCaseCharacters() +
                            Password::digitCharacters() + Password::specialCharacters();
        QTest::newRow("lower case only") << true << false << false << false << Password::lowerCaseCharacters();
        QTest::newRow("all four") << true << true << true << true << all;
        QTest::newRow("none: all four rather than \"?\"") << false << false << false << false << all;
    }

    void masterSaltFollowsTheGeneratorSettings()
    {
        QFETCH(bool, lower);
        QFETCH(bool, upper);
        QFETCH(bool, digits);
        QFETCH(bool, special);
        QFETCH(QString, alphabet);
        QTemporaryDir dir;
        platform::DataFolder::setOverride(dir.path());
        Password settings;
        settings.lower_chars = lower;
        settings.upper_chars = upper;
        settings.numbers = digits;
        settings.special_chars = special;
        settings.write_settings_to_file();

        const QString salt = drawMasterSalt();
        platform::DataFolder::setOverride({});
        QCOMPARE(salt.size(), 200);
        for (const QChar c : salt)
            QVERIFY2(alphabet.contains(c), qPrintable(salt));
        if (alphabet.size() > Password::lowerCaseCharacters().size()) {
            QVERIFY(Password::string_has_one(salt, Password::digitCharacters()));
            QVERIFY(Password::string_has_one(salt, Password::specialCharacters()));
        }
    }

    void replacingPutsBackWhatWasReplaced_data()
    {
        QTest::addColumn<bool>("firstExisted");
        QTest::newRow("first target existed") << true;
        QTest::newRow("first target was new") << false;
    }

    void replacingPutsBackWhatWasReplaced()
    {
        QFETCH(bool, firstExisted);
        QTemporaryDir dir;
        const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
        if (firstExisted)
            test::writeFile(path("a"), "old a");
        test::writeFile(path("a.new"), "new a");
        test::writeFile(path("b.new"), "new b");
        test::writeFile(path("c.new"), "new c");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b/in-the-way")));

        QVERIFY_THROWS_EXCEPTION(ReplaceFilesError,
                                 replaceFilesTogether({{path("a.new"), path("a")},
                                                       {path("b.new"), path("b")},
                                                       {path("c.new"), path("c")}}));
        QStringList left{"b"};
        if (firstExisted)
            left.prepend("a");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), left);
        if (firstExisted)
            QCOMPARE(test::fileContent(path("a")), QByteArray("old a"));
    }
};

OSTRELLE_REGISTER_TEST(SetupSaveTest)
#include "tst_setup_save.moc"
