#include "box_answerer.h"
#include "platform_gui/dialogs.h"
#include "test_registry.h"

#include <QPointer>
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
};

OSTRELLE_REGISTER_TEST(DialogsTest)
#include "tst_dialogs.moc"
