// The folder form on the real main window, on a copy of store-basic: "Finance" (2) and "Work"
// (3) at the top level, "Servers" (4, "racks in room 4") inside Work.
#include "../browser/browser_test_support.h"
#include "app/hint_bubble.h"
#include "browser/search_passwords_box.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QApplication>
#include <QPushButton>

using namespace ostrelle;

namespace {

QString shownHint(PasswordsWindow &w)
{
    const QList<HintBubble *> shown = w.hintBubbles().shownHints();
    return shown.isEmpty() ? QString() : shown.last()->text();
}

QStringList listRows(const PasswordsWindow &w)
{
    QList<browser::ListRow> rows;
    for (int row = 0; row < w.SearchPasswordsBox->rowCount(); ++row)
        rows << w.SearchPasswordsBox->row(row);
    return test::describeRows(rows);
}

int folderRow(const PasswordsWindow &w, qint64 id)
{
    for (int row = 0; row < w.SearchPasswordsBox->rowCount(); ++row) {
        if (w.SearchPasswordsBox->row(row).id == id && w.SearchPasswordsBox->isFolderRow(row))
            return row;
    }
    return -1;
}

} // namespace

class FolderFormWindowTest : public QObject {
    Q_OBJECT

private slots:
    void show_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("titleTop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("new at the top level") << qint64(-1) << qint64(-1) << QString() << 77 << QString() << QString();
        QTest::newRow("new inside Servers")
            << qint64(-1) << qint64(4) << QStringLiteral("Work/Servers/") << 107 << QString() << QString();
        QTest::newRow("edit Servers") << qint64(4) << qint64(-1) << QString() << 77 << QStringLiteral("Servers")
                                      << QStringLiteral("racks in room 4");
    }

    void show()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, parent);
        QFETCH(QString, path);
        QFETCH(int, titleTop);
        QFETCH(QString, title);
        QFETCH(QString, description);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(1);
        w.folder_form_show(id, parent);
        QCOMPARE(w.CurrentRecordID, qint64(0));
        QCOMPARE(w.CurrentFolderID, id);
        QCOMPARE(w.CurrentParentFolderID, parent);
        QCOMPARE(w.FolderParentTitleLabel->isVisible(), !path.isEmpty());
        if (!path.isEmpty())
            QCOMPARE(w.FolderParentTitleLabel->text(), path);
        QCOMPARE(w.FolderTitleInput2->y(), titleTop);
        QCOMPARE(w.DescriptionInput->y(), titleTop + 45);
        QCOMPARE(w.FolderTitleInput2->wholeText(), title);
        QCOMPARE(w.DescriptionInput->toPlainText(), description);
        QVERIFY(!w.DescriptionInput->isReadOnly());
        QVERIFY(w.SaveFolderButton->isVisible() && w.CancelFolderButton->isVisible());
        QVERIFY(!w.TitleInput->isVisible() && !w.KeyGreyBig->isVisible());
        QVERIFY(!w.NewPasswordButton->isEnabled());
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.FolderTitleInput2));
        // The buttons stand 8 px below the description.
        QCOMPARE(w.SaveFolderButton->y(), w.DescriptionInput->y() + w.DescriptionInput->height() + 8);

        w.CancelFolderButton->click();
        QVERIFY(!w.SaveFolderButton->isVisible() && !w.FolderTitleInput2->isVisible());
        QVERIFY(!w.DescriptionInput->isVisible() && !w.FolderParentTitleLabel->isVisible());
        QVERIFY(w.KeyGreyBig->isVisible() && w.NewPasswordButton->isEnabled());
        QCOMPARE(w.CurrentFolderID, qint64(-1));
    }

    // A folder made inside Work lands there with its description trimmed and is selected in the
    // rebuilt list; an edit keeps the folder where it is.
    void saveCreatesAndUpdates()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.folder_form_show(-1, 3);
        w.FolderTitleInput2->setWholeText(QStringLiteral(" Racks"));
        w.DescriptionInput->setPlainText(QStringLiteral("  cold aisle \n"));
        w.SaveFolderButton->click();
        QCOMPARE(shownHint(w), QStringLiteral("folder created successfully"));
        QVERIFY(!w.SaveFolderButton->isVisible() && w.KeyGreyBig->isVisible());
        const qint64 created = w.CurrentFolderID;
        QVERIFY(created > 4);
        const FoundFolder stored = w.CredentialInstance->find_folder(created, -1);
        QCOMPARE(stored.title, QStringLiteral(" Racks"));
        QCOMPARE(stored.description, QStringLiteral("cold aisle"));
        QCOMPARE(stored.parent_id, qint64(3));
        const int selected = w.SearchPasswordsBox->selectedRow();
        QVERIFY(selected >= 0);
        QCOMPARE(w.SearchPasswordsBox->row(selected).id, created);

        w.folder_form_show(4, -1);
        // Expanding a folder row meanwhile moves the current folder; the edit still goes to 4.
        w.CurrentFolderID = 2;
        w.FolderTitleInput2->setWholeText(QStringLiteral("Racks and servers"));
        w.SaveFolderButton->click();
        QCOMPARE(shownHint(w), QStringLiteral("folder updated successfully"));
        QCOMPARE(w.CurrentFolderID, qint64(-1));
        const FoundFolder edited = w.CredentialInstance->find_folder(4, -1);
        QCOMPARE(edited.title, QStringLiteral("Racks and servers"));
        QCOMPARE(edited.description, QStringLiteral("racks in room 4"));
        QCOMPARE(edited.parent_id, qint64(3));
        QCOMPARE(w.CredentialInstance->find_folder(2, -1).title, QStringLiteral("Finance"));
    }

    // The caption is the form's own, whatever folder the information panel showed before.
    void captionAfterTheFolderInformation()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.show_folder_info(4);
        QCOMPARE(w.FolderTitleLabel->text(), QStringLiteral("Servers"));
        w.folder_form_show(-1, -1);
        QCOMPARE(w.FolderTitleLabel->text(), QStringLiteral("Folder Title"));
        // The caption, widened for the panel, leaves the title input free to be clicked.
        QVERIFY(w.FolderTitleLabel->geometry().right() < w.FolderTitleInput2->x());
    }

    void closeKeepsTheList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Escape in the title") << QStringLiteral("escape title");
        QTest::newRow("Escape in the description") << QStringLiteral("escape description");
    }

    // Closing the form, by its button or by Escape, leaves the folder tree as it was: expanded
    // folders stay open and the selected row stays selected.
    void closeKeepsTheList()
    {
        QFETCH(QString, how);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const int work = folderRow(w, 3);
        QVERIFY(work >= 0);
        w.SearchPasswordsBox->selectRow(work);
        w.SearchPasswordsBox->setRowExpanded(work, true);
        const int servers = folderRow(w, 4);
        QVERIFY(servers >= 0);
        w.SearchPasswordsBox->selectRow(servers);
        QTest::qWait(20);
        const QStringList before = listRows(w);

        w.folder_form_show(4, -1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.FolderTitleInput2));
        if (how == QStringLiteral("cancel")) {
            QTest::mouseClick(w.CancelFolderButton, Qt::LeftButton);
        } else {
            QWidget *target = how == QStringLiteral("escape title") ? static_cast<QWidget *>(w.FolderTitleInput2)
                                                                     : static_cast<QWidget *>(w.DescriptionInput);
            target->setFocus();
            // The release reaches the control that has the focus once the press closed the form.
            QTest::keyPress(target, Qt::Key_Escape);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY(w.FolderTitleInput2->isHidden() && w.SaveFolderButton->isHidden());
        QVERIFY(!w.KeyGreyBig->isHidden());
        // Reloads that the focus may set off run a few ms later.
        QTest::qWait(50);
        QCOMPARE(listRows(w), before);
        QCOMPARE(w.CredentialInstance->find_folder(4, -1).title, QStringLiteral("Servers"));
    }

    // "New Folder" goes to the top level unless a row of the list is selected.
    void newFolderMenuItem()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.SearchPasswordsBox->selectRow(-1);
        QVERIFY(w._PasswordsNewFolder_Action());
        QCOMPARE(w.CurrentParentFolderID, qint64(-1));
        QVERIFY(!w.FolderParentTitleLabel->isVisible());

        int work = -1;
        for (int row = 0; row < w.SearchPasswordsBox->rowCount(); ++row) {
            if (w.SearchPasswordsBox->row(row).id == 3 && w.SearchPasswordsBox->isFolderRow(row))
                work = row;
        }
        QVERIFY(work >= 0);
        w.SearchPasswordsBox->selectRow(work);
        QVERIFY(w._PasswordsNewFolder_Action());
        QCOMPARE(w.CurrentParentFolderID, qint64(3));
        QCOMPARE(w.FolderParentTitleLabel->text(), QStringLiteral("Work/"));
    }
};

OSTRELLE_REGISTER_TEST(FolderFormWindowTest)

#include "tst_folder_form_window.moc"
