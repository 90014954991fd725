/*
 * Calls the main window's export and import actions on a store copied into a test environment, and
 * checks which sheets are open afterwards. Both tests keep one order: copy the store, open the
 * window, let it settle, then call the action. Message box texts are collected in
 * env.dialogs.messages, where the import test reads the refusal.
 */
#include "../mainwindow/main_window_test_support.h" // check-layers: allowed, the main window opens the sheets
#include "widgets/design_controls.h"
#include "test_registry.h"
#include "transfer/export_window.h"
#include "transfer/import_window.h"

#include <QTest>

using namespace ostrelle;

// The main window's Export and Import items.
class TransferMenuTest : public QObject {
    Q_OBJECT

private slots:
    // One export sheet over the window while it is open.
    void exportItemKeepsOneSheet()
    {
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        QVERIFY(window->_PasswordsExport_Action());
        ExportWindow *sheet = ExportWindow::current();
        QVERIFY(sheet);
        QCOMPARE(sheet->parentWidget(), window);
        QVERIFY(sheet->isVisible());
        // The second call also returns true. Comparing the pointers shows that it kept the sheet
        // of the first call and did not replace it.
        QVERIFY(window->_PasswordsExport_Action());
        QCOMPARE(ExportWindow::current(), sheet);
    }

    // Unsaved changes in the record form keep the import sheet closed.
    void importItemOpensASheet_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("no changes") << false;
        QTest::newRow("unsaved changes") << true;
    }

    void importItemOpensASheet()
    {
        QFETCH(bool, unsaved);
        test::MainWindowEnvironment env;
        QVERIFY(env.copyStoreBasic());
        PasswordsWindow *window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        if (unsaved) {
            window->TitleInput->show();
            window->TitleInput->setWholeText(QStringLiteral("typed, not saved"));
        }
        // The action returns true when it opened a sheet and false when it refused, so the
        // expected value is the opposite of unsaved.
        QCOMPARE(window->_PasswordsImport_Action(), !unsaved);
        const QList<ImportWindow *> sheets = window->findChildren<ImportWindow *>();
        if (unsaved) {
            QCOMPARE(env.dialogs.messages, QStringList{QStringLiteral("you have unsaved changes")});
            QVERIFY(sheets.isEmpty());
            // The refusal must leave the typed text in the form.
            QCOMPARE(window->TitleInput->wholeText(), QStringLiteral("typed, not saved"));
            return;
        }
        QVERIFY(env.dialogs.messages.isEmpty());
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first()->PasswordsWindowInstance.data(), window);
        QVERIFY(sheets.first()->isVisible());
    }
};

OSTRELLE_REGISTER_TEST(TransferMenuTest)
#include "tst_transfer_menu.moc"
