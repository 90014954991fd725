// The record list's mouse, its pop-up menu and drops in the main window, and the menu handlers of
// the main window that the frame and the browser answer.
#include "record_list_test_support.h"
#include "test_registry.h"

#include "app/main_menu_bar.h"
#include "browser/drag_drop.h"
#include "platform_gui/popup_menu.h"
#include "store/sqlite.h"

#include <QMimeData>

using namespace ostrelle;
using namespace ostrelle::test;

namespace {

// Answers the pop-up menu with `choice` and notes the items it offered as "text" or "(text)"
// for a disabled one.
class MenuAnswer {
public:
    // The hook is static, so it serves every pop-up menu while this object lives, and a second
    // MenuAnswer would replace the first. An empty `choice` stands for a menu that was dismissed.
    explicit MenuAnswer(QString choice)
    {
        // The hook keeps its own copy of `choice` but reaches `offered` through `this`, so the
        // object must outlive every menu that may open.
        platform::PopupMenu::setHook([this, choice](const QList<platform::PopupItem> &items) {
            for (const platform::PopupItem &item : items)
                offered << (item.enabled ? item.text : QStringLiteral("(%1)").arg(item.text));
            return choice;
        });
    }
    // Removing the hook here keeps later menus from calling into a destroyed object, also when a
    // failed check leaves the test early.
    ~MenuAnswer() { platform::PopupMenu::setHook({}); }
    // A copy would not be the object the hook points to, yet its destructor would remove the hook
    // while the original still needs it.
    MenuAnswer(const MenuAnswer &) = delete;
    MenuAnswer &operator=(const MenuAnswer &) = delete;

    // Filled in menu order when a menu opens; entries add up if the same object answers more than
    // one menu.
    QStringList offered;
};

// The rectangle is in viewport coordinates, so the clicks have to be sent to list().viewport() and
// not to the list itself.
QPoint centreOfRow(const RecordListWindow &w, int row)
{
    return w.list().visualItemRect(w.list().itemAtRow(row)).center();
}

// Five pixels above the lower edge of the viewport. This is free of rows only while the open rows
// do not fill the list, so a much longer example tree would break the tests that use it.
QPoint emptyArea(const RecordListWindow &w)
{
    return QPoint(40, w.list().viewport()->height() - 5);
}

// The part of the folder menu that does not depend on the folder. The tests append the last item
// themselves, as "remove" for a folder that holds nothing or "(remove)" for one that does.
const QStringList kFolderMenu{"add login", "add password", "add credit card", "add emailaddress", "add subfolder",
                              "-", "edit", "-"};
// No folder is under the mouse here, so the menu ends without edit and remove, and offers "create
// folder" where a folder offers "add subfolder".
const QStringList kEmptyAreaMenu{"add login", "add password", "add credit card", "add emailaddress",
                                 "create folder"};

} // namespace

// The tests click, open menus and drop on a real list over a temporary window, then compare the
// calls, hints and dialog messages with what the store holds. The store object is shared by the
// class, but its example tree is written anew before each test and each data row, because drops
// and removals change it.
class RecordListMouseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BrowserStore> m_store;
    ExampleTree m_tree;

    // Unlike a user's click on Work, this opens the folder without selecting a row; the calls made
    // on the way are discarded.
    void openWork(RecordListWindow &w)
    {
        w.window->CurrentFolderID = 3;
        w.window->refresh_folder_view();
        w.window->takeCalls();
    }

    // Positions of the records (or folders) under a parent, in their order.
    QStringList titlesIn(const char *statement, std::optional<qint64> parent)
    {
        sql::Statement query = m_store->db().prepare(statement);
        // Only the statement with a placeholder gets a value; the one for the top level has
        // nothing to bind.
        if (parent)
            query.bind(1, *parent);
        QStringList titles;
        while (query.step())
            titles << query.text(0);
        return titles;
    }
    QStringList recordsIn(qint64 folder)
    {
        return titlesIn("SELECT title FROM Passwords WHERE folder_id = ? ORDER BY position;", folder);
    }
    QStringList topRecords()
    {
        // Records at the top level have a NULL folder_id. In SQL a comparison with = NULL matches
        // no row, so this needs a statement of its own instead of a NULL bound to the one in
        // recordsIn().
        return titlesIn("SELECT title FROM Passwords WHERE folder_id IS NULL ORDER BY position;", std::nullopt);
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<BrowserStore>();
        QVERIFY(m_store->isOpen());
    }

    // Qt Test runs init() before each test function and each data row, so a record moved or a
    // folder removed by one test is back in place for the next.
    void init() { m_tree = writeExampleTree(*m_store); }

    void plainClicks()
    {
        RecordListWindow w(*m_store);
        // The sequence matters: Work Login is still the current record when the two folders are
        // clicked, so the record id of 0 at the end shows that the folder clicks dropped it.
        openWork(w);
        // A record opens, also when it is selected already; the list then selects it itself.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, centreOfRow(w, w.rowOf("Work Login")));
            // Only the first call is compared, so the click may cause others after the load. The
            // takeCalls() also empties the list for the next round.
            QCOMPARE(w.window->takeCalls().first(), QStringLiteral("load_record %1").arg(m_tree.workLogin));
            QCOMPARE(w.window->CurrentRecordID, m_tree.workLogin);
            QCOMPARE(selectedTitle(w), QStringLiteral("Work Login"));
        }
        QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, centreOfRow(w, w.rowOf("Bank")));
        QCOMPARE(w.window->takeCalls(), QStringList{"show_folder_info 9"});
        QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, centreOfRow(w, w.rowOf("Mail")));
        QCOMPARE(w.window->takeCalls(), QStringList{"clear_form"});
        QCOMPARE(w.window->CurrentRecordID, 0);
        // Below the last row: nothing.
        QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, emptyArea(w));
        QCOMPARE(w.window->takeCalls(), QStringList());
    }

    // An arrow opens or closes its folder and leaves the form alone; the lit row stays the row
    // of the record the form shows, none while a collapse hides that row, and it is lit again
    // when an expansion brings it back.
    void arrowsKeepTheLitRowWithTheForm_data()
    {
        QTest::addColumn<qint64>("openFolder");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QString>("lit");
        // `arrows` names the folders whose arrow is clicked, in order, and each click toggles:
        // {"Work", "Work"} closes Work and opens it again.
        QTest::newRow("its folder closed") << qint64(3) << "Work Login" << QStringList{"Work"} << "";
        QTest::newRow("its folder closed and opened") << qint64(3) << "Work Login" << QStringList{"Work", "Work"}
                                                      << "Work Login";
        QTest::newRow("a folder above it closed") << qint64(7) << "Mail Account" << QStringList{"Work"} << "";
        // Opening Work again does not open Mail with it, so Mail Account has a row only after the
        // third click.
        QTest::newRow("its folders opened again, one after the other")
            << qint64(7) << "Mail Account" << QStringList{"Work", "Work", "Mail"} << "Mail Account";
        // Opening Bank closes Work, which takes the row of Work Login away. The top-level record
        // in the next rows keeps its row whatever folder is opened or closed.
        QTest::newRow("another folder opened, which closes its folder") << qint64(3) << "Work Login"
                                                                        << QStringList{"Bank"} << "";
        QTest::newRow("a top-level record, another folder opened") << qint64(3) << "Loose Note"
                                                                   << QStringList{"Bank"} << "Loose Note";
        QTest::newRow("a top-level record, a folder closed") << qint64(3) << "Loose Note" << QStringList{"Work"}
                                                             << "Loose Note";
    }

    void arrowsKeepTheLitRowWithTheForm()
    {
        QFETCH(qint64, openFolder);
        QFETCH(QString, record);
        QFETCH(QStringList, arrows);
        QFETCH(QString, lit);
        RecordListWindow w(*m_store);
        w.window->CurrentFolderID = openFolder;
        w.window->refresh_folder_view();
        // A real click is used so that the record is loaded into the form and its row selected
        // together, the state the arrows must not disturb.
        QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {}, centreOfRow(w, w.rowOf(record)));
        const qint64 shown = w.window->CurrentRecordID;
        // Guards the later comparison: with no record loaded, an unchanged id of 0 would prove
        // nothing.
        QVERIFY(shown >= 1);
        QCOMPARE(selectedTitle(w), record);
        w.window->takeCalls();

        for (const QString &folder : arrows) {
            // Row, item and rectangle are looked up anew for each arrow, since the click before
            // may have added, removed or shifted rows.
            QTreeWidgetItem *item = w.list().itemAtRow(w.rowOf(folder));
            const QRect cell = w.list().visualItemRect(item);
            const bool wasOpen = item->isExpanded();
            // The item's rectangle starts to the right of its arrow, so half an indentation to the
            // left of it hits the arrow. A click inside the rectangle would count as a click on
            // the folder and change the form.
            QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {},
                              QPoint(cell.left() - w.list().indentation() / 2, cell.center().y()));
            QCOMPARE(w.list().isRowExpanded(w.rowOf(folder)), !wasOpen);
        }
        // No call at all may have been made: the form was neither loaded again nor cleared, even
        // where the record's row is now hidden.
        QCOMPARE(w.window->takeCalls(), QStringList());
        QCOMPARE(w.window->CurrentRecordID, shown);
        QVERIFY(w.window->TitleLabel->isVisible());
        QCOMPARE(w.window->TitleLabel->text(), record);
        QCOMPARE(selectedTitle(w), lit);
    }

    // In folder_form_show the first number is the folder to edit and the second the parent of a
    // new one, with -1 for none: editing Work gives "3 -1", a subfolder of Work "-1 3", and a new
    // top-level folder "-1 -1".
    void contextMenus_data()
    {
        QTest::addColumn<QString>("row"); // empty: the area below the last row
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a record: show") << "Loose Note" << "show" << QStringList{"show"}
                                        << QStringList{QStringLiteral("load_record %1").arg(m_tree.looseNote)}
                                        << "Loose Note";
        QTest::newRow("a folder that holds something: remove is disabled")
            << "Mail" << "add password" << (kFolderMenu + QStringList{"(remove)"})
            << QStringList{"new_password 7"} << "Mail";
        QTest::newRow("a folder: add subfolder") << "Work" << "add subfolder" << (kFolderMenu + QStringList{"(remove)"})
                                                 << QStringList{"folder_form_show -1 3"} << "Work";
        QTest::newRow("a folder: edit") << "Work" << "edit" << (kFolderMenu + QStringList{"(remove)"})
                                        << QStringList{"folder_form_show 3 -1"} << "Work";
        QTest::newRow("a folder: add credit card") << "Bank" << "add credit card"
                                                   << (kFolderMenu + QStringList{"(remove)"})
                                                   << QStringList{"new_credit_card 9"} << "Bank";
        // Work Login stays selected and lies in folder 3, yet the new record gets -1: a menu
        // opened on the empty area does not go by the selection.
        QTest::newRow("the empty area: a record at the top level")
            << "" << "add emailaddress" << kEmptyAreaMenu << QStringList{"new_emailaddress -1"} << "Work Login";
        QTest::newRow("the empty area: create folder") << "" << "create folder" << kEmptyAreaMenu
                                                       << QStringList{"folder_form_show -1 -1"} << "Work Login";
        QTest::newRow("the empty area: add login") << "" << "add login" << kEmptyAreaMenu
                                                   << QStringList{"new_login -1"} << "Work Login";
        QTest::newRow("dismissed: only the selection changed") << "Bank" << "" << (kFolderMenu + QStringList{"(remove)"})
                                                               << QStringList{} << "Bank";
    }

    void contextMenus()
    {
        QFETCH(QString, row);
        QFETCH(QString, choice);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, calls);
        QFETCH(QString, selected);
        RecordListWindow w(*m_store);
        openWork(w);
        // Starts from a row that no data row clicks, so a changed selection can only come from the
        // right click.
        w.list().selectRow(w.rowOf(QStringLiteral("Work Login")));
        // The hook has to be in place before the click, because the menu opens and is answered
        // while the click is being handled.
        MenuAnswer answer(choice);
        const QPoint at = row.isEmpty() ? emptyArea(w) : centreOfRow(w, w.rowOf(row));
        QTest::mouseClick(w.list().viewport(), Qt::RightButton, {}, at);
        QCOMPARE(answer.offered, offered);
        QCOMPARE(w.window->takeCalls(), calls);
        QCOMPARE(selectedTitle(w), selected);
    }

    // An empty folder can be removed; the view is rebuilt without it, then the hint shows.
    void removeAnEmptyFolder()
    {
        RecordListWindow w(*m_store);
        openWork(w);
        MenuAnswer answer(QStringLiteral("remove"));
        QTest::mouseClick(w.list().viewport(), Qt::RightButton, {}, centreOfRow(w, w.rowOf("Empty")));
        // With nothing in the folder, "remove" comes without brackets, which means it is enabled.
        QCOMPARE(answer.offered, kFolderMenu + QStringList{"remove"});
        QCOMPARE(w.rowOf(QStringLiteral("Empty")), -1);
        // Mail lies inside Work, so finding its row shows that the rebuilt view still has Work
        // open.
        QVERIFY(w.rowOf(QStringLiteral("Mail")) > 0);
        QCOMPARE(w.window->hints, QStringList{"folder removed"});
        // Asks the folder table as well, since a missing row alone could also mean that a folder
        // is closed.
        QCOMPARE(w.window->folders->find(5), std::nullopt);
    }

    // --- Drops -------------------------------------------------------------------------------------

    // A drop onto the folder view: the record lands where it was dropped, its new parent is
    // current and open, the hint names the kind.
    void dropMovesAndShowsTheItem()
    {
        RecordListWindow w(*m_store);
        // A second record in Mail makes "after the first" differ from "at the end", so the exact
        // position of the drop can be checked.
        m_store->record(QStringLiteral("Mail Second"), 7, 1);
        w.window->CurrentFolderID = 7;
        w.window->refresh_folder_view();
        // From the top level into Mail, after its first record.
        const int mailAccount = w.rowOf(QStringLiteral("Mail Account"));
        // The last two arguments are the row dropped on and the row of the new parent; here the
        // record goes below Mail Account, inside Mail.
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), browser::dragText(browser::RowKind::Password, m_tree.looseNote),
                                                     mailAccount, w.rowOf(QStringLiteral("Mail")));
        QCOMPARE(recordsIn(7), (QStringList{"Mail Account", "Loose Note", "Mail Second"}));
        QCOMPARE(w.window->hints, QStringList{"password moved"});
        QCOMPARE(w.window->CurrentFolderID, 7);
        // The old row number still holds after the rebuild, because Loose Note came from further
        // down the list and its removal shifted nothing above it.
        QVERIFY(w.rowOf(QStringLiteral("Loose Note")) == mailAccount + 1);

        // Back to the top level, before the first row: folder_id NULL, first among the top level.
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), QStringLiteral("PW-%1").arg(m_tree.looseNote), -1, -1);
        QCOMPARE(topRecords(), QStringList{"Loose Note"});
        QCOMPARE(w.window->CurrentFolderID, 0);
        // Folders come before records and all of them are closed now, so Bank and Work take rows 0
        // and 1, and being first among the records means row 2.
        QCOMPARE(w.rowOf(QStringLiteral("Loose Note")), 2);
    }

    // A folder into its own subtree is refused, and so is a drag text that names nothing.
    void refusedDrops()
    {
        RecordListWindow w(*m_store);
        // Opening the path down to folder 12 gives Deep a row to drop on.
        w.window->CurrentFolderID = 12;
        w.window->refresh_folder_view();
        const QString work = browser::dragText(browser::RowKind::Folder, 3);
        // Deep lies somewhere below Work, so this move would cut the whole branch off from the top
        // level. The next drop, of Work onto itself, is refused with a message of its own.
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), work, w.rowOf("Deep"), w.rowOf("Deep"));
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), work, w.rowOf("Work"), w.rowOf("Work"));
        QCOMPARE(w.dialogs.messages,
                 (QStringList{"ERROR: a folder cannot go into one of its own subfolders",
                              "ERROR: parent-ID equals folder-ID"}));
        // The digits in "fd-3x" must not be read as folder 3 with the rest ignored. These two
        // texts are dropped silently, which is why the number of messages is still 2 at the end.
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), QStringLiteral("fd-3x"), -1, -1);
        w.window->SearchPasswordsBox_DropObjectOnRow(&w.list(), QStringLiteral("text/plain"), -1, -1);
        QCOMPARE(w.window->folders->find(3)->parent_id, 0);
        QVERIFY(w.window->hints.isEmpty());
        QCOMPARE(w.window->CurrentFolderID, 12);
        QCOMPARE(w.dialogs.messages.size(), 2);
    }

    // Another program's drop, even of the list's own type, reaches no handler.
    void foreignDropsAreIgnored()
    {
        RecordListWindow w(*m_store);
        QMimeData data;
        data.setData(SearchPasswordsBox::kDragMimeType,
                     browser::dragText(browser::RowKind::Password, m_tree.mailAccount).toUtf8());
        // A drop event built by hand has no source widget, which is also how Qt presents a drag
        // from another program; the matching type and a valid record text must not be enough. It
        // is sent to the viewport, where a scroll area receives its drops.
        QDropEvent drop(QPointF(centreOfRow(w, 0)), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.list().viewport(), &drop);
        // Gives a handler that was queued time to run; without the wait the checks could pass
        // before it did anything.
        QTest::qWait(20);
        QVERIFY(w.window->hints.isEmpty());
        // The drop was aimed at row 0, outside Mail, so an accepted drop would have taken the
        // record out of folder 7.
        QCOMPARE(recordsIn(7), QStringList{"Mail Account"});
    }

    // --- Menu handlers ---------------------------------------------------------------------------

    void focusCommands()
    {
        RecordListWindow w(*m_store);
        MainMenuBar &menus = MainMenuBar::instance();
        QVERIFY(menus.choose(w.window, QStringLiteral("PasswordsSelectListBox")));
        // The focus may arrive only after events are processed, so it is polled.
        QTRY_VERIFY(w.list().hasFocus());
        QVERIFY(menus.choose(w.window, QStringLiteral("PasswordsFind")));
        QTRY_VERIFY(w.window->SearchInput->hasFocus());

        // Select All in the search field is the field's own; in the list it ends the search.
        QTest::keyClicks(w.window->SearchInput, QStringLiteral("acc"));
        // A false result means the window did not handle the command, which leaves it to the field
        // that has the focus.
        QVERIFY(!w.window->_EditSelectAll_Action());
        w.list().setFocus();
        QTRY_VERIFY(w.list().hasFocus());
        QVERIFY(menus.choose(w.window, QStringLiteral("EditSelectAll")));
        QVERIFY(w.window->SearchInput->text().isEmpty());
        // The search for "acc" is over and every folder is closed, which leaves Bank, Work, Loose
        // Note and Lost One.
        QCOMPARE(w.list().rowCount(), 4);
        QVERIFY(w.list().isRowDragging());
        QTRY_VERIFY(w.window->SearchInput->hasFocus());
    }

    // New records and folders go into the folder of the list's selection.
    void newItemCommands_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("call");
        QTest::newRow("login, nothing selected") << "" << "PasswordsNewPassword" << "new_login -1";
        QTest::newRow("login, a record in a folder") << "Work Login" << "PasswordsNewPassword" << "new_login 3";
        QTest::newRow("login, a top-level record") << "Loose Note" << "PasswordsNewPassword" << "new_login -1";
        QTest::newRow("e-mail address, a folder") << "Mail" << "PasswordsNewEmailaddress" << "new_emailaddress 7";
        QTest::newRow("folder, nothing selected") << "" << "PasswordsNewFolder" << "folder_form_show -1 -1";
        QTest::newRow("folder, a folder") << "Bank" << "PasswordsNewFolder" << "folder_form_show -1 9";
    }

    void newItemCommands()
    {
        QFETCH(QString, selected);
        QFETCH(QString, item);
        QFETCH(QString, call);
        RecordListWindow w(*m_store);
        // Work is the open folder in every row, yet "nothing selected" expects -1: the selection
        // decides, not CurrentFolderID.
        openWork(w);
        w.list().selectRow(selected.isEmpty() ? -1 : w.rowOf(selected));
        QVERIFY(MainMenuBar::instance().choose(w.window, item));
        QCOMPARE(w.window->takeCalls(), QStringList{call});
    }

    void windowToFront()
    {
        RecordListWindow w(*m_store);
        // An empty settings file is created first, so that its absence afterwards shows that the
        // command removed it.
        QFile settings(PasswordsWindow::settings_file());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.close();
        QVERIFY(MainMenuBar::instance().choose(w.window, QStringLiteral("WindowToFront")));
        QVERIFY(!QFile::exists(PasswordsWindow::settings_file()));
        // The position is that of the canvas, not of the window: the offset of the canvas inside
        // the window is added to the window's own corner. It is polled because a window system may
        // move the window later.
        QTRY_COMPARE(w.window->geometry().topLeft() + w.window->canvas()->pos(), QPoint(100, 100));
        QCOMPARE(w.window->canvas()->size(), QSize(665, 462));
        // Without "w" it still moves.
        QVERIFY(w.window->_WindowToFront_Action());
    }

    void importRefusedWithUnsavedChanges()
    {
        RecordListWindow w(*m_store);
        w.window->load_record(m_tree.bankAccount);
        // The order is load, edit mode, change: the record has to be in the form before its title
        // can differ from what is stored.
        w.window->set_form_status(QStringLiteral("edit"));
        w.window->TitleInput->setText(QStringLiteral("Bank Account, renamed"));
        w.window->takeCalls();
        // A refusal must leave everything alone: the changed title is still in the field and no
        // call has cleared the form.
        QVERIFY(!w.window->_PasswordsImport_Action());
        QCOMPARE(w.dialogs.messages, QStringList{"you have unsaved changes"});
        QCOMPARE(w.window->TitleInput->text(), QStringLiteral("Bank Account, renamed"));
        QCOMPARE(w.window->takeCalls(), QStringList());

        // The form is still in edit status, but with the old title back nothing differs from the
        // record, so the import goes ahead. Changed content blocks it, not the status.
        w.window->TitleInput->setText(QStringLiteral("Bank Account"));
        QVERIFY(w.window->_PasswordsImport_Action());
        QCOMPARE(w.window->takeCalls(), QStringList{"clear_form"});
        QCOMPARE(w.window->CurrentRecordID, 0);
        // Still the one message from the refusal, so the second attempt raised none.
        QCOMPARE(w.dialogs.messages.size(), 1);
    }
};

OSTRELLE_REGISTER_TEST(RecordListMouseTest)
#include "tst_record_list_mouse.moc"
