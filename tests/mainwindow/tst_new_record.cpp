// New records in the real main window, on a copy of the store-basic fixture: the four templates,
// the "+" button's menu with its pointer test for Escape and its press by keyboard and tools, the
// menu bar's two items, and the Save button that Return may press.
#include "browser/folders.h"
#include "accessible_names.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace ostrelle;

namespace {

const QStringList loginRows{"login name||name", "password||password*", "link||url"};
const QStringList passwordRows{"password||password*"};
const QStringList creditCardRows{"card number||name", "valid until||name", "security code||name"};

// Picks the menu item with `text` (or closes the menu when it is empty) once the pop-up is open.
void answerPopup(const QString &text, QStringList *shownItems)
{
    QTimer::singleShot(0, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return answerPopup(text, shownItems);
        for (QAction *action : menu->actions())
            *shownItems << (action->isSeparator() ? QStringLiteral("-") : action->text());
        for (QAction *action : menu->actions()) {
            if (!text.isEmpty() && action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
}

struct NewRecordWindow {
    test::MainWindowEnvironment env;
    PasswordsWindow *window = env.openSettled();
};

using Start = std::function<void(PasswordsWindow &, qint64 folder)>;

// How "+" is pressed: by its handler as a click runs it, by Escape through the window, by Space on
// the focused button, by an assistive tool's press.
enum class Press { Click, Escape, Space, Tool };

void pressPlus(PasswordsWindow &w, Press press)
{
    switch (press) {
    case Press::Click: w.NewPasswordButton_Action(w.NewPasswordButton); break;
    case Press::Escape: QTest::keyClick(w.canvas(), Qt::Key_Escape); break;
    case Press::Space:
        w.NewPasswordButton->setFocus();
        QTest::keyClick(w.NewPasswordButton, Qt::Key_Space);
        break;
    case Press::Tool: {
        const test::ToolListening tool;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w.NewPasswordButton);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Press)

class NewRecordTest : public QObject {
    Q_OBJECT

private slots:
    void templatesStartAnEmptyRecordInEdit_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<qint64>("folder");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("login, in folder 2")
            << Start([](PasswordsWindow &w, qint64 f) { w.new_login(f); }) << qint64(2) << loginRows;
        QTest::newRow("password, top level")
            << Start([](PasswordsWindow &w, qint64 f) { w.new_password(f); }) << qint64(-1) << passwordRows;
        QTest::newRow("e-mail address: the password template")
            << Start([](PasswordsWindow &w, qint64 f) { w.new_emailaddress(f); }) << qint64(0) << passwordRows;
        QTest::newRow("credit card: nothing masked")
            << Start([](PasswordsWindow &w, qint64 f) { w.new_credit_card(f); }) << qint64(2) << creditCardRows;
    }

    void templatesStartAnEmptyRecordInEdit()
    {
        QFETCH(Start, start);
        QFETCH(qint64, folder);
        QFETCH(QStringList, rows);
        NewRecordWindow form;
        PasswordsWindow &w = *form.window;
        // A record in the form with an unsaved edit is dropped without a question.
        w.load_record(5);
        w.EditButton->click();
        w.DescriptionInput->setPlainText(QStringLiteral("unsaved"));
        const qint64 before = w.CredentialInstance->passwords_count();

        start(w, folder);
        QCOMPARE(test::rowTexts(w, true), rows);
        QCOMPARE(w.CurrentRecordID, qint64(0));
        QCOMPARE(w.CurrentFolderID, folder);
        QVERIFY(w.TitleInput->wholeText().isEmpty() && w.DescriptionInput->toPlainText().isEmpty());
        QCOMPARE(w.PreviousAttributes, PasswordsWindow::attributes_string(QString(), "[]", QString()));
        QVERIFY(!w.TitleInput->isHidden() && w.CancelButton->isEnabled());
        QVERIFY(!w.DeleteButton->isEnabled() && !w.EditButton->isEnabled() && w.KeyGreyBig->isHidden());
        // Until the first key, Save waits; any key released then finds the rows a change.
        QVERIFY(!w.SaveButton->isEnabled() && w.NewPasswordButton->isEnabled());
        QTest::keyClick(w.TitleInput, Qt::Key_Shift);
        QVERIFY(w.SaveButton->isEnabled() && w.SaveButton->isDefault());
        QVERIFY(!w.NewPasswordButton->isEnabled());

        // Saved with a title, the record goes into the folder the template started in.
        QTest::keyClicks(w.TitleInput, QStringLiteral("New"));
        QTest::keyClick(w.TitleInput, Qt::Key_Return);
        QCOMPARE(w.CredentialInstance->passwords_count(), before + 1);
        QVERIFY(w.CurrentRecordID > 5);
        QCOMPARE(w.CredentialInstance->record_folder_id(w.CurrentRecordID), std::optional<qint64>(folder >= 1 ? folder : 0));
        // In view mode Save is hidden, and a hidden Save is never the default button, even
        // when the change check finds a difference: Return saves nothing.
        w.PreviousAttributes = QStringLiteral("other");
        QVERIFY(w.form_status_changed());
        QVERIFY(w.SaveButton->isHidden() && !w.SaveButton->isDefault());
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(w.CredentialInstance->passwords_count(), before + 1);
    }

    void menuBarItemsStartTheirTemplates()
    {
        NewRecordWindow form;
        PasswordsWindow &w = *form.window;
        w.load_record(1);
        QVERIFY(w._PasswordsNewPassword_Action());
        QCOMPARE(test::rowTexts(w, true), loginRows);
        QCOMPARE(w.CurrentFolderID, qint64(-1));
        QVERIFY(w._PasswordsNewEmailaddress_Action());
        QCOMPARE(test::rowTexts(w, true), passwordRows);
    }

    // With a folder selected in the list, the new record starts in that folder and shows the
    // folder's path above its title.
    void newRecordStartsInTheFolderOfTheSelection()
    {
        NewRecordWindow form;
        PasswordsWindow &w = *form.window;
        w.folders->select_box_row(3, QStringLiteral("folder"));
        QCOMPARE(w.folders->parent_folder_id(), qint64(3));
        QVERIFY(w._PasswordsNewPassword_Action());
        QCOMPARE(w.CurrentFolderID, qint64(3));
        QVERIFY(!w.FolderParentTitleLabel->isHidden());
        QCOMPARE(w.FolderParentTitleLabel->text(), QStringLiteral("Work/"));
    }

    void plusButtonMenu_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<QPoint>("pointer"); // relative to the button's top left corner
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("menuShown");
        QTest::addColumn<QStringList>("rows");
        const QPoint over(5, 5);
        const QPoint away(-200, 300);
        QTest::newRow("Login") << Press::Click << over << QStringLiteral("Login") << true << loginRows;
        QTest::newRow("Password") << Press::Click << over << QStringLiteral("Password") << true << passwordRows;
        QTest::newRow("Emailaddress") << Press::Click << over << QStringLiteral("Emailaddress") << true << passwordRows;
        QTest::newRow("closed without a choice") << Press::Click << over << QString() << true << QStringList{};
        // Escape presses "+" as the window's cancel button: only under the pointer a menu opens.
        QTest::newRow("Escape, pointer on the far corner")
            << Press::Escape << QPoint(25, 20) << QStringLiteral("credit card") << true << creditCardRows;
        QTest::newRow("Escape, pointer one pixel beyond")
            << Press::Escape << QPoint(26, 5) << QStringLiteral("Login") << false << QStringList{};
        // The keyboard and assistive tools press it wherever the pointer is.
        QTest::newRow("Space on the focused button, pointer away")
            << Press::Space << away << QStringLiteral("Login") << true << loginRows;
        QTest::newRow("a tool's press, pointer away")
            << Press::Tool << away << QStringLiteral("credit card") << true << creditCardRows;
    }

    void plusButtonMenu()
    {
        QFETCH(Press, press);
        QFETCH(QPoint, pointer);
        QFETCH(QString, choice);
        QFETCH(bool, menuShown);
        QFETCH(QStringList, rows);
        NewRecordWindow form;
        PasswordsWindow &w = *form.window;
        w.CurrentFolderID = 7;
        QCursor::setPos(w.NewPasswordButton->mapToGlobal(pointer));
        QStringList shownItems;
        if (menuShown)
            answerPopup(choice, &shownItems);

        pressPlus(w, press);
        if (!menuShown) {
            QTest::qWait(50);
            QVERIFY(w.KeyGreyBig->isVisible());
            QCOMPARE(w.CurrentFolderID, qint64(7));
            return;
        }
        // A tool's press clicks the button a moment later.
        QTRY_VERIFY(!shownItems.isEmpty());
        QCOMPARE(shownItems, (QStringList{"Login", "Password", "Emailaddress", "credit card", "-", "folder"}));
        // With no selection in the list, the new record goes to the top level; also when the
        // menu closes without a choice.
        QCOMPARE(w.CurrentFolderID, qint64(-1));
        QCOMPARE(test::rowTexts(w, true), rows);
        QCOMPARE(w.TitleInput->isHidden(), rows.isEmpty());
    }
};

OSTRELLE_REGISTER_TEST(NewRecordTest)

#include "tst_new_record.moc"
