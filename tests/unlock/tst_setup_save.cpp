/*
 * Checks the saving of a store's three files, the repair that finishes or undoes an interrupted
 * save, and the drawing of the master salt, all by direct calls without windows. Small helpers
 * supply the values and the paths; the tests save, then read the result back through the settings
 * envelopes, the database or a Credential. Interruptions come from the callback that the save and
 * the repair call after each step: it throws, or makes the disk fail, at a chosen point. A
 * Credential takes no path, so the tests that open a store with one work in a TemporaryDataFolder,
 * while the others pass the paths of a plain temporary folder.
 */
#include "failing_disk.h"
#include "file_mode.h"
#include "platform/data_folder.h"
#include "store/credential.h"
#include "store/local_database.h"
#include "store/password.h"
#include "store/settings_envelope.h"
#include "test_registry.h"
#include "unlock/replace_files.h"
#include "unlock/setup_save.h"
#include "unlock_test_support.h"

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;
using namespace ostrelle::unlock;

namespace {

// The characters outside ASCII make the UTF-8 form longer than the text, so a salt converted in
// any other way on its way to the file or into Argon2 would show.
const QString kSalt = QStringLiteral("salt-§¶√-0123456789");

// The costs are small to keep the real derivations quick, and all four differ (1, 64, 2, 33), so
// that two swapped fields would be noticed. The spaces around the address are deliberate: it has
// to be saved untrimmed. Both keys have 24 characters, above the minimum of 20.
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

// The same store under a new master password: a change keeps its database, a reset (`drop`)
// makes a new one under a new database key.
SetupValues changedStore(bool drop)
{
    SetupValues values = smallStore();
    values.masterPassword = QStringLiteral("Xyz?9876");
    // Only a reset may bring a new key: a kept database stays encrypted under the old one and
    // would not open with another.
    if (drop)
        values.databaseKey = QString(30, QLatin1Char('n'));
    return values;
}

// A template because QTemporaryDir and TemporaryDataFolder are both used here and share only the
// filePath call. The order of the three paths matters, as they are matched to the members of
// StoreFiles by position.
template <typename Folder>
StoreFiles filesIn(const Folder &dir)
{
    return {dir.filePath(QStringLiteral("s")), dir.filePath(QStringLiteral("y")), dir.filePath(QStringLiteral("d"))};
}

// A refused key may be reported by the result or by an exception; both count as "does not open".
// The connection ends with the expression, so it does not hold the file for the caller.
bool databaseOpens(const QString &key, const QString &path)
{
    try {
        return LocalDatabase().connect(SecretBytes(key.toUtf8()), path).success;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

// Each test makes its own folder and its own first store, so none depends on what another left
// behind.
class SetupSaveTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheStoreThatTheMasterPasswordOpens()
    {
        QTemporaryDir dir;
        const SetupValues values = smallStore();
        saveSetup(values, kSalt, false, filesIn(dir));

        // The files open one after the other. "s" needs no password, since settingsKey() takes
        // none, and holds the salt and the costs; with these the master password gives the key of
        // "y", which in turn holds the key of "d".
        const Json settings = readSettingsEnvelope(dir.filePath(QStringLiteral("s")), settingsKey(), EnvelopeForm::Hex);
        // Compared as text, so the names, the order of the members and the form of the numbers are
        // all fixed, not just the values.
        QCOMPARE(QString::fromUtf8(compactJson(settings)),
                 QStringLiteral(R"({"argon-calc-costs":1,"argon-mem-costs":64,"argon-salt":"%1"})").arg(kSalt));

        // Derived here from the password, the salt and the costs 1 and 64 rather than taken from
        // the save, so the test would notice a save that used other inputs than those it wrote
        // into "s".
        const SecretBytes masterKey = Credential::argon2_generate("Abc!1234", kSalt.toUtf8(), 1, 64).hash;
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
        // The new key is set in both rows on purpose. Without `drop` the save must leave "d" byte
        // for byte as it was, so the old key goes on opening it and the new one does not; with
        // `drop` it is the other way round.
        values.databaseKey = QString(30, QLatin1Char('n'));
        values.masterPassword = QStringLiteral("Xyz?9876");
        saveSetup(values, kSalt + QLatin1Char('2'), drop, filesIn(dir));

        const QString d = dir.filePath(QStringLiteral("d"));
        QCOMPARE(test::fileContent(d) == oldDatabase, !drop);
        // For its owner only, like "s" and "y", also when a reset made it anew.
        for (const char *name : {"s", "y", "d"})
            QCOMPARE(test::fileMode(dir.filePath(QString::fromLatin1(name))), 0600u);
        QCOMPARE(databaseOpens(values.databaseKey, d), drop);
        QCOMPARE(databaseOpens(oldKey, d), !drop);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"d", "s", "y"}));
    }

    // The key of 19 characters is one too short, and no window checks it here, so the refusal has
    // to come from the save itself. The folder must be empty afterwards, without even a temporary
    // file.
    void nothingWrittenWhenTheDatabaseCannotBeCreated()
    {
        QTemporaryDir dir;
        SetupValues values = smallStore();
        values.databaseKey = QString(19, QLatin1Char('k'));
        QVERIFY_THROWS_EXCEPTION(SetupSaveError, saveSetup(values, kSalt, false, filesIn(dir)));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // If "s" were replaced before "y" turned out to be blocked, the new salt would stand beside
    // the old credentials and no password would open them. So the obstacle has to be found first,
    // and a reset must not have made its "d" either.
    void theOldKeyFilesStayWhenOneCannotBeReplaced()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath(QStringLiteral("s")), "previous s");
        // A folder in the way of "y": refused before anything is replaced.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("y/in-the-way")));

        QVERIFY_THROWS_EXCEPTION(SetupSaveError, saveSetup(smallStore(), kSalt, true, filesIn(dir)));
        QCOMPARE(test::fileContent(dir.filePath(QStringLiteral("s"))), QByteArray("previous s"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("d"))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"s", "y"}));
    }

    // A crash (a kill) after any single step of a save, and again after any single step of the
    // start-up repair: once the repair has run to its end, the store is whole again and exactly
    // one of the two master passwords opens it, the new one once the save's mark was written.
    void aCrashAtAnyStepLeavesAStoreOnePasswordOpens_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("crashAfter");
        for (const bool drop : {false, true}) {
            // A save run to its end tells how many steps there are.
            QTemporaryDir dir;
            // The first save only provides a store to replace; the steps of the second one are
            // recorded.
            saveSetup(smallStore(), kSalt, false, filesIn(dir));
            QStringList steps;
            saveSetup(changedStore(drop), kSalt, drop, filesIn(dir), [&](const QString &step) { steps << step; });
            for (int i = 0; i < steps.size(); ++i) {
                // A step reads as a verb, a space and a path. Everything after the first space is
                // taken, so a path with spaces stays whole: "wrote /tmp/a b/m" gives "/tmp/a b/m"
                // and then the file name "m".
                const QString step = QFileInfo(steps.at(i).section(QLatin1Char(' '), 1)).fileName();
                QTest::addRow("%s, after %s %s", drop ? "reset" : "change", qPrintable(steps.at(i).section(' ', 0, 0)),
                              qPrintable(step))
                    << drop << i + 1;
            }
        }
    }

    void aCrashAtAnyStepLeavesAStoreOnePasswordOpens()
    {
        QFETCH(bool, drop);
        QFETCH(int, crashAfter);
        // Not derived from std::exception, so a handler for those does not take it for an ordinary
        // error, and it reaches the test.
        struct Crash {};
        test::TemporaryDataFolder folder;
        const StoreFiles files = filesIn(folder);
        const SetupValues before = smallStore();
        saveSetup(before, kSalt, false, files);
        qint64 recordId = 0;
        {
            // The block closes the store before the save replaces its files. The record put in
            // here tells a kept database from a new one at the end.
            Credential store(before.masterPassword);
            recordId = store.save_password(0, QStringLiteral("kept"), QStringLiteral("[]"), QString(), -1, -1,
                                           std::nullopt, -1, std::nullopt)
                           .id;
        }

        int steps = 0;
        bool committed = false;
        const SetupValues after = changedStore(drop);
        try {
            saveSetup(after, kSalt + QLatin1Char('2'), drop, files, [&](const QString &step) {
                // Noted before the throw, so a crash right after the mark was written already
                // counts as committed. If the mark were the third step, `crashAfter` 2 would leave
                // the old password valid and 3 the new one.
                committed = committed || step == QStringLiteral("wrote ") + files.replacementMark();
                if (++steps == crashAfter)
                    throw Crash{};
            });
            QFAIL("the save ran to its end");
        } catch (const Crash &) {
        }

        // Each start's repair crashes after its first step, until one runs to its end.
        for (int starts = 0;; ++starts) {
            QVERIFY(starts < 10);
            try {
                repairStoreFiles(files, [](const QString &) { throw Crash{}; });
                break;
            } catch (const Crash &) {
            }
        }

        // Nothing left behind (a record's salt makes no generator settings file).
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"d", "s", "y"}));
        // The two checks are opposites: before the mark only the old password opens the store,
        // after it only the new one.
        QCOMPARE(Credential(before.masterPassword).authenticated, !committed);
        Credential opened(after.masterPassword);
        QCOMPARE(opened.authenticated, committed);
        // The record can be looked up only when the new password opens the store. A change must
        // still have it, a reset must not.
        if (committed)
            QCOMPARE(opened.find_password(recordId).rowset.exists, !drop);
    }

    // The mark stays until the renames are on disk: a folder whose sync fails once the new files
    // count leaves it, and the next start finishes the replacement.
    void theMarkStaysUntilTheRenamesAreOnDisk()
    {
        test::TemporaryDataFolder folder;
        const StoreFiles files = filesIn(folder);
        saveSetup(smallStore(), kSalt, false, files);
        // Optional, so that the fault can begin in the middle of the save, when the mark has just
        // been written, and be lifted again before the repair.
        std::optional<test::FailingDisk> disk;
        try {
            saveSetup(changedStore(false), kSalt, false, files, [&](const QString &step) {
                if (step == QStringLiteral("wrote ") + files.replacementMark())
                    disk.emplace(test::FailingDisk::Fault::FolderSyncFails);
            });
            QFAIL("saved");
        } catch (const SetupSaveError &error) {
            // The save reports an error although the new files already count; committed() is how a
            // caller tells this from a save that changed nothing.
            QVERIFY(error.committed());
        }
        // The disk has to work again before the repair, which needs it to finish the replacement.
        disk.reset();
        QVERIFY(QFile::exists(files.replacementMark()));
        repairStoreFiles(files);
        QVERIFY(!QFile::exists(files.replacementMark()));
        QVERIFY(Credential(changedStore(false).masterPassword).authenticated);
    }

    // Without a mark none of the waiting files may take the place of a real one: "s" must keep its
    // content, although an "s.saving" lies beside it. The names include one with a further ending
    // and a journal, so the repair cannot go by the three plain names alone.
    void theRepairRemovesWhatASaveLeftBeforeItsMark()
    {
        QTemporaryDir dir;
        const StoreFiles files = filesIn(dir);
        test::writeFile(dir.filePath(QStringLiteral("s")), "s");
        for (const char *name : {"s.saving", "y.saving.AbCdEf", "d.saving", "d.saving-journal"})
            test::writeFile(dir.filePath(QString::fromLatin1(name)), "left over");
        repairStoreFiles(files);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"s"});
        QCOMPARE(test::fileContent(dir.filePath(QStringLiteral("s"))), QByteArray("s"));
    }

    void masterSaltFollowsTheGeneratorSettings_data()
    {
        QTest::addColumn<bool>("lower");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("alphabet");
        // Only membership in this text is checked, so the order of the four parts does not matter.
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
        // The settings written below and the salt drawn from them both go through the data folder,
        // so it points to the temporary one for that time.
        platform::DataFolder::setOverride(dir.path());
        Password settings;
        settings.lower_chars = lower;
        settings.upper_chars = upper;
        settings.numbers = digits;
        settings.special_chars = special;
        settings.write_settings_to_file();

        const QString salt = drawMasterSalt();
        // Lifted before the first check, because a failing check leaves the method at once and the
        // tests after it would still be pointed to a deleted folder.
        platform::DataFolder::setOverride({});
        QCOMPARE(salt.size(), 200);
        for (const QChar c : salt)
            QVERIFY2(alphabet.contains(c), qPrintable(salt));
        // True for the two rows that expect all four kinds. The lower case row is left out, as its
        // alphabet has neither digits nor special characters.
        if (alphabet.size() > Password::lowerCaseCharacters().size()) {
            QVERIFY(Password::string_has_one(salt, Password::digitCharacters()));
            QVERIFY(Password::string_has_one(salt, Password::specialCharacters()));
        }
    }

};

OSTRELLE_REGISTER_TEST(SetupSaveTest)
#include "tst_setup_save.moc"
