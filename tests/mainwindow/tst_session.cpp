// The session countdown of the main window, on clocks that the test moves: the countdown line,
// the renewal by the user's activity anywhere in the window, and the expiry.
#include "browser/search_passwords_box.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QPushButton>

using namespace ostrelle;

namespace {

using Activity = std::function<void(PasswordsWindow &)>;

// The label is compared as one whole string, so this wording has to match the window's text to the
// letter.
QString countdown(const QString &left)
{
    return QStringLiteral("Session will expire in ") + left;
}

} // namespace

// Qt Test carries column values through the meta-type system, so the function type is declared to
// it for addColumn and QFETCH. The macro specialises a Qt template and therefore has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Activity)

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void countdownLine_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("left");
        // A session lasts its duration plus one second, and the line shows whole seconds cut down:
        // 901 s less 5 ms is 900.995 s, shown as 15:00. The qint64 casts are needed because Qt
        // Test rejects a cell whose type differs from its column's.
        QTest::newRow("900 s, the first tick") << qint64(900) << qint64(5) << QStringLiteral("15:00");
        QTest::newRow("900 s, a second later") << qint64(900) << qint64(1005) << QStringLiteral("14:59");
        // From 3600 s on the line gains an hours part without a leading zero; below that the
        // minutes are padded to two digits, as in 09:05.
        QTest::newRow("3600 s") << qint64(3600) << qint64(5) << QStringLiteral("1:00:00");
        QTest::newRow("6000 s") << qint64(6000) << qint64(5) << QStringLiteral("1:40:00");
        // 901 − 356 = 545 s, which is 9 min 5 s.
        QTest::newRow("545 s left") << qint64(900) << qint64(356000) << QStringLiteral("09:05");
        QTest::newRow("59 s left") << qint64(900) << qint64(842000) << QStringLiteral("00:59");
    }

    void countdownLine()
    {
        QFETCH(qint64, duration);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, left);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        // The duration has to be set before ActionPerformed, which starts the session anew with
        // it; the session begun by openWindow used the earlier value.
        window->PreferencesInstance->SessionDuration = duration;
        window->ActionPerformed();
        // The check is not called by hand here: the window's own tick has to refresh the label, so
        // the comparison below polls while the event loop runs.
        env.advance(elapsedMs);
        // The first tick runs 5 ms after the construction.
        QTRY_COMPARE(window->SessionWillExpireLabel->text(), countdown(left));
        QVERIFY(env.quits.isEmpty());
    }

    void activityRenewsTheSession_data()
    {
        QTest::addColumn<Activity>("activity");
        QTest::newRow("a key typed into the title") << Activity([](PasswordsWindow &w) {
            QTest::keyClick(w.TitleInput, Qt::Key_A);
            // A failing QCOMPARE returns from this lambda only; the failure is recorded, but the
            // calling test function carries on.
            QCOMPARE(w.TitleInput->wholeText(), QStringLiteral("a"));
        });
        QTest::newRow("a key typed into the description") << Activity([](PasswordsWindow &w) {
            QTest::keyClick(w.DescriptionInput, Qt::Key_B);
        });
        QTest::newRow("a key in the search field") << Activity([](PasswordsWindow &w) {
            QTest::keyClick(w.SearchInput, Qt::Key_C);
        });
        QTest::newRow("a click on a button") << Activity([](PasswordsWindow &w) {
            QTest::mouseClick(w.CancelButton, Qt::LeftButton);
        });
        QTest::newRow("a click on the list") << Activity([](PasswordsWindow &w) {
            QTest::mouseClick(w.SearchPasswordsBox->viewport(), Qt::LeftButton);
        });
        QTest::newRow("a click on the bare window") << Activity([](PasswordsWindow &w) {
            QTest::mouseClick(w.canvas(), Qt::LeftButton, {}, QPoint(300, 440));
        });
        QTest::newRow("the mouse enters the window") << Activity([](PasswordsWindow &w) {
            // sendEvent delivers before it returns, so an event on the stack lives long enough.
            // The window itself is the receiver, with no real pointer movement involved.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(&w, &enter);
        });
        QTest::newRow("the mouse leaves the window") << Activity([](PasswordsWindow &w) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&w, &leave);
        });
        QTest::newRow("the window is deactivated") << Activity([](PasswordsWindow &w) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(&w, &deactivate);
        });
    }

    void activityRenewsTheSession()
    {
        QFETCH(Activity, activity);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->set_form_status(QStringLiteral("edit"));
        window->CancelButton->setEnabled(true);
        const QDateTime start = env.wallNow;
        // Ten minutes use up 600 of the 901 s, leaving 301 s or 05:01. Without this step a renewed
        // end could not be told from the first one.
        env.advance(600000);
        window->CloseSessionCheck();
        QCOMPARE(window->SessionWillExpireLabel->text(), countdown(QStringLiteral("05:01")));

        activity(*window);
        // The new end counts from the moment of the activity, not from the old end: 600 s after
        // the start plus a full 901 s. Both the stored wall-clock end and the deadline's remaining
        // time have to move.
        QCOMPARE(window->PreferencesInstance->SessionAliveUntil, start.addSecs(600 + 901));
        QCOMPARE(window->sessionDeadline().secondsLeft(), qint64(901));
        // At the very moment of renewal 901 s are left, which would read 15:01; 5 ms later the cut
        // gives 15:00.
        env.advance(5);
        window->CloseSessionCheck();
        QCOMPARE(window->SessionWillExpireLabel->text(), countdown(QStringLiteral("15:00")));
    }

    void activityElsewhereDoesNotRenew()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        QLineEdit elsewhere;
        // A second top-level widget of the same application: its key press passes through the same
        // QApplication but must leave the window's 301 s untouched.
        elsewhere.show();
        env.advance(600000);
        QTest::keyClick(&elsewhere, Qt::Key_A);
        window->CloseSessionCheck();
        QCOMPARE(window->SessionWillExpireLabel->text(), countdown(QStringLiteral("05:01")));
    }

    void expiryWritesSettingsAndQuitsOnce()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        // The expiry ends with the window destroyed, so a guarded pointer is used; the last check
        // relies on it turning null.
        QPointer<PasswordsWindow> window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        // Unsaved edits are no reason to stay.
        window->set_form_status(QStringLiteral("edit"));
        // Typing renews the session, but the test clock has not moved yet, so the end is still 901
        // s away when the clock advances below.
        QTest::keyClicks(window->TitleInput, QStringLiteral("unsaved"));
        // Set in memory only; finding 3 in the settings file afterwards shows that the expiry path
        // wrote it.
        window->CurrentFolderID = 3;

        env.advance(901000);
        window->CloseSessionCheck();
        QVERIFY(env.quits.isEmpty()); // exactly at the end the session is still open
        // One millisecond past the end is enough: the session is over only when the clock is
        // strictly beyond it.
        env.advance(1);
        window->CloseSessionCheck();
        QCOMPARE(env.quits, QList<int>{0});
        QVERIFY(!window->isVisible());
        QCOMPARE(env.readSettings().at("last-folder-id").get<qint64>(), qint64(3));
        QVERIFY(env.dialogs.messages.isEmpty());

        // Ticks after the expiry end the countdown without a second quit.
        window->CloseSessionCheck();
        // Real time this time: the event loop runs for over a second so that pending timers and
        // the window's deferred deletion get their turn.
        QTest::qWait(1100);
        QCOMPARE(env.quits, QList<int>{0});
        QVERIFY(window.isNull());
    }

    void wallClockSetBackDoesNotExtendTheSession()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        env.advance(600000);
        // The wall clock alone goes back an hour, so its end is now 301 + 3600 = 3901 s away,
        // while the monotonic end stays at 301 s.
        env.wallNow = env.wallNow.addSecs(-3600);
        window->CloseSessionCheck();
        // The monotonic end is the nearer one.
        QCOMPARE(window->SessionWillExpireLabel->text(), countdown(QStringLiteral("05:01")));
        // One millisecond past the 301 s left on the monotonic clock; the wall clock would still
        // allow almost an hour.
        env.advance(301001);
        window->CloseSessionCheck();
        QCOMPARE(env.quits, QList<int>{0});
    }

    void wallClockSetForwardEndsTheSession()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        // Only the wall clock jumps, one second past the 901 s; the monotonic clock has not moved,
        // so either end alone is enough to expire the session.
        env.wallNow = env.wallNow.addSecs(902);
        window->CloseSessionCheck();
        QCOMPARE(env.quits, QList<int>{0});
    }

    void closedWindowStopsTheCountdown()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        window->show();
        QVERIFY(window->close());
        // 1000 s is well beyond the 901 s session, so a countdown that outlived the close would
        // quit here.
        env.advance(1000000);
        window->CloseSessionCheck();
        QVERIFY(env.quits.isEmpty());
    }
};

OSTRELLE_REGISTER_TEST(SessionTest)
#include "tst_session.moc"
