// What the login and the setup window draw on a dark desktop: the login's key picture stands
// out from the window at 3:1, the setup window's database path from its tab page at 4.5:1; on a
// light desktop both keep the design's colours.
#include "app/contrast.h"
#include "app/pictures.h"
#include "unlock/credentials_window.h"
#include "unlock/credentials_window_design.h"
#include "unlock/login_window.h"
#include "dark_desktop.h"
#include "unlock_test_support.h"

#include <QLabel>
#include <QTabWidget>

using namespace ostrelle;
using ostrelle::test::UnlockEnvironment;

class UnlockContrastTest : public QObject {
    Q_OBJECT

private slots:
    void readableOnDark_data()
    {
        QTest::addColumn<bool>("setup");
        QTest::newRow("login key picture") << false;
        QTest::newRow("setup database path") << true;
    }

    void readableOnDark()
    {
        QFETCH(bool, setup);
        const test::DarkDesktop dark;
        UnlockEnvironment env;
        if (!setup) {
            QLabel *logo = LoginWindow::instance()->LoginLogo;
            LoginWindow::instance()->show();
            const double ratio = contrastRatio(test::pictureColour(logo->pixmap()), test::colourBehind(logo));
            QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio, 'f', 2)));
            return;
        }
        auto *window = new CredentialsWindow;
        window->show();
        window->initialize(QString());
        const CredentialsControls &c = window->controls();
        QTRY_VERIFY(c.LocalDbFilePathInfo->text() != QLatin1String("local db path"));
        // The window's own deferred start-up steps may choose the tab again; the path's tab is
        // chosen until it stays shown.
        const auto pathShown = [&c] {
            for (int tab = 0; tab < c.TabPanel1->count(); ++tab) {
                if (c.TabPanel1->widget(tab)->isAncestorOf(c.LocalDbFilePathInfo))
                    c.TabPanel1->setCurrentIndex(tab);
            }
            return c.LocalDbFilePathInfo->isVisible();
        };
        QTRY_VERIFY(pathShown());
        const double ratio =
            contrastRatio(c.LocalDbFilePathInfo->palette().color(QPalette::WindowText), test::colourBehind(c.LocalDbFilePathInfo));
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The light desktop keeps the design's picture and grey.
    void lightUnchanged()
    {
        UnlockEnvironment env;
        QCOMPARE(LoginWindow::instance()->LoginLogo->pixmap().toImage(),
                 PictureStore::loadPictureResource(QStringLiteral("Keylarge")).toImage());
        auto *window = new CredentialsWindow;
        window->show();
        window->initialize(QString());
        const CredentialsControls &c = window->controls();
        QTRY_VERIFY(c.LocalDbFilePathInfo->text() != QLatin1String("local db path"));
        QCOMPARE(c.LocalDbFilePathInfo->palette().color(QPalette::WindowText), QColor(121, 121, 121));
    }
};

OSTRELLE_REGISTER_TEST(UnlockContrastTest)

#include "tst_unlock_contrast.moc"
