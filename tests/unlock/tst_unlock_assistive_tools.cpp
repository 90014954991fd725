// What an assistive tool finds in the login window and on every tab of the setup window: each
// control it reaches is named by what it does, a field by the caption beside it.
#include "unlock/login_window.h"
#include "accessible_names.h"
#include "unlock_test_support.h"

#include <QLineEdit>

using namespace ostrelle;
using ostrelle::test::UnlockEnvironment;

class UnlockAssistiveToolsTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlNamed_data()
    {
        QTest::addColumn<int>("tab");  // of the setup window; -1 the login window
        QTest::newRow("login") << -1;
        for (int tab = 0; tab < 5; ++tab)
            QTest::addRow("setup tab %d", tab) << tab;
    }

    void everyControlNamed()
    {
        QFETCH(int, tab);
        const test::ToolListening tool;
        UnlockEnvironment env;
        QWidget *window = LoginWindow::instance();
        if (tab >= 0) {
            window = test::openSetupOnTab(tab);
            QVERIFY(window);
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(test::unnamedControls(*window), QStringList());
    }

    // The password field reads as "Master Password", the caption above it.
    void loginFieldNamedByItsCaption()
    {
        const test::ToolListening tool;
        UnlockEnvironment env;
        QLineEdit *field = LoginWindow::instance()->MasterPasswordInput;
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), QStringLiteral("Master Password"));
    }
};

OSTRELLE_REGISTER_TEST(UnlockAssistiveToolsTest)

#include "tst_unlock_assistive_tools.moc"
