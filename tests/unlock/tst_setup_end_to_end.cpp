// The setup and the login together, through the windows' controls, in a temporary data folder.
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "mainwindow/passwords_window.h" // check-layers: allowed, the window the login opens
#include "store/credential.h"
#include "store/credential_rows.h"
#include "unlock/credentials_window.h"
#include "unlock/credentials_window_design.h"
#include "unlock/login_window.h"
#include "unlock_test_support.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ostrelle;
using ostrelle::test::kFixturePassword;
using ostrelle::test::UnlockEnvironment;

namespace {

const QString kNewPassword = QStringLiteral("N3w!master");

// Opens the store with a Credential that lives only for this expression, so nothing of it stays
// open when the caller goes on. The store is found through the data folder, which is why only the
// password is passed.
bool unlocks(const QString &password)
{
    return Credential(password).authenticated;
}

// The setup window that the login window's "Credentials" item opens with `password`, once it
// shows the store's values.
CredentialsWindow *openEditMode(const QString &password)
{
    LoginWindow *login = LoginWindow::instance();
    // The item has to be chosen before the login: it makes the button lead to the setup window,
    // while a plain login, as at the end of firstRunThroughTheWindows, opens the passwords window.
    MainMenuBar::instance().choose(login, QStringLiteral("CredentialsMenuItem"));
    QTest::keyClicks(login->MasterPasswordInput, password);
    login->LoginButton->click();
    CredentialsWindow *setup = nullptr;
    // The window can be visible before it has its values, so the title is waited for too. `setup`
    // keeps what the last look found, even a window with another title, hence the check of
    // `opened` before it is returned.
    const bool opened = QTest::qWaitFor([&] {
        setup = test::visibleWindow<CredentialsWindow>();
        return setup && setup->windowTitle() == QLatin1String("Edit Master Password");
    });
    return opened ? setup : nullptr;
}

// Types the master password twice and presses Save.
void typeAndSave(CredentialsWindow *setup, const QString &password)
{
    const CredentialsControls &c = setup->controls();
    // In edit mode both fields already hold the current password, and key clicks would add to it.
    c.MasterPasswordInput->clear();
    c.MasterPasswordInput2->clear();
    QTest::keyClicks(c.MasterPasswordInput, password);
    QTest::keyClicks(c.MasterPasswordInput2, password);
    c.SaveButton->click();
}

// The change of the master password through the login window and the setup window.
bool changeMasterPassword(const QString &from, const QString &to)
{
    CredentialsWindow *setup = openEditMode(from);
    if (!setup)
        return false;
    typeAndSave(setup, to);
    // A successful save closes the setup window and a failed one leaves it open, so the closing is
    // the sign of success. After a failure this waits until the time runs out and returns false.
    return QTest::qWaitFor([] { return test::visibleWindowCount<CredentialsWindow>() == 0; });
}

// Waits for the end of the calibration, which fills in the costs. A test that saves a new store
// needs this first, because it types no costs of its own.
bool calibrated(CredentialsWindow *setup)
{
    return QTest::qWaitFor([&] { return setup->calibrationPhase() == unlock::CalibrationPhase::Ended; });
}

} // namespace

// Each test builds its UnlockEnvironment before anything else, so the temporary folder and the
// scripted machine outlast the App and the Credential objects made after it. The tests delete no
// windows: the environment's destructor discards them.
class SetupEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void firstRunThroughTheWindows()
    {
        UnlockEnvironment env;
        App app;
        app.installMenuBar();
        // With an empty folder, asking for the login window is enough to bring up the setup
        // window. That may take some turns of the event loop, hence the waiting macros.
        LoginWindow::instance();
        QTRY_VERIFY(test::visibleWindow<CredentialsWindow>() != nullptr);
        CredentialsWindow *setup = test::visibleWindow<CredentialsWindow>();
        QTRY_COMPARE(setup->windowTitle(), QStringLiteral("Setup Credentials"));
        QVERIFY(calibrated(setup));

        typeAndSave(setup, kNewPassword);
        QVERIFY2(env.messages.isEmpty(), qPrintable(env.messages.join('\n')));
        // The login window has to be there as soon as the click returns, while the setup window
        // may close a little later, so only the closing is waited for.
        QVERIFY(LoginWindow::current() != nullptr);
        QVERIFY(LoginWindow::current()->isVisible());
        QTRY_COMPARE(test::visibleWindowCount<CredentialsWindow>(), 0);
        // "d", "s" and "y" come from the save; "o" is there without one, as
        // shortDatabaseKeyWritesNothing shows. The whole list is compared, so a temporary file
        // left by the save would fail the test too.
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), (QStringList{"d", "o", "s", "x", "y"}));

        {
            // The braces end this Credential before the login below opens the same store.
            Credential store(kNewPassword);
            QVERIFY(store.authenticated);
            // No cost was typed: these are the calibration's figures. The scripted machine answers
            // 600 ms for a memory of 256 or more and 5 ms below that, which gives 8 passes with
            // 256 and 1 pass with 64.
            QCOMPARE(store.argon_calc_costs, qint64(8));
            QCOMPARE(store.argon_mem_costs, qint64(256));
            QCOMPARE(store.argon_record_calc_cost, qint64(1));
            QCOMPARE(store.argon_record_memory_cost, qint64(64));
            const SavePasswordResult saved = store.save_password(
                0, QStringLiteral("Mail"), QStringLiteral(R"([{"label":"password","value":"pa55","type":"password"}])"),
                QStringLiteral("a note"), 0, 0, std::nullopt, 0, std::nullopt);
            QVERIFY(saved.success);
            const FoundPassword found = store.find_password(saved.id);
            QCOMPARE(found.title, QStringLiteral("Mail"));
            QCOMPARE(found.properties.at(0).at("value").get<std::string>(), std::string("pa55"));
            QCOMPARE(found.description, QStringLiteral("a note"));
        }

        LoginWindow *login = LoginWindow::current();
        QTest::keyClicks(login->MasterPasswordInput, kNewPassword);
        login->LoginButton->click();
        QTRY_COMPARE(test::visibleWindowCount<PasswordsWindow>(), 1);
    }

    void changeOfTheMasterPasswordKeepsTheRecords()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // A machine whose minimums lie above the store's memory costs, which stay as they are,
        // and so fast that a derivation at the store's record costs (1 pass, 64) takes no time:
        // the kept record costs are not held to this machine's rules.
        env.memoryBytes = Q_UINT64_C(17179869184);
        // The probe reads these members at each call, so they can be set after the constructor,
        // but it must happen before the setup window opens. Memory 64 now answers 0.2 ms, memory
        // 256 still 600 ms.
        env.recordMs = 0.2;
        QVERIFY(changeMasterPassword(kFixturePassword, kNewPassword));
        QVERIFY2(env.messages.isEmpty(), qPrintable(env.messages.join('\n')));
        // `measured` holds every pair of time and memory the probe was asked for, so the absence
        // of (1, 64) shows that the kept record costs were not even timed.
        QVERIFY(!env.measured.contains(std::pair<qint64, qint64>(1, 64)));

        QVERIFY(!unlocks(kFixturePassword));
        Credential store(kNewPassword);
        QVERIFY(store.authenticated);
        QCOMPARE(store.passwords_count(), qint64(3));
        const FoundPassword bank = store.find_password(1);
        QCOMPARE(bank.title, QStringLiteral("Bank"));
        QCOMPARE(QString::fromStdString(bank.properties.at(1).at("value").get<std::string>()),
                 QStringLiteral("s3cr€t \"quoted\" \\ back"));
        QCOMPARE(bank.description, QStringLiteral("PIN hint: ü"));
        QCOMPARE(store.argon_mem_costs, qint64(256));
        // The kept database is still encrypted with its old key, so the change has to carry that
        // key over into the new credentials file. The first eight bytes are enough to recognise
        // it.
        QCOMPARE(QByteArrayView(store.db_encryption_key).first(8).toByteArray(), QByteArray("1NX7djUd"));
    }

    void everySaveWritesNewKeyFiles()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        QVERIFY(changeMasterPassword(kFixturePassword, kNewPassword));
        QByteArray settings = test::fileContent(env.file("s"));
        QByteArray credentials = test::fileContent(env.file("y"));
        // The same inputs saved again: a new salt, so new files, and the same password opens them.
        for (int save = 0; save < 2; ++save) {
            CredentialsWindow *setup = openEditMode(kNewPassword);
            QVERIFY(setup);
            // Nothing is typed here: the window opened with the store's values, both password
            // fields included, and saves them as they are.
            setup->controls().SaveButton->click();
            QTRY_COMPARE(test::visibleWindowCount<CredentialsWindow>(), 0);
            QVERIFY(test::fileContent(env.file("s")) != settings);
            QVERIFY(test::fileContent(env.file("y")) != credentials);
            // The comparison moves along, so the second save must differ from the first and not
            // just from the files before the loop.
            settings = test::fileContent(env.file("s"));
            credentials = test::fileContent(env.file("y"));
            // "y" is encrypted under a key derived with the salt in "s", so files from two
            // different saves would not open together.
            QVERIFY(unlocks(kNewPassword));
        }
        QVERIFY2(env.messages.isEmpty(), qPrintable(env.messages.join('\n')));
    }

    void resetReplacesTheDatabase()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        LoginWindow *login = LoginWindow::instance();
        // No password is typed on this way in, and the setup window is already visible when the
        // choice returns, so it is looked up without waiting.
        MainMenuBar::instance().choose(login, QStringLiteral("ResetCredentialsMenuItem"));
        CredentialsWindow *setup = test::visibleWindow<CredentialsWindow>();
        QVERIFY(setup);
        QCOMPARE(setup->windowTitle(), QStringLiteral("RESET EXISTING SETTINGS"));
        QVERIFY(calibrated(setup));
        typeAndSave(setup, kNewPassword);
        QVERIFY2(env.messages.isEmpty(), qPrintable(env.messages.join('\n')));

        QVERIFY(!unlocks(kFixturePassword));
        Credential store(kNewPassword);
        QVERIFY(store.authenticated);
        QCOMPARE(store.passwords_count(), qint64(0));
        // The test does not touch the key field, so the key in it is the one the setup window put
        // there for the new database.
        QCOMPARE(QByteArrayView(store.db_encryption_key).toByteArray(), setup->controls().LocalDbEncryptionKeyInput->toPlainText().toUtf8());
    }

    void shortDatabaseKeyWritesNothing()
    {
        UnlockEnvironment env;
        auto *setup = new CredentialsWindow;
        setup->show();
        setup->initialize(QString());
        QVERIFY(calibrated(setup));
        // One character under the limit of 20. It is set after the calibration, so the costs are
        // filled in and the key is the only complaint.
        setup->controls().LocalDbEncryptionKeyInput->setPlainText(QString(19, QLatin1Char('k')));
        typeAndSave(setup, kNewPassword);
        QCOMPARE(env.messages,
                 QStringList{QStringLiteral("Invalid input values: \nDatabase key needs at least 20 characters")});
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), QStringList{"o"});
        QVERIFY(setup->isVisible());
        QCOMPARE(LoginWindow::current(), nullptr);
    }

    void unexpectedEntryNeverWritesEmptyKeys()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        const QByteArray settings = test::fileContent(env.file("s"));
        auto *setup = new CredentialsWindow;
        setup->show();
        // An empty password in a folder that already has a store: the window cannot read the
        // existing keys with it. A save with empty keys would leave the kept database without the
        // key that opens it.
        setup->initialize(QString());
        QTRY_COMPARE(setup->windowTitle(), QStringLiteral("How did you came in?"));
        const CredentialsControls &c = setup->controls();
        // The costs are filled in by hand so that the two keys are the only input missing and the
        // message below lists nothing else.
        c.ArgonCalcCostInput->setText(QStringLiteral("8"));
        c.ArgonMemoryCostInput->setText(QStringLiteral("256"));
        c.ArgonRecordCalcCostInput->setText(QStringLiteral("1"));
        c.ArgonRecordMemoryCostInput->setText(QStringLiteral("64"));
        typeAndSave(setup, kNewPassword);
        QCOMPARE(env.messages,
                 QStringList{QStringLiteral("Invalid input values: \n"
                                            "Missing input: Database Encryption key of the existing database\n"
                                            "Missing input: Records Encryption key of the existing database")});
        QCOMPARE(test::fileContent(env.file("s")), settings);
        QVERIFY(unlocks(kFixturePassword));
    }

    // The obstacle is a folder with something in it, so a file of that name cannot be written and
    // the folder cannot be removed as an empty one. It is made once the setup window is open, so
    // the login still meets an untouched store.
    void failedSaveLeavesTheOldStore()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        CredentialsWindow *setup = openEditMode(kFixturePassword);
        QVERIFY(setup);
        // Something in the way of the new credentials file.
        QVERIFY(QDir(env.path()).mkpath(QStringLiteral("y.saving/in-the-way")));
        typeAndSave(setup, kNewPassword);
        QCOMPARE(env.messages.size(), 1);
        QVERIFY(env.messages.first().startsWith(QStringLiteral("The settings could not be saved. Nothing was changed.")));
        // Only the start of the message is fixed; whatever follows it must not show the password.
        QVERIFY(!env.messages.first().contains(kNewPassword));
        QVERIFY(setup->isVisible());
        // openEditMode went through the login window, so null means that it has gone and that the
        // failed save did not bring it back. The user stays in the setup window and can try again.
        QCOMPARE(LoginWindow::current(), nullptr);
        QVERIFY(unlocks(kFixturePassword));
        QVERIFY(!unlocks(kNewPassword));
    }
};

OSTRELLE_REGISTER_TEST(SetupEndToEndTest)
#include "tst_setup_end_to_end.moc"
