// What the login and the setup window draw: on a dark desktop the login's key picture stands out
// from the window at 3:1; in either appearance every text of both windows stands out from what
// it is drawn on at 4.5:1.
#include "platform_gui/contrast.h"
#include "app/pictures.h"
#include "unlock/login_window.h"
#include "dark_desktop.h"
#include "readable_texts.h"
#include "unlock_test_support.h"

#include <QLabel>

using namespace ostrelle;
using ostrelle::test::UnlockEnvironment;

class UnlockContrastTest : public QObject {
    Q_OBJECT

private slots:
    // The key picture stands out from the window at 3:1 on a dark desktop.
    void keyPictureOnDark()
    {
        const test::DarkDesktop dark;
        UnlockEnvironment env;
        QLabel *logo = LoginWindow::instance()->LoginLogo;
        LoginWindow::instance()->show();
        const double ratio = contrastRatio(test::pictureColour(logo->pixmap()), test::colourBehind(logo));
        QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The light desktop keeps the design's picture.
    void lightKeepsPicture()
    {
        UnlockEnvironment env;
        QCOMPARE(LoginWindow::instance()->LoginLogo->pixmap().toImage(),
                 PictureStore::loadPictureResource(QStringLiteral("Keylarge")).toImage());
    }

    // Every text of the login window and of each tab of the setup window, as they draw it on a
    // light and a dark desktop: the grey database path and the red line on the remote tab too,
    // on the pane the style draws for a tab page.
    void readable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tab");  // of the setup window; -1 the login window
        for (const bool dark : {false, true}) {
            const char *look = dark ? "dark" : "light";
            QTest::addRow("%s, login", look) << dark << -1;
            for (int tab = 0; tab < 5; ++tab)
                QTest::addRow("%s, setup tab %d", look, tab) << dark << tab;
        }
    }

    void readable()
    {
        QFETCH(bool, dark);
        QFETCH(int, tab);
        const test::SharpText sharp;
        std::optional<test::DarkDesktop> darkDesktop;
        if (dark)
            darkDesktop.emplace();
        UnlockEnvironment env;
        QWidget *window = LoginWindow::instance();
        if (tab >= 0) {
            window = test::openSetupOnTab(tab);
            QVERIFY(window);
        }
        QCOMPARE(test::unreadableTexts(*window), QStringList());
    }
};

OSTRELLE_REGISTER_TEST(UnlockContrastTest)

#include "tst_unlock_contrast.moc"
