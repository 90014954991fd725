/*
 * Drives the setup window through its controls, from the first run with its generated keys and
 * cost calibration, over the reset mode, to saving and the timing buttons. UnlockEnvironment
 * stands in for the outside: it supplies a directory for the files, answers measurements with set
 * times, and records message boxes and confirmations as texts. Calibration goes on in the event
 * loop, so tests that need its result wait for the Ended phase with QTRY_COMPARE before touching
 * the controls. Tests that only need the controls show the window without initialize, and no
 * calibration starts there.
 */
#include "app/app.h"
#include "platform_gui/screen.h"
#include "store/credential.h"
#include "store/local_database.h"
#include "unlock/credentials_window.h"
#include "unlock/credentials_window_design.h"
#include "unlock/encryption_test_window.h"
#include "unlock/login_window.h"
#include "desktop_font.h"
#include "text_fit.h"
#include "unlock_test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using namespace ostrelle;
using ostrelle::test::UnlockEnvironment;

namespace {

// Opens the window the way a first run does. On return the keys and costs are not filled in yet,
// because that happens in the event loop. The window deletes itself after closing, so a test that
// closes it must hold it in a QPointer.
CredentialsWindow *openFirstRun()
{
    auto *window = new CredentialsWindow;
    window->show();
    window->initialize(QString());
    return window;
}

// Creates one empty file per character of names, so "sdy" makes s, d and y. A failing QVERIFY
// leaves only this function: the test is marked as failed, but the caller runs on.
void touch(const UnlockEnvironment &env, const QString &names)
{
    for (const QChar name : names) {
        QFile file(env.file(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

QStringList tabCaptions(const QTabWidget *tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

} // namespace

class CredentialsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void designPlacesControlsInContentCoordinates()
    {
        UnlockEnvironment env;
        auto *window = new CredentialsWindow;
        window->show();
        const CredentialsControls &c = window->controls();
        QWidget *content = window->centralWidget();
        QCOMPARE(content->size(), QSize(664, 382));
        QCOMPARE(window->windowTitle(), QStringLiteral("Ostrelle Setup"));
        QCOMPARE(tabCaptions(c.TabPanel1), (QStringList{"Master Password", "Login Method", "Local Database",
                                                        "Password Encryption", "Remote Database"}));
        QCOMPARE(c.TabPanel1->currentIndex(), 0);
        QCOMPARE(test::placeInContent(c.MasterPasswordInput, content), QRect(294, 171, 207, 22));
        QCOMPARE(test::placeInContent(c.SaveButton, content), QRect(559, 344, 95, 20));
        QVERIFY(c.SaveButton->isDefault());
        // Each further tab is made current once and its events are processed, so that its page is
        // laid out before the places on it are read. Tab 0 is current from the start.
        for (int tab = 1; tab < c.TabPanel1->count(); ++tab) {
            c.TabPanel1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
        }
        // The right edges line up at column 634: 489 + 145 here, 30 + 604 for the key field and
        // 504 + 130 for the AES button.
        QCOMPARE(test::placeInContent(c.ArgonMemoryCostInput, content), QRect(489, 105, 145, 22));
        QCOMPARE(test::placeInContent(c.LocalDbEncryptionKeyInput, content), QRect(30, 149, 604, 63));
        // The path label's small text keeps within its 14 pixels and below the default size.
        QCOMPARE(test::placeInContent(c.LocalDbFilePathInfo, content), QRect(30, 100, 521, 14));
        QVERIFY(QFontMetrics(c.LocalDbFilePathInfo->font()).height() <= c.LocalDbFilePathInfo->height());
        QVERIFY(QFontInfo(c.LocalDbFilePathInfo->font()).pixelSize() <
                QFontInfo(c.MasterPasswordInput->font()).pixelSize());
        QCOMPARE(test::placeInContent(c.TestAesButton, content), QRect(504, 296, 130, 20));
        QCOMPARE(test::placeInContent(c.ApiEnabledCheckBox, content), QRect(30, 270, 280, 20));
        // The controls have different classes, and a braced list in a range-based for needs one
        // common type, hence the casts to QWidget.
        for (QWidget *remote : {static_cast<QWidget *>(c.ApiUrlInput), static_cast<QWidget *>(c.ApiUserNameInput),
                                static_cast<QWidget *>(c.ApiPasswordInput),
                                static_cast<QWidget *>(c.ApiEnabledCheckBox)})
            QVERIFY(!remote->isEnabled());
        QCOMPARE(c.ApiPasswordInput->echoMode(), QLineEdit::Password);
    }

    // A desktop font larger than the design's: the setup and login windows draw their texts in the
    // desktop's size, as their menus and message boxes do, their places scaled with it, and none
    // is cut. The path label keeps its smaller text, within its height.
    void largerDesktopFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("14 pt") << 14;
        QTest::newRow("18 pt") << 18;
    }

    void largerDesktopFont()
    {
        QFETCH(int, points);
        UnlockEnvironment env;
        // Set before the windows are built, so that they take their sizes from this font.
        const test::DesktopFont font(points);
        auto *window = new CredentialsWindow;
        window->show();
        const CredentialsControls &c = window->controls();
        for (int tab = 0; tab < c.TabPanel1->count(); ++tab) {
            c.TabPanel1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            // An empty string means that no fault was found. The check is repeated with each tab
            // current. The path label is left out by name because its text stays small, and its
            // height is checked on its own below.
            QCOMPARE(test::textFault(*window, {QStringLiteral("LocalDbFilePathInfo")}), QString());
        }
        QVERIFY(QFontMetrics(c.LocalDbFilePathInfo->font()).height() <= c.LocalDbFilePathInfo->height());
        const QRect tabs(c.TabPanel1->mapTo(window->centralWidget(), QPoint()), c.TabPanel1->size());
        QVERIFY(window->centralWidget()->rect().contains(tabs));
        QVERIFY(window->centralWidget()->rect().contains(
            QRect(c.SaveButton->mapTo(window->centralWidget(), QPoint()), c.SaveButton->size())));

        LoginWindow *login = LoginWindow::instance();
        QCOMPARE(test::textFault(*login), QString());
        QVERIFY(login->centralWidget()->rect().contains(login->LoginButton->geometry()));
        // The field is centred, and the button ends flush with it.
        QCOMPARE(login->MasterPasswordInput->x(), login->PasswordInputLeft());
        QCOMPARE(login->LoginButton->geometry().right(), login->MasterPasswordInput->geometry().right());
    }

    void firstRunFillsKeysAndCalibrates()
    {
        UnlockEnvironment env;
        // Creates the login window, so that its disappearance further down shows that the first
        // run closed it.
        LoginWindow::instance();
        CredentialsWindow *window = openFirstRun();
        const CredentialsControls &c = window->controls();
        // While the chain runs the tab panel gives way to the progress display.
        QList<bool> progressShown;
        // The hook is in place in time although the window is already open: the first measurement
        // waits for the event loop, which starts turning only at the first QTRY_COMPARE. Until
        // then the checks below see the untouched state, with the bar at 0.
        env.whileMeasuring = [&] {
            progressShown << (!c.TabPanel1->isVisible() && c.AdjustingInfoLabel->isVisible() &&
                              c.ProgressInfoBar->isVisible() && c.ProgressInfoBar->y() == 150 &&
                              c.AdjustingInfoLabel->y() == 170);
        };
        QVERIFY(c.MasterPasswordInput->text().isEmpty());
        QVERIFY(c.ProgressInfoBar->isVisible());
        QCOMPARE(c.ProgressInfoBar->value(), 0);
        QVERIFY(!c.MasterPasswordCheckBox->isChecked());
        // Centred by its frame, which is known only once shown: the estimate it was centred with
        // may differ by a title bar's height.
        const QRect screen = platform::mainScreenGeometry();
        const QRect frame = window->geometry().marginsAdded(platform::frameMargins(window));
        // The margins on both sides are compared, so a shift counts twice: a window 2 pixels too
        // far right has a difference of 4. The limits thus allow 2 pixels sideways and 30 up or
        // down.
        QVERIFY(qAbs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 4);
        QVERIFY(qAbs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 60);
        QTRY_COMPARE(LoginWindow::current(), nullptr);

        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Setup Credentials"));
        const QString databaseKey = c.LocalDbEncryptionKeyInput->toPlainText();
        const QString recordKey = c.LocalDbRecordEncryptionKeyInput->toPlainText();
        const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]{120}$"));
        QVERIFY(lettersAndDigits.match(databaseKey).hasMatch());
        QVERIFY(lettersAndDigits.match(recordKey).hasMatch());
        QVERIFY(databaseKey != recordKey);
        // A first run does not ask for an existing database to be dropped. Reset mode sets this
        // flag to true.
        QVERIFY(!window->DropDatabase);
        QVERIFY(c.LocalDbFilePathInfo->text().endsWith(QStringLiteral("/d\nSqLite Database")));
        QVERIFY(!QFile::exists(LocalDatabase::file()));

        QTRY_COMPARE(window->calibrationPhase(), unlock::CalibrationPhase::Ended);
        // One measurement per phase, as pairs of time and memory cost. The memory cost of 256 is
        // four times the record minimum of 64. As both phases end at once, the starting time costs
        // 8 and 1 stay and appear in the fields.
        QCOMPARE(env.measured, (QList<std::pair<qint64, qint64>>{{8, 256}, {1, 64}}));
        QCOMPARE(progressShown, (QList<bool>{true, true}));
        QCOMPARE(c.ArgonCalcCostInput->text(), QStringLiteral("8"));
        QCOMPARE(c.ArgonMemoryCostInput->text(), QStringLiteral("256"));
        QCOMPARE(c.ArgonRecordCalcCostInput->text(), QStringLiteral("1"));
        QCOMPARE(c.ArgonRecordMemoryCostInput->text(), QStringLiteral("64"));
        QVERIFY(c.TabPanel1->isVisible());
        QVERIFY(!c.ProgressInfoBar->isVisible());
        QVERIFY(!c.AdjustingInfoLabel->isVisible());
        QVERIFY(env.messages.isEmpty());
    }

    void calibrationRaisesTheTimeCostsStepByStep()
    {
        UnlockEnvironment env;
        // Scripted per measurement: master 100, 490, 700 ms; records 2, 4 ms.
        QList<double> master{100, 490, 700};
        QList<double> records{2, 4};
        QList<int> bar;
        // Replaces the environment's probe, so it must come after env and before the window opens.
        // Memory of 256 or more marks the master phase, as records use 64. takeFirst needs a
        // filled list, so the lists hold exactly the three and two measurements the chain makes.
        unlock::setMachineProbe({[] { return UnlockEnvironment::kMemoryBytes; }, [&](qint64, qint64 memory) {
                                     return memory >= 256 ? master.takeFirst() : records.takeFirst();
                                 }});
        CredentialsWindow *window = openFirstRun();
        // Connected only after opening, so the initial 0 is not recorded.
        connect(window->controls().ProgressInfoBar, &QProgressBar::valueChanged, [&](int value) { bar << value; });
        QTRY_COMPARE(window->calibrationPhase(), unlock::CalibrationPhase::Ended);
        // The 10 is set before the first step reports. The other values are those of the typical
        // machine in the calibration test, and the bar falls back from 98 to 82 when the record
        // phase begins.
        QCOMPARE(bar, (QList<int>{10, 14, 68, 98, 82, 94}));
        QCOMPARE(window->controls().ArgonCalcCostInput->text(), QStringLiteral("46"));
        QCOMPARE(window->controls().ArgonRecordCalcCostInput->text(), QStringLiteral("2"));
    }

    void closingDropsTheRestOfTheChain()
    {
        UnlockEnvironment env;
        env.masterMs = 1; // the master phase goes on for many steps
        // The QPointer turns null when the window is deleted, which the test waits for after
        // close.
        QPointer<CredentialsWindow> window = openFirstRun();
        QTRY_VERIFY(env.measured.size() >= 2);
        window->close();
        // Read directly after close, before the event loop runs again. The wait of 30 ms below
        // gives a step that is still queued the time to show up as an additional measurement.
        const qsizetype measuredAtClose = env.measured.size();
        QTRY_VERIFY(window.isNull());
        QTest::qWait(30);
        QCOMPARE(env.measured.size(), measuredAtClose);
    }

    void resetModeEnteredDirectly()
    {
        UnlockEnvironment env;
        LoginWindow *login = LoginWindow::instance();
        const QPoint defaultPlace = login->pos();
        auto *window = new CredentialsWindow;
        window->show();
        // Called without initialize, so the path label keeps its design text. The title, the flag
        // and the keys are set before the call returns, which is why they are compared without
        // waiting; only the calibration needs the event loop.
        window->set_modus_reset_credentials();
        const CredentialsControls &c = window->controls();
        QCOMPARE(window->windowTitle(), QStringLiteral("RESET EXISTING SETTINGS"));
        QVERIFY(window->DropDatabase);
        QVERIFY(c.MasterPasswordInput->text().isEmpty());
        QVERIFY(c.MasterPasswordInput2->text().isEmpty());
        QCOMPARE(c.LocalDbFilePathInfo->text(), QStringLiteral("local db path"));
        QCOMPARE(c.LocalDbEncryptionKeyInput->toPlainText().size(), 120);
        // Unlike a first run, reset mode leaves the login window open and where it was.
        QCOMPARE(LoginWindow::current(), login);
        QCOMPARE(login->pos(), defaultPlace);
        QTRY_COMPARE(window->calibrationPhase(), unlock::CalibrationPhase::Ended);
    }

    void unexpectedEntryWhileAllFilesExist()
    {
        UnlockEnvironment env;
        // The files must exist before the window opens, because initialize decides by them which
        // way to go.
        touch(env, QStringLiteral("sdy"));
        CredentialsWindow *window = openFirstRun();
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("How did you came in?"));
        // Gives a calibration the time to start, so that the empty fields and the empty list of
        // measurements below mean that none was begun.
        QTest::qWait(20);
        const CredentialsControls &c = window->controls();
        QVERIFY(c.LocalDbEncryptionKeyInput->toPlainText().isEmpty());
        QVERIFY(c.ArgonCalcCostInput->text().isEmpty());
        QVERIFY(c.ProgressInfoBar->isVisible());
        QCOMPARE(c.ProgressInfoBar->value(), 0);
        QVERIFY(env.measured.isEmpty());
        QCOMPARE(window->calibrationPhase(), unlock::CalibrationPhase::NotRunning);
    }

    void showPasswordActsOnBothFields()
    {
        UnlockEnvironment env;
        auto *window = new CredentialsWindow;
        window->show();
        const CredentialsControls &c = window->controls();
        c.MasterPasswordCheckBox->click();
        QCOMPARE(c.MasterPasswordInput->echoMode(), QLineEdit::Normal);
        QCOMPARE(c.MasterPasswordInput2->echoMode(), QLineEdit::Normal);
        c.MasterPasswordCheckBox->click();
        QCOMPARE(c.MasterPasswordInput->echoMode(), QLineEdit::Password);
        QCOMPARE(c.MasterPasswordInput2->echoMode(), QLineEdit::Password);
    }

    void saveWithProblemsShowsThemAndWritesNothing()
    {
        UnlockEnvironment env;
        CredentialsWindow *window = openFirstRun();
        QTRY_COMPARE(window->calibrationPhase(), unlock::CalibrationPhase::Ended);
        const CredentialsControls &c = window->controls();
        c.MasterPasswordInput->setText(QStringLiteral("Abc!1234"));
        c.MasterPasswordInput2->setText(QStringLiteral("Abc!1235"));
        // Set after the calibration has ended, so it affects only the timing made while saving.
        env.recordMs = 50; // a warning as well, which must not be asked
        c.SaveButton->click();
        QCOMPARE(env.messages, QStringList{QStringLiteral("Invalid input values: \nMaster Password Inputs not matching")});
        QVERIFY(env.confirms.isEmpty());
        // Only o is in the directory, so none of the files s, y and d that a successful save
        // leaves behind was written.
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), QStringList{"o"});
        QVERIFY(window->isVisible());
    }

    void warningsNeedConfirmation_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    void warningsNeedConfirmation()
    {
        QFETCH(bool, answer);
        UnlockEnvironment env;
        CredentialsWindow *window = openFirstRun();
        QTRY_COMPARE(window->calibrationPhase(), unlock::CalibrationPhase::Ended);
        const CredentialsControls &c = window->controls();
        c.MasterPasswordInput->setText(QStringLiteral("Abc!1234"));
        c.MasterPasswordInput2->setText(QStringLiteral("Abc!1234"));
        // Just above the limit of 10 ms that the warning names. Time and answer must be set before
        // the click, which handles the whole save, confirmation included, before it returns.
        env.recordMs = 11;
        env.confirmAnswer = answer;
        c.SaveButton->click();
        QCOMPARE(env.confirms,
                 QStringList{QStringLiteral("Yes|Are you sure?: \nEncryption Time for Argon on record level is 11. More "
                                            "than 10ms will slow down your app unnecessary.")});
        QVERIFY(env.messages.isEmpty());
        // The three files appear together or not at all, depending on the answer.
        QCOMPARE(QFile::exists(env.file("s")), answer);
        QCOMPARE(QFile::exists(env.file("y")), answer);
        QCOMPARE(QFile::exists(env.file("d")), answer);
        // The test opens no login window itself, so one that exists now came from the successful
        // save.
        QCOMPARE(LoginWindow::current() != nullptr, answer);
    }

    void timingButtonsReport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("masterTime");
        QTest::addColumn<QString>("recordTime");
        QTest::addColumn<QString>("message");
        // Times are rounded and memory is shown in thousands: 600.6 ms becomes 601, and 17180
        // becomes 17. In the next row the halves go up: 2.5 ms becomes 3, and 4500 becomes 5.
        QTest::newRow("master key") << "TestArgonButton" << "8" << "1"
                                    << "Encryption time: 601 Milliseconds\nMemory Costs: 17 Megbytes";
        QTest::newRow("records") << "TestArgonRecordButton" << "8" << "1"
                                 << "Encryption time: 3 Milliseconds\nMemory Costs: 5 Megbytes";
        // The upper limit for the time cost depends on the memory cost: 4096 passes with the 4500
        // of the records, but only 3906 with the 17180 of the master key.
        QTest::newRow("cost outside the range") << "TestArgonRecordButton" << "8" << "0"
                                                << "Invalid input values: \nPassword Encryption calculation costs "
                                                   "must be a whole number from 1 to 4096";
        // 2^32 - 1 passes would freeze the window for good: refused before any derivation.
        QTest::newRow("master passes beyond the work bound")
            << "TestArgonButton" << "4294967295" << "1"
            << "Invalid input values: \nLogin Method calculation costs must be a whole number from 1 to 3906";
    }

    void timingButtonsReport()
    {
        QFETCH(QString, button);
        QFETCH(QString, masterTime);
        QFETCH(QString, recordTime);
        QFETCH(QString, message);
        UnlockEnvironment env;
        int derivations = 0;
        // Returns a time by memory cost, where 10000 lies between the two values entered below,
        // 4500 and 17180. It also counts the calls; as no calibration runs in this window, only
        // the clicked button can cause one.
        unlock::setMachineProbe({[] { return Q_UINT64_C(17179869184); }, [&](qint64, qint64 memory) {
                                     ++derivations;
                                     return memory > 10000 ? 600.6 : 2.5;
                                 }});
        auto *window = new CredentialsWindow;
        window->show();
        const CredentialsControls &c = window->controls();
        c.ArgonCalcCostInput->setText(masterTime);
        c.ArgonMemoryCostInput->setText(QStringLiteral("17180"));
        c.ArgonRecordCalcCostInput->setText(recordTime);
        c.ArgonRecordMemoryCostInput->setText(QStringLiteral("4500"));
        (button == QLatin1String("TestArgonButton") ? c.TestArgonButton : c.TestArgonRecordButton)->click();
        QCOMPARE(env.messages, QStringList{message});
        // Input that is refused must not reach the derivation at all, and accepted input is
        // measured exactly once.
        QCOMPARE(derivations, message.startsWith(QLatin1String("Invalid")) ? 0 : 1);
    }

    void aesTimingShowsTheFraction()
    {
        UnlockEnvironment env;
        auto *window = new CredentialsWindow;
        window->show();
        window->controls().TestAesButton->click();
        QCOMPARE(env.messages.size(), 1);
        // The e and the minus sign are allowed because a very short time may be written with an
        // exponent, such as 1.5e-05.
        const QRegularExpression form(QStringLiteral("^Encryption Time: [0-9.e-]+ Milliseconds$"));
        QVERIFY2(form.match(env.messages.first()).hasMatch(), qPrintable(env.messages.first()));
    }

    void encryptionTestWindowRoundTrip()
    {
        UnlockEnvironment env;
        auto *window = new CredentialsWindow;
        window->show();
        const CredentialsControls &c = window->controls();
        // The test window takes over the record costs and the record key as they are at the click,
        // so they are entered first.
        c.ArgonRecordCalcCostInput->setText(QStringLiteral("1"));
        c.ArgonRecordMemoryCostInput->setText(QStringLiteral("64"));
        c.LocalDbRecordEncryptionKeyInput->setPlainText(QStringLiteral("the record key"));
        c.PushButton2->click();
        c.PushButton2->click();
        QCOMPARE(test::visibleWindowCount<EncryptionTestWindow>(), 2);

        QList<EncryptionTestWindow *> tests;
        // The order of topLevelWidgets is not that of the clicks. This does not matter, as both
        // windows were opened with the same costs and key.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *test = qobject_cast<EncryptionTestWindow *>(widget))
                tests << test;
        // Differing salts show that each window makes its own and does not share one.
        QVERIFY(tests[0]->salt_input->toPlainText() != tests[1]->salt_input->toPlainText());
        EncryptionTestWindow *test = tests.first();
        QCOMPARE(test->windowTitle(), QStringLiteral("Encryption Test with Argon2 and SHA256-cfb128"));
        QCOMPARE(test->centralWidget()->size(), QSize(600, 490));
        QCOMPARE(test->calc_cost_input->text(), QStringLiteral("1"));
        QCOMPARE(test->mem_cost_input->text(), QStringLiteral("64"));
        QCOMPARE(test->key_input->toPlainText(), QStringLiteral("the record key"));
        QCOMPARE(test->salt_input->toPlainText().size(), 150);
        QCOMPARE(test->text_unencrypted_input->toPlainText(), QStringLiteral("Hello developer"));

        // Encrypting fills the field that decrypting reads, so the buttons must be clicked in this
        // order. The result in between must be neither empty nor the plain text, or the round trip
        // would prove nothing.
        test->EncryptButton->click();
        QVERIFY(!test->encrypted_string_input->toPlainText().isEmpty());
        QVERIFY(test->encrypted_string_input->toPlainText() != QStringLiteral("Hello developer"));
        test->DecryptButton->click();
        QCOMPARE(test->decrypted_string_input->toPlainText(), QStringLiteral("Hello developer"));
        QVERIFY(test->encrypt_time_label->text().endsWith(QStringLiteral(" milliseconds")));
        QVERIFY(test->decrypt_elapsed_time_label->text().endsWith(QStringLiteral(" milliseconds")));
        QVERIFY(env.messages.isEmpty());
    }
};

OSTRELLE_REGISTER_TEST(CredentialsWindowTest)
#include "tst_credentials_window.moc"
