/*
 * Drives the preferences window from outside: it fills a temporary data folder, opens the window,
 * edits its fields by object name, clicks a button, and compares the file, the recorded messages
 * and the window's state. Values are seconds in the file and whole minutes in the window, so most
 * rows follow a number through that conversion. The remaining tests cover opening as a sheet, its
 * place on the screen, and the way there from the main menu. Preferences::file() depends on the
 * data folder, so the folder comes first in every test.
 */
#include "app/main_menu_bar.h"
#include "app/preferences.h"
#include "app/preferences_window.h"
#include "app_test_support.h"
#include "find_control.h"
#include "mainwindow/passwords_window.h" // check-layers: allowed, the main window opens the sheet
#include "store/credential.h"
#include "store/settings_envelope.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>

using namespace ostrelle;
using test::control;

namespace {
// Both messages are compared word for word, so a change to the window's wording has to be made
// here as well.
const QString boundsMessage = QStringLiteral("Session Duration has to be between 1 or 100 minutes");
const QString savedMessage = QStringLiteral("Saved Successfully\nRestart the app for applying the changes.");

// Reads the file past the window and Preferences, directly through the envelope. Compact JSON
// removes differences in spacing, so that the result can be compared as bytes.
QByteArray storedJson()
{
    return compactJson(readSettingsEnvelope(Preferences::file(), settingsKey(), EnvelopeForm::Hex));
}
} // namespace

class PreferencesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Two tests below expect the message about an unusable file, which is given once per run
    // unless it is cleared here.
    void init() { Preferences::forgetReportedReadFailure(); }

    void showsTheStoredValues_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("minutesShown");
        // Without a file the default of 900 s is shown, 900 / 60 = 15; the 0 in this row is never
        // written.
        QTest::newRow("no file") << false << qint64(0) << "~/." << false << "15";
        QTest::newRow("900 s") << true << qint64(900) << "/opt" << true << "15";
        // Half a minute rounds up: 90 / 60 = 1.5 is shown as 2, while the 89 s of the next row,
        // about 1.48, are shown as 1.
        QTest::newRow("90 s rounds up") << true << qint64(90) << "" << false << "2";
        QTest::newRow("89 s rounds down") << true << qint64(89) << "~/." << false << "1";
    }

    void showsTheStoredValues()
    {
        QFETCH(bool, writeFile);
        QFETCH(qint64, seconds);
        QFETCH(QString, shellPath);
        QFETCH(bool, advanced);
        QFETCH(QString, minutesShown);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        // Written before the window is built, because the fields are filled on construction.
        if (writeFile)
            Preferences::write(seconds, shellPath, advanced);
        PreferencesWindow window;
        QCOMPARE(control<QLineEdit>(&window, "SessionDurationInput")->text(), minutesShown);
        QCOMPARE(control<QLineEdit>(&window, "ShellPathInput")->text(), shellPath);
        QCOMPARE(control<QCheckBox>(&window, "AdvancedOptionsCheckBox")->isChecked(), advanced);
        QCOMPARE(window.windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(window.size(), QSize(569, 182));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A session length out of range costs the other two nothing: the sheet shows them and a save
    // keeps them, with the default length in its place.
    void aDamagedLengthKeepsTheOthers()
    {
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        // Written through the envelope to place 59 in the file, one second below the shortest
        // allowed length.
        writeSettingsEnvelope(Preferences::file(),
                              parseJson(R"({"session-duration":59,"shell-directory-path":"~/tools","advanced-options":true})"),
                              settingsKey(), EnvelopeForm::Hex);
        PreferencesWindow window;
        window.show();
        // The message comes from reading the file, before anything is clicked.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("The preferences file %1 is damaged.").arg(Preferences::file())});
        QCOMPARE(control<QLineEdit>(&window, "SessionDurationInput")->text(), QStringLiteral("15"));
        QCOMPARE(control<QLineEdit>(&window, "ShellPathInput")->text(), QStringLiteral("~/tools"));
        QVERIFY(control<QCheckBox>(&window, "AdvancedOptionsCheckBox")->isChecked());
        // Saved without any edit, so what ends up in the file is exactly what the window had taken
        // over.
        QTest::mouseClick(control<QPushButton>(&window, "PushButton1"), Qt::LeftButton);
        // The 59 has become 900, the 15 minutes shown, and the other two members are as they were
        // in the damaged file.
        QCOMPARE(storedJson(),
                 QByteArray(R"({"session-duration":900,"shell-directory-path":"~/tools","advanced-options":true})"));
    }

    void nothingWrittenWithoutAValidSave_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("staysOpen");
        // The buttons are found by object name: PushButton1 saves and PushButton2 cancels.
        const char *save = "PushButton1";
        // 0 and 101 are the nearest whole numbers outside the allowed 1 to 100.
        QTest::newRow("0") << "0" << save << true;
        QTest::newRow("101") << "101" << save << true;
        QTest::newRow("letters") << "abc" << save << true;
        QTest::newRow("empty") << "" << save << true;
        QTest::newRow("negative") << "-5" << save << true;
        // A fraction is refused and not rounded, although 1.5 lies within the bounds.
        QTest::newRow("fraction") << "1.5" << save << true;
        // 30 is a valid length, so the cancel button alone keeps it from being written.
        QTest::newRow("cancel after editing") << "30" << "PushButton2" << false;
    }

    void nothingWrittenWithoutAValidSave()
    {
        QFETCH(QString, minutes);
        QFETCH(QString, button);
        QFETCH(bool, staysOpen);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        Preferences::write(900, QStringLiteral("~/."), false);
        const QByteArray before = test::fileContent(Preferences::file());

        PreferencesWindow window;
        window.show();
        control<QLineEdit>(&window, "SessionDurationInput")->setText(minutes);
        // The path and the checkbox get changes that would be fine by themselves. A refused length
        // must hold these back too, so that no part of the form is saved.
        control<QLineEdit>(&window, "ShellPathInput")->setText(QStringLiteral("/changed"));
        control<QCheckBox>(&window, "AdvancedOptionsCheckBox")->setChecked(true);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the lookup.
        QTest::mouseClick(control<QPushButton>(&window, button.toLatin1().constData()), Qt::LeftButton);

        QCOMPARE(test::fileContent(Preferences::file()), before);
        // A refused save leaves the window open with the typed text in place for correction;
        // cancelling closes it without a message.
        QCOMPARE(window.isVisible(), staysOpen);
        QCOMPARE(dialogs.messages, staysOpen ? QStringList{boundsMessage} : QStringList());
        if (staysOpen)
            QCOMPARE(control<QLineEdit>(&window, "SessionDurationInput")->text(), minutes);
    }

    void acceptedMinutesAreWrittenInSeconds_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QByteArray>("expected");
        // 100 minutes is the upper bound, 100 * 60 = 6000 s. The emptied path is stored empty and
        // does not turn back into the default.
        QTest::newRow("100 minutes, empty path")
            << "100" << "" << false
            << QByteArray(R"({"session-duration":6000,"shell-directory-path":"","advanced-options":false})");
        // Blanks around the number are ignored, so " 1 " becomes 60 s, while the blank inside the
        // path is kept as typed.
        QTest::newRow("1 minute") << " 1 " << "~/My Scripts" << true
                                  << QByteArray(R"({"session-duration":60,"shell-directory-path":"~/My Scripts","advanced-options":true})");
    }

    void acceptedMinutesAreWrittenInSeconds()
    {
        QFETCH(QString, minutes);
        QFETCH(QString, shellPath);
        QFETCH(bool, advanced);
        QFETCH(QByteArray, expected);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        PreferencesWindow window;
        window.show();
        control<QLineEdit>(&window, "SessionDurationInput")->setText(minutes);
        control<QLineEdit>(&window, "ShellPathInput")->setText(shellPath);
        control<QCheckBox>(&window, "AdvancedOptionsCheckBox")->setChecked(advanced);
        QTest::mouseClick(control<QPushButton>(&window, "PushButton1"), Qt::LeftButton);

        QCOMPARE(storedJson(), expected);
        // Starting without a file gives no message, so the confirmation must be the only one.
        QCOMPARE(dialogs.messages, QStringList{savedMessage});
        QVERIFY(!window.isVisible());
        // The window closes as accepted, which tells a save apart from a cancel.
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void aFailedWriteIsNotConfirmed()
    {
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        // A folder in place of "p" can be neither read nor replaced.
        QVERIFY(QDir().mkpath(Preferences::file()));
        PreferencesWindow window;
        window.show();
        // The first message comes from the failed read on construction; the save has to add one of
        // its own.
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("The preferences file %1 could not be read.").arg(Preferences::file())});
        QTest::mouseClick(control<QPushButton>(&window, "PushButton1"), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 2);
        // The wording of the second message is left open here. What matters is that a failed save
        // is never confirmed.
        QVERIFY(dialogs.messages.last() != savedMessage);
        // The window stays open, so the input is not lost with the failed write.
        QVERIFY(window.isVisible());
        QVERIFY(QFileInfo(Preferences::file()).isDir());
    }

    void opensAsASheetWithoutBlocking()
    {
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        QWidget mainWindow;
        mainWindow.show();
        // openSheet() returns while the sheet is still open. QPointer turns null when the sheet is
        // deleted, which the end of the test relies on.
        QPointer<PreferencesWindow> sheet = PreferencesWindow::openSheet(&mainWindow);
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), &mainWindow);
        sheet->reject();
        // The deletion may happen later in the event loop, so the check is repeated while events
        // are handled.
        QTRY_VERIFY(sheet.isNull());
    }

    void sheetOpensCentredAtTheTopOfItsWindow_data()
    {
        QTest::addColumn<QPoint>("parentPlace");
        QTest::addColumn<bool>("fitsBeside");
        // The sheet is 569 wide in a window of 700, so without a frame it starts about 65 to the
        // right of the window's left edge, near x = 125.
        QTest::newRow("in the middle of the screen") << QPoint(60, 80) << true;
        // Its window reaches past the screen's edge: the sheet stays on the screen.
        QTest::newRow("window half off the screen") << QPoint(-300, 70) << false;
    }

    // Places the main window first and then compares the sheet with it, once with room for
    // centring and once without.
    void sheetOpensCentredAtTheTopOfItsWindow()
    {
        QFETCH(QPoint, parentPlace);
        QFETCH(bool, fitsBeside);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        QWidget mainWindow;
        mainWindow.resize(700, 400);
        mainWindow.move(parentPlace);
        mainWindow.show();
        // Positions are dependable once the window system has shown a window, so both are waited
        // for before their geometry is read.
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QPointer<PreferencesWindow> sheet = PreferencesWindow::openSheet(&mainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));

        // The main window is measured without its frame and the sheet with it: the sheet's upper
        // edge meets the top of the content, below the title bar.
        const QRect content = mainWindow.geometry();
        const QRect frame = sheet->frameGeometry();
        QCOMPARE(frame.top(), content.top());
        const QRect screen = sheet->screen()->availableGeometry();
        // One pixel of difference is allowed because the spare width, 700 - 569 = 131, cannot be
        // halved evenly. In the other row centring would give about -235, so the sheet is held at
        // the left edge of the screen.
        if (fitsBeside)
            QVERIFY2(std::abs(frame.center().x() - content.center().x()) <= 1, qPrintable(QString::number(frame.x())));
        else
            QCOMPARE(frame.left(), screen.left());
        QVERIFY(screen.contains(frame));
        sheet->reject();
        QTRY_VERIFY(sheet.isNull());
    }

    void mainWindowMenuItemOpensTheSheet()
    {
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        auto credential = std::make_unique<Credential>();
        // Set before the credential is moved into the main window, since the local pointer is
        // empty afterwards.
        credential->authenticated = true;
        QPointer<PasswordsWindow> mainWindow = new PasswordsWindow(std::move(credential));
        mainWindow->show();
        QVERIFY(MainMenuBar::instance().choose(mainWindow, QStringLiteral("Preferences")));
        // The sheet is a child of the main window, so it can be found there by its type without a
        // pointer from the menu.
        auto *sheet = mainWindow->findChild<PreferencesWindow *>();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // Opening the sheet must not hide the window it belongs to.
        QVERIFY(mainWindow->isVisible());
        // The main window was made with new and has no parent, so it is removed here; the null
        // QPointer below proves that it is gone.
        test::discardAllWindows();
        QVERIFY(mainWindow.isNull());
    }
};

OSTRELLE_REGISTER_TEST(PreferencesWindowTest)
#include "tst_preferences_window.moc"
