/*
 * Drives the real login window from creation to its outcome and checks what the user sees and what
 * is left in the data folder. Each test first builds an UnlockEnvironment, puts the files it needs
 * into that folder, and only then calls LoginWindow::instance(), so that the window meets them
 * from the start. Most login tests type into MasterPasswordInput, click LoginButton and then wait,
 * since the result arrives through the event loop: another window opens, or the field shakes and
 * is cleared. Messages and confirmations are collected in the environment and compared there.
 */
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "mainwindow/passwords_window.h" // check-layers: allowed, the window the login opens
#include "platform_gui/screen.h"
#include "unlock/credentials_window.h"
#include "unlock/credentials_window_design.h"
#include "unlock/login_position.h"
#include "unlock/login_window.h"
#include "widgets/progress_wheel.h"
#include "desktop_font.h"
#include "unlock_test_support.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace ostrelle;
using ostrelle::test::kFixturePassword;
using ostrelle::test::UnlockEnvironment;

namespace {

// The window's frame, title bar and menu bar included, is centred on the main screen. The frame
// is known only once the window is shown: the one it was centred with may differ from it by a
// title bar's height.
bool centred(const QWidget *window)
{
    // Compares the gap on one side with the gap on the other, so a frame that is n pixels off
    // centre gives a difference of 2n. The limit of 4 therefore allows 2 pixels sideways, and 60
    // allows 30 pixels up or down, which leaves room for the title bar.
    const QRect screen = platform::mainScreenGeometry();
    const QRect frame = window->geometry().marginsAdded(platform::frameMargins(window));
    return qAbs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 4
           && qAbs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 60;
}

// The field has stopped at `left`: it stays there for longer than a few shake steps.
bool comesToRest(const QWidget *field, int left)
{
    // Ten looks in a row, 5 ms apart, must find the field at `left`, which makes about 50 ms of
    // rest. After 5 seconds without such a run the result is false, so a field that never settles
    // fails the test instead of hanging it.
    QElapsedTimer waited;
    waited.start();
    int still = 0;
    while (waited.elapsed() < 5000 && still < 10) {
        QTest::qWait(5);
        // One look elsewhere sets the count back to 0, so a swing that merely passes through
        // `left` does not count as rest.
        still = field->x() == left ? still + 1 : 0;
    }
    return still >= 10;
}

// A change to the data folder before the login.
using FolderDamage = std::function<void(const QString &folder)>;

// Records the left edge of a widget each time it moves.
class MoveRecorder : public QObject {
public:
    // The filter is not owned by the widget: the recorder has to live as long as the moves are
    // wanted, and Qt drops the filter when the recorder is destroyed.
    explicit MoveRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QList<int> lefts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt delivers the move event after the geometry has changed, so x() is already the new
        // place, relative to the parent.
        if (event->type() == QEvent::Move)
            lefts.append(static_cast<QWidget *>(watched)->x());
        // Returning false passes the event on, so watching does not alter how the widget behaves.
        return false;
    }
};

} // namespace

// Needed to carry the function through a QVariant in a test data column. It stands outside the
// unnamed namespace because the macro specialises a Qt template, which has to happen at global
// scope.
Q_DECLARE_METATYPE(FolderDamage)

class LoginWindowTest : public QObject {
    Q_OBJECT

private slots:
    void design()
    {
        // The numbers share one right edge: the field ends at 20 + 321 = 341, the button at 261 +
        // 80 = 341 and the wheel at 319 + 22 = 341. With a width of 361 that leaves 20 on the
        // right, as on the left. A change to one of them usually means changing the others.
        UnlockEnvironment env;
        LoginWindow *login = LoginWindow::instance();
        QCOMPARE(login->windowTitle(), QStringLiteral("Password Login"));
        QCOMPARE(login->centralWidget()->size(), QSize(361, 280));
        QCOMPARE(login->MasterPasswordInput->geometry(), QRect(20, 167, 321, 22));
        QCOMPARE(login->PasswordInputLeft(), 20);
        QCOMPARE(login->ProgressWheel1->geometry(), QRect(319, 140, 22, 22));
        QCOMPARE(login->LoginButton->geometry(), QRect(261, 209, 80, 20));
        QVERIFY(!login->ProgressWheel1->isVisible());
        QVERIFY(!login->LoginLogo->pixmap().isNull());
        QCOMPARE(login->MasterPasswordInput->echoMode(), QLineEdit::Password);
        QVERIFY(login->LoginButton->isDefault());
        QVERIFY(centred(login));
        QCOMPARE(MainMenuBar::boundNames(login),
                 (QStringList{"CredentialsMenuItem", "ResetCredentialsMenuItem", "WindowToFront"}));
    }

    void reopensWhereItWasClosed()
    {
        // Closing the window is what writes "x". The stored size is that of the central widget,
        // 361 by 280, without the menu bar, while the stored corner is the window's pos().
        UnlockEnvironment env;
        LoginWindow *login = LoginWindow::instance();
        login->move(123, 77);
        login->close();
        QVERIFY(QFile::exists(env.file("x")));
        QCOMPARE(unlock::readLoginPosition(env.file("x"), platform::screensArea()), std::optional<QRect>(QRect(123, 77, 361, 280)));
        QCOMPARE(LoginWindow::instance()->pos(), QPoint(123, 77));
    }

    void positionFileThatCannotBeUsed_data()
    {
        // Neither content can be read as a place. The window must then open centred, as if there
        // were no file, and say nothing about it.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a cipher text") << QByteArray("garbage\n");
        QTest::newRow("empty") << QByteArray();
    }

    void positionFileThatCannotBeUsed()
    {
        QFETCH(QByteArray, content);
        UnlockEnvironment env;
        test::writeFile(env.file("x"), content);
        LoginWindow *login = LoginWindow::instance();
        QVERIFY(centred(login));
        QVERIFY(env.messages.isEmpty());
    }

    // Kept on the screen as a whole: the frame the window manager will draw around it and the
    // menu bar count, although the window is not shown yet when it is placed.
    void positionPartlyOffScreenIsBroughtBackWholly_data()
    {
        // The sign of the overhang chooses the corner: a positive x hangs over the bottom right of
        // the screen, a negative one over the top left.
        QTest::addColumn<QPoint>("overhang");
        // In the larger font row the stored rectangle runs from -600 to 121 across and from -450
        // to 109 down, so it touches the screen. With the same corner and 361 by 280 it would end
        // at -240 and -171, wholly outside. The place must therefore be judged with the new size,
        // not with the stored one.
        QTest::addColumn<QSize>("stored");  // the size kept with the place
        QTest::newRow("bottom right") << QPoint(100, 50) << QSize(361, 280);
        QTest::newRow("top left") << QPoint(-100, -50) << QSize(361, 280);
        // Kept at a font twice as large: that window reached onto the screen, this one would not.
        QTest::newRow("top left, kept at a larger font") << QPoint(-600, -450) << QSize(722, 560);
    }

    void positionPartlyOffScreenIsBroughtBackWholly()
    {
        QFETCH(QPoint, overhang);
        QFETCH(QSize, stored);
        UnlockEnvironment env;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On a screen of 1920 by 1080 at the origin, the first row gives 1919 - 361 + 100 = 1658
        // and 1079 - 280 + 50 = 849, so the window would reach about 100 pixels past the right
        // edge and 50 past the bottom.
        const QPoint place = overhang.x() > 0 ? screen.bottomRight() - QPoint(361, 280) + overhang
                                              : screen.topLeft() + overhang;
        QVERIFY(unlock::writeLoginPosition(env.file("x"), QRect(place, stored)));
        // The frame that a window counts before it is shown, while no other window is.
        const QWidget unshown;
        // Taken before the login window exists, so that it is the same estimate the window has to
        // work with when it is placed.
        const QMargins frame = platform::frameMargins(&unshown);
        LoginWindow *login = LoginWindow::instance();
        // Without a frame or a menu bar of some height the check below would pass even if neither
        // were counted, so both are confirmed first.
        QVERIFY(frame.top() > 0);
        QVERIFY(login->height() > 280); // the menu bar
        // pos() is the corner of the outer frame but size() leaves the frame out, so the margins
        // are added to the size only.
        QVERIFY(screen.contains(QRect(login->pos(), login->size().grownBy(frame))));
        // The window must touch the edge it hung over, not just lie somewhere inside. right() is
        // the last pixel within the rectangle, hence the - 1: with 2 pixel side margins and a
        // width of 361 on a 1920 pixel screen, x must be 1919 + 1 - 365 = 1555.
        QCOMPARE(overhang.x() > 0 ? login->x() + login->width() + frame.left() + frame.right() - 1
                                  : login->x(),
                 overhang.x() > 0 ? screen.right() : screen.left());
    }

    // The window is closed at one desktop font and opened again at another: it takes the size
    // its design has at the new font, where the stored one was kept, and its controls stand
    // where the design puts them: the label over the field's left edge, the field centred, the
    // button flush with its right edge, all inside the window.
    void sizeFollowsTheFontAfterAChange_data()
    {
        QTest::addColumn<int>("closedAt");
        QTest::addColumn<int>("openedAt");  // points; 0 the test's own desktop font
        QTest::newRow("14 pt, back to the default") << 14 << 0;
        QTest::newRow("18 pt, back to the default") << 18 << 0;
        QTest::newRow("18 pt, then 14 pt") << 18 << 14;
        QTest::newRow("default, then 14 pt") << 0 << 14;
    }

    void sizeFollowsTheFontAfterAChange()
    {
        QFETCH(int, closedAt);
        QFETCH(int, openedAt);
        UnlockEnvironment env;
        // The first window is only a probe: opened at the final font, it tells which size the
        // design has there. The second is closed at the other font and leaves the place file that
        // the third one reads.
        QSize designed;
        QPoint place;
        {
            // An empty optional leaves the desktop font alone. A filled one is destroyed at the
            // end of its block, before the next block builds its own, so two of them never
            // overlap.
            std::optional<test::DesktopFont> font;
            if (openedAt)
                font.emplace(openedAt);
            LoginWindow *probe = LoginWindow::instance();
            designed = probe->centralWidget()->size();
            probe->close();
            // Carries out pending deleteLater() calls at once, while this block's font is still
            // set, so that the closed window is gone before the next instance() call.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        {
            std::optional<test::DesktopFont> font;
            if (closedAt)
                font.emplace(closedAt);
            LoginWindow *before = LoginWindow::instance();
            // Moves the window off the place it opened at, so that coming back to `place` cannot
            // be mistaken for the default position. The position is read back after the move
            // instead of being computed.
            before->move(before->pos() + QPoint(7, 5));
            place = before->pos();
            before->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::optional<test::DesktopFont> font;
        if (openedAt)
            font.emplace(openedAt);
        LoginWindow *login = LoginWindow::instance();
        QCOMPARE(login->centralWidget()->size(), designed);
        const auto *label = login->findChild<QLabel *>(QStringLiteral("Label1"));
        QCOMPARE(label->x(), login->MasterPasswordInput->x());
        QCOMPARE(login->MasterPasswordInput->x(), login->PasswordInputLeft());
        QCOMPARE(login->LoginButton->geometry().right(), login->MasterPasswordInput->geometry().right());
        QVERIFY(login->centralWidget()->rect().contains(login->LoginButton->geometry()));
        QVERIFY(login->centralWidget()->rect().contains(login->LoginLogo->geometry()));
        // Where it was closed, unless that would reach past the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // At a larger font the window may no longer fit at the old corner and is then moved onto
        // the screen, so the corner is compared only when the new frame fits there.
        if (screen.contains(QRect(place, login->frameGeometry().size())))
            QCOMPARE(login->pos(), place);
    }

    void emptyPasswordShakesAndReadsNothing()
    {
        // No store is copied in here. Trying to open one would be expected to leave a message, as
        // a missing file does in unreadableFileShowsTheStoreMessage(), so the empty list further
        // down shows that the empty password was settled without it.
        UnlockEnvironment env;
        LoginWindow *login = LoginWindow::instance();
        // Every place the field takes is recorded as it moves: sampling by time misses the
        // short swing on a busy machine.
        MoveRecorder moves(login->MasterPasswordInput);
        // click() returns before the login is decided. The wheel is therefore visible on the next
        // line, and goes away only once the event loop runs.
        login->LoginButton->click();
        QVERIFY(login->ProgressWheel1->isVisible());
        // What the window shows while it unlocks is a wheel: most of its square is the window's.
        const QImage wheel = login->ProgressWheel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Each pixel that differs from the window colour adds 1. For a 22 by 22 image of 484
        // pixels the count must lie between 1 and 241: 0 would be an empty wheel, 242 or more a
        // filled square.
        int inked = 0;
        for (int y = 0; y < wheel.height(); ++y) {
            for (int x = 0; x < wheel.width(); ++x)
                inked += wheel.pixelColor(x, y) != login->palette().color(QPalette::Window);
        }
        QVERIFY2(inked > 0 && inked < wheel.width() * wheel.height() / 2, qPrintable(QString::number(inked)));
        QTRY_VERIFY(!moves.lefts.isEmpty());
        QVERIFY(!login->ProgressWheel1->isVisible());
        // With nothing typed it swings out to the left once and rests the first time it is back.
        QVERIFY(comesToRest(login->MasterPasswordInput, 20));
        // Four steps of 2 pixels out to 12 and four back to 20. The starting 20 is absent because
        // nothing moved to it, and a swing to the right would add values above 20.
        QCOMPARE(moves.lefts, (QList<int>{18, 16, 14, 12, 14, 16, 18, 20}));
        QVERIFY(env.messages.isEmpty());
        // No file may appear, not even "x", since the window has not been closed.
        QCOMPARE(QDir(env.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(LoginWindow::current(), login);
    }

    void wrongPasswordShakesAndClearsAfter500ms()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, QStringLiteral("wrong horse"));
        QElapsedTimer sinceLogin;
        // -1 stands for not cleared yet. Typing also emits textChanged, but with text in the
        // field, so the handler notes a time only for the clearing that follows the login.
        qint64 clearedAfter = -1;
        connect(login->MasterPasswordInput, &QLineEdit::textChanged, login, [&](const QString &text) {
            if (text.isEmpty())
                clearedAfter = sinceLogin.elapsed();
        });
        sinceLogin.start();
        login->LoginButton->click();
        QTRY_VERIFY(login->MasterPasswordInput->x() != 20);
        QTRY_VERIFY_WITH_TIMEOUT(clearedAfter >= 0, 5000);
        // The 500 ms are a lower bound; the wait above sets the upper one at 5 seconds, to allow
        // for a slow machine.
        QVERIFY2(clearedAfter >= 500, qPrintable(QString::number(clearedAfter)));
        QVERIFY(comesToRest(login->MasterPasswordInput, 20));
        QVERIFY(env.messages.isEmpty());
        QCOMPARE(LoginWindow::current(), login);
        QCOMPARE(test::visibleWindowCount<PasswordsWindow>(), 0);
    }

    void returnPressesLogin()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        LoginWindow *login = LoginWindow::instance();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        QTest::keyClicks(login->MasterPasswordInput, kFixturePassword);
        // The key goes to the field and not to the button, so this relies on LoginButton being the
        // default button, which design() checks.
        QTest::keyClick(login->MasterPasswordInput, Qt::Key_Return);
        QTRY_COMPARE(test::visibleWindowCount<PasswordsWindow>(), 1);
    }

    void rightPasswordOpensTheMainWindow()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, kFixturePassword);
        login->LoginButton->click();
        QTRY_COMPARE(test::visibleWindowCount<PasswordsWindow>(), 1);
        // The main window may appear before the login window is gone, so both are waited for in
        // turn.
        QTRY_COMPARE(LoginWindow::current(), nullptr);
        QCOMPARE(test::visibleWindowCount<CredentialsWindow>(), 0);
        QVERIFY(env.messages.isEmpty());
        // No test step closes the login window here: a successful login has to store its place as
        // well.
        QVERIFY(QFile::exists(env.file("x")));
    }

    void credentialsOpensTheSetupWindowInEditMode()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, QStringLiteral("typed before"));
        // The return value is false although the command took effect, as the new title and the
        // emptied field show. resetCredentials() expects the same.
        QVERIFY(!MainMenuBar::instance().choose(login, QStringLiteral("CredentialsMenuItem")));
        QCOMPARE(login->windowTitle(), QStringLiteral("Access Settings"));
        QVERIFY(login->MasterPasswordInput->text().isEmpty());
        // With this flag set the right password leads to the CredentialsWindow; without it the
        // same steps open the PasswordsWindow, as in rightPasswordOpensTheMainWindow().
        QVERIFY(login->LoginForCredentials);

        QTest::keyClicks(login->MasterPasswordInput, kFixturePassword);
        login->LoginButton->click();
        QTRY_VERIFY(test::visibleWindow<CredentialsWindow>() != nullptr);
        CredentialsWindow *setup = test::visibleWindow<CredentialsWindow>();
        QTRY_COMPARE(setup->windowTitle(), QStringLiteral("Edit Master Password"));
        QCOMPARE(LoginWindow::current(), nullptr);
        QCOMPARE(test::visibleWindowCount<PasswordsWindow>(), 0);

        const CredentialsControls &c = setup->controls();
        // The password just typed is carried over into both fields, so the user need not repeat it
        // to change something else.
        QCOMPARE(c.MasterPasswordInput->text(), kFixturePassword);
        QCOMPARE(c.MasterPasswordInput2->text(), kFixturePassword);
        QCOMPARE(c.MasterPasswordInput->echoMode(), QLineEdit::Password);
        QCOMPARE(c.LocalDbEncryptionKeyInput->toPlainText(),
                 QStringLiteral("1NX7djUdur16waJDp2XvQcGAwPKUE5xqJxMxSF1NGta76MYpwEhwXyuEGDTm9MVXbrYh1R5AsjpGj8DcErHXKcpJ"
                                "uuwmj5xZdV7PzEHY8TgRpryvUcuwNJyg"));
        QCOMPARE(c.LocalDbRecordEncryptionKeyInput->toPlainText(),
                 QStringLiteral("758TM13kFthfzjATPeU6ukUkgYPKkbv6GBRD7xuc1XUJUT8hQdQ6JszWng4umCbEmStdqefm78ZkabMsNy2f"
                                "F7NzJ2vKnpWsV657KtYWJ7hhpTAv63TcM9yR"));
        QCOMPARE(c.ArgonCalcCostInput->text(), QStringLiteral("2"));
        QCOMPARE(c.ArgonMemoryCostInput->text(), QStringLiteral("256"));
        QCOMPARE(c.ArgonRecordCalcCostInput->text(), QStringLiteral("1"));
        QCOMPARE(c.ArgonRecordMemoryCostInput->text(), QStringLiteral("64"));
        QVERIFY(!c.ApiEnabledCheckBox->isChecked());
        QVERIFY(c.ApiUrlInput->text().isEmpty());
        // The list mixes text edits and line edits, so each is cast to QWidget and the read-only
        // state is asked for by property name, which both classes have.
        for (QWidget *shown : {static_cast<QWidget *>(c.LocalDbEncryptionKeyInput),
                               static_cast<QWidget *>(c.LocalDbRecordEncryptionKeyInput),
                               static_cast<QWidget *>(c.ArgonRecordCalcCostInput),
                               static_cast<QWidget *>(c.ArgonRecordMemoryCostInput),
                               static_cast<QWidget *>(c.ArgonMemoryCostInput)}) {
            // Enabled but read-only: the keys and kept costs can still be selected and copied. Of
            // the four costs only ArgonCalcCostInput stays editable.
            QVERIFY(shown->isEnabled());
            QVERIFY(shown->property("readOnly").toBool());
        }
        QVERIFY(!c.ArgonCalcCostInput->isReadOnly());
        QVERIFY(!c.ApiUrlInput->isEnabled());
        QVERIFY(!c.ProgressInfoBar->isVisible());
        // Editing an existing store must not start measuring this machine, since the costs come
        // from the store.
        QCOMPARE(setup->calibrationPhase(), unlock::CalibrationPhase::NotRunning);
        QVERIFY(env.measured.isEmpty());
    }

    void resetCredentials_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    void resetCredentials()
    {
        QFETCH(bool, answer);
        UnlockEnvironment env;
        // Has to be set before the menu item is chosen, because the question is asked and answered
        // during choose().
        env.confirmAnswer = answer;
        LoginWindow *login = LoginWindow::instance();
        QVERIFY(!MainMenuBar::instance().choose(login, QStringLiteral("ResetCredentialsMenuItem")));
        QCOMPARE(env.confirms, QStringList{QStringLiteral(
                                   "Proceed|This Action will destroy all your existing data and start with a new "
                                   "database")});
        // A fixed wait, not a polling one: after Cancel the login window is expected to stay, and
        // a polling check would succeed at once and miss a window that closes a moment later.
        QTest::qWait(10);
        QCOMPARE(LoginWindow::current() == login, !answer);
        CredentialsWindow *setup = test::visibleWindow<CredentialsWindow>();
        QCOMPARE(setup != nullptr, answer);
        if (setup) {
            QCOMPARE(setup->windowTitle(), QStringLiteral("RESET EXISTING SETTINGS"));
            QVERIFY(setup->DropDatabase);
        }
    }

    void unlockErrorCountsAsAFailedLogin()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        test::writeFile(env.file("s"), "QUJD\n"); // decrypts, but not to hex-encoded JSON
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, kFixturePassword);
        login->LoginButton->click();
        QTRY_COMPARE(env.messages.size(), 1);
        // The password typed was the right one, so the message must not repeat it.
        QVERIFY(!env.messages.first().contains(kFixturePassword));
        QVERIFY(!login->ProgressWheel1->isVisible());
        // After the message the window goes the way of a wrong password: the field is cleared,
        // shakes and comes to rest, ready for another try.
        QTRY_VERIFY(login->MasterPasswordInput->text().isEmpty());
        QVERIFY(comesToRest(login->MasterPasswordInput, 20));
        QCOMPARE(LoginWindow::current(), login);
        QCOMPARE(test::visibleWindowCount<PasswordsWindow>(), 0);
    }

    // A damaged file is named over the window; a wrong password still only shakes.
    void damagedFileIsNamed_data()
    {
        QTest::addColumn<FolderDamage>("damage");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("named"); // the file the message names; empty: no message
        // A failing QVERIFY returns from the lambda only. The failure is recorded, but the test
        // function that called it carries on.
        const FolderDamage cutY = [](const QString &folder) {
            QFile y(folder + "/y");
            // ReadWrite keeps the content, so size() still gives the full length when it is
            // halved.
            QVERIFY(y.open(QIODevice::ReadWrite));
            QVERIFY(y.resize(y.size() / 2));
        };
        QTest::newRow("y cut in half") << cutY << kFixturePassword << "y";
        // The message depends on the password: with a wrong one the same damage goes unmentioned
        // and the window just shakes.
        QTest::newRow("y cut in half, a wrong password") << cutY << "wrong horse" << "";
        // The lambda is wrapped in FolderDamage because a data row checks the type of each value
        // against its column.
        QTest::newRow("d a folder") << FolderDamage([](const QString &folder) {
            QVERIFY(QFile::remove(folder + "/d"));
            QVERIFY(QDir(folder).mkdir("d"));
        }) << kFixturePassword << "d";
        // Opening a FIFO for reading normally blocks until someone opens it for writing. This row
        // shows that the login reports such a file instead of waiting on it.
        QTest::newRow("d a FIFO") << FolderDamage([](const QString &folder) {
            QVERIFY(QFile::remove(folder + "/d"));
            QCOMPARE(::mkfifo(QFile::encodeName(folder + "/d").constData(), 0600), 0);
        }) << kFixturePassword << "d";
    }

    void damagedFileIsNamed()
    {
        QFETCH(FolderDamage, damage);
        QFETCH(QString, password);
        QFETCH(QString, named);
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // Done before the window is created, so no earlier read of the intact files can hide the
        // damage.
        damage(env.path());
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, password);
        login->LoginButton->click();
        QTRY_VERIFY(login->MasterPasswordInput->x() != 20);
        QTRY_VERIFY(login->MasterPasswordInput->text().isEmpty());
        QVERIFY(comesToRest(login->MasterPasswordInput, 20));
        // Looked at only after the field has come to rest, so that a message arriving late is not
        // missed.
        if (named.isEmpty()) {
            QVERIFY(env.messages.isEmpty());
        } else {
            QCOMPARE(env.messages.size(), 1);
            QVERIFY2(env.messages.first().startsWith(QStringLiteral("The store could not be opened.")),
                     qPrintable(env.messages.first()));
            // The full path is required, not just the one-letter name, which could occur in the
            // text by chance.
            QVERIFY2(env.messages.first().contains(env.file(named)), qPrintable(env.messages.first()));
        }
        QCOMPARE(LoginWindow::current(), login);
        QCOMPARE(test::visibleWindowCount<PasswordsWindow>(), 0);
    }

    void unreadableFileShowsTheStoreMessage()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // A missing file has its own short message without a path, unlike the damaged ones above.
        // The whole list is compared, so a second message would fail the test.
        QVERIFY(QFile::remove(env.file("y")));
        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, kFixturePassword);
        login->LoginButton->click();
        QTRY_COMPARE(env.messages, QStringList{QStringLiteral("Error accessing file.")});
        QTRY_VERIFY(login->MasterPasswordInput->text().isEmpty());
        QCOMPARE(LoginWindow::current(), login);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc file has
// to be included here as well.
OSTRELLE_REGISTER_TEST(LoginWindowTest)
#include "tst_login_window.moc"
