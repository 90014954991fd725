#include "box_answerer.h"
#include "platform_gui/dialogs.h"
#include "test_registry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace ostrelle;
using platform::Dialogs;

namespace {

// How the window under the box goes away while the box waits for the user.
using Departure = std::function<void(QWidget *window)>;

} // namespace

Q_DECLARE_METATYPE(Departure)

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void boxOverAWindowThatGoesAway_data()
    {
        QTest::addColumn<Departure>("departure");
        QTest::addColumn<bool>("question");
        const Departure closed = [](QWidget *window) { window->close(); };
        const Departure deletedLater = [](QWidget *window) { window->deleteLater(); };
        const Departure deleted = [](QWidget *window) { delete window; };
        for (const bool question : {false, true}) {
            const char *kind = question ? "question" : "message";
            QTest::addRow("%s, window closed (deleted on close)", kind) << closed << question;
            QTest::addRow("%s, deletion deferred into the box's loop", kind) << deletedLater << question;
            QTest::addRow("%s, window deleted at once", kind) << deleted << question;
        }
    }

    // The window goes away while the box over it is open: the box is freed with it without a
    // crash, a message is shown again on its own so that the user still reads it, and a
    // question counts as cancelled.
    void boxOverAWindowThatGoesAway()
    {
        QFETCH(Departure, departure);
        QFETCH(bool, question);
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const QPointer<QWidget> alive(window);
        test::BoxAnswerer user(300);
        QTimer::singleShot(50, [alive, departure] {
            if (alive)
                departure(alive);
        });

        if (question) {
            QVERIFY(!Dialogs::confirm(window, QStringLiteral("Delete"), QStringLiteral("Delete it?"), QString()));
            QVERIFY(user.answered.isEmpty());
        } else {
            Dialogs::message(window, QStringLiteral("The file is damaged."), QStringLiteral("Why."));
            QCOMPARE(user.answered, QStringList{QStringLiteral("The file is damaged.\nWhy.")});
        }
        QVERIFY(!alive);
        QVERIFY(test::BoxAnswerer::noBoxOpen());
    }

    // A box over a window that stays is answered as usual and leaves nothing behind.
    void boxOverAWindowThatStays()
    {
        QWidget window;
        window.show();
        test::BoxAnswerer user(20);
        QVERIFY(Dialogs::confirm(&window, QStringLiteral("Delete"), QStringLiteral("Delete it?"), QString()));
        Dialogs::message(&window, QStringLiteral("Done."));
        QCOMPARE(user.answered, (QStringList{QStringLiteral("Delete it?\n"), QStringLiteral("Done.\n")}));
        QVERIFY(window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    }

    // A box for a window that is not on screen yet (one being built) opens over the window the
    // user is looking at, not where the unplaced window would stand; without one, centred on the
    // screen; a box for a shown window over that window.
    void boxPlaced_data()
    {
        QTest::addColumn<bool>("parentShown");
        QTest::addColumn<bool>("otherActive");
        QTest::addColumn<bool>("question");
        for (const bool question : {false, true}) {
            const char *kind = question ? "question" : "message";
            QTest::addRow("%s, window being built, another active", kind) << false << true << question;
            QTest::addRow("%s, window being built, none active", kind) << false << false << question;
            QTest::addRow("%s, window shown", kind) << true << true << question;
        }
    }

    void boxPlaced()
    {
        QFETCH(bool, parentShown);
        QFETCH(bool, otherActive);
        QFETCH(bool, question);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget other;
        other.setGeometry(QRect(screen.center(), QSize(360, 280)).translated(100, 50));
        QWidget parent;
        parent.setGeometry(QRect(screen.topLeft() + QPoint(300, 20), QSize(300, 200)));
        if (otherActive) {
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
        }
        if (parentShown) {
            parent.show();
            parent.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &parent);
        }
        test::BoxAnswerer user(20);
        if (question)
            Dialogs::confirm(&parent, QStringLiteral("Delete"), QStringLiteral("Delete it?"), QString());
        else
            Dialogs::message(&parent, QStringLiteral("The file is damaged."));
        QCOMPARE(user.owners.size(), 1);
        QWidget *over = parentShown ? &parent : otherActive ? &other : nullptr;
        QCOMPARE(user.owners[0].data(), over);
        const QRect expected = over ? over->frameGeometry() : screen;
        QVERIFY2(qAbs(user.middles[0].x() - expected.center().x()) <= 2
                     && qAbs(user.middles[0].y() - expected.center().y()) <= 60,
                 qPrintable(QStringLiteral("box middle %1,%2; window %3,%4")
                                .arg(user.middles[0].x())
                                .arg(user.middles[0].y())
                                .arg(expected.center().x())
                                .arg(expected.center().y())));
    }
};

OSTRELLE_REGISTER_TEST(DialogsTest)
#include "tst_dialogs.moc"
