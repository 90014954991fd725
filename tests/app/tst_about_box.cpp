/*
 * Checks the wording of the about box line by line, and that choosing its menu item shows that
 * same text, with the message recorded rather than shown.
 */
#include "app/about_box.h"
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsNameVersionAndCredit()
    {
        test::RecordedDialogs dialogs;
        showAboutBox(nullptr);
        QCOMPARE(dialogs.messages.size(), 1);
        // Splitting keeps empty parts, so the blank second and fourth lines are compared too.
        QCOMPARE(dialogs.messages.first().split('\n'),
                 QStringList({"Ostrelle App", "", "Version 1.3.8", "",
                              "Made with care for people who keep many secrets."}));
    }

    void menuItemShowsIt()
    {
        App app(App::StartDecision::NotScheduled);
        app.installMenuBar();
        // Must stand before the choice below, since its constructor sets the hook that catches the
        // message.
        test::RecordedDialogs dialogs;
        QVERIFY(MainMenuBar::instance().choose(nullptr, QStringLiteral("AboutItem")));
        QCOMPARE(dialogs.messages, QStringList{aboutText()});
    }
};

OSTRELLE_REGISTER_TEST(AboutBoxTest)
#include "tst_about_box.moc"
