// The record list's keys in the main window: the search field's key table, the list's key
// table with Tab taken before the focus chain, and the type-ahead with its clock.
#include "record_list_test_support.h"
#include "test_registry.h"

#include "app/preferences.h"

using namespace ostrelle;
using namespace ostrelle::test;

namespace {

// QApplication::focusWidget() is null while no widget of the program has the focus, so this stays
// false until the window is active and the list has taken the focus; that is why openWork() polls
// it instead of asking once.
bool listHasFocus(const RecordListWindow &w)
{
    return QApplication::focusWidget() == &w.list();
}

} // namespace

// Each test builds its own RecordListWindow on the shared store, brings it to a known state, sends
// keys through typeKey() and then compares the selection, the focus and the calls the window has
// noted. The store and its example tree are set up once for the whole class, so a test added here
// must leave them as it found them.
class RecordListKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BrowserStore> m_store;
    // The ids of the example records. The data functions read them as well, so they have to be
    // filled in initTestCase(), which Qt Test runs before the first data function.
    ExampleTree m_tree;

    // The folder view with Work open (Work, Mail, Empty, Work Login) and `title` selected.
    void openWork(RecordListWindow &w, const QString &title = {})
    {
        // The folder view is built from CurrentFolderID, so the id is set before the refresh; 3 is
        // Work.
        w.window->CurrentFolderID = 3;
        w.window->refresh_folder_view();
        w.list().setFocus();
        QTRY_VERIFY(listHasFocus(w));
        // Row -1 means no selection. rowOf() finds only titles that have a row, so this has to
        // follow the refresh that opens Work.
        w.list().selectRow(title.isEmpty() ? -1 : w.rowOf(title));
        // Discards what the setup itself caused, so that the next takeCalls() holds only the calls
        // of the key under test.
        w.window->takeCalls();
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<BrowserStore>();
        QVERIFY(m_store->isOpen());
        m_tree = writeExampleTree(*m_store);
    }

    // Row 0, which is Bank in the unfiltered view, is selected before each key. `selected` can
    // therefore tell three outcomes apart: "Bank" when the selection was left alone, an empty
    // title when it was cleared, and another title when it moved.
    void searchFieldKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("recordLoaded");
        QTest::addColumn<bool>("toList");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        QTest::newRow("Down: the list, nothing selected") << "" << int(Qt::Key_Down) << false << true << "" << "" << none;
        QTest::newRow("Space in the empty field: as Down") << "" << int(Qt::Key_Space) << false << true << "" << ""
                                                           << none;
        // Unlike in the empty field, Space is text here: "work" becomes "work ", the focus stays
        // in the field, and the row selected beforehand is no longer selected.
        QTest::newRow("Space after text: typed, and searched")
            << "work" << int(Qt::Key_Space) << false << false << "" << "work " << none;
        QTest::newRow("Return without a record: the results stay")
            << "account" << int(Qt::Key_Return) << false << true << "Bank" << "account" << none;
        // The loaded record comes with folder 7, so the view that replaces the results has Mail
        // open and Mail Account has a row to select.
        QTest::newRow("Return with a record: the folder view, its row selected")
            << "account" << int(Qt::Key_Return) << true << true << "Mail Account" << "" << none;
        QTest::newRow("Enter: as Return") << "account" << int(Qt::Key_Enter) << true << true << "Mail Account" << ""
                                          << none;
        QTest::newRow("Right: the list") << "" << int(Qt::Key_Right) << false << true << "Bank" << "" << none;
        QTest::newRow("Tab: the list") << "" << int(Qt::Key_Tab) << false << true << "Bank" << "" << none;
        // Its release runs the search with the empty field: the folder view, the record's row selected.
        QTest::newRow("Left: the record's last property")
            << "" << int(Qt::Key_Left) << true << false << "Mail Account" << ""
            << QStringList{"key_naviagtion_last_property"};
        QTest::newRow("Up: the list, its last row") << "" << int(Qt::Key_Up) << false << true << "Lost One" << ""
                                                    << none;
        // The text matches nothing, so there is no last row for Up to take; the focus still moves
        // to the list.
        QTest::newRow("Up in an empty list: nothing selected")
            << "nothing like it" << int(Qt::Key_Up) << false << true << "" << "nothing like it" << none;
    }

    void searchFieldKeys()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, recordLoaded);
        QFETCH(bool, toList);
        QFETCH(QString, selected);
        QFETCH(QString, fieldAfter);
        QFETCH(QStringList, calls);
        RecordListWindow w(*m_store);
        // Only the two ids are set; load_record() is not called and the view is not rebuilt. The
        // key has to reach the record's row from these ids.
        if (recordLoaded) {
            w.window->CurrentRecordID = m_tree.mailAccount;
            w.window->CurrentFolderID = 7;
        }
        QTest::keyClicks(w.window->SearchInput, typed);
        // Typing runs the search and changes the rows, so the starting row is selected after it.
        w.list().selectRow(0);
        w.window->takeCalls();

        typeKey(w.window->SearchInput, Qt::Key(key));
        QCOMPARE(listHasFocus(w), toList);
        QCOMPARE(selectedTitle(w), selected);
        QCOMPARE(w.window->SearchInput->wholeText(), fieldAfter);
        QCOMPARE(w.window->takeCalls(), calls);
    }

    void listKeys_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("selectedAfter");
        // The open folders; "search" when the search field has the focus (the key's release there,
        // pressed in the list, searches nothing and leaves the selection); "plain" when nothing is
        // bold.
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        // Opening a record makes two calls in a fixed order: the record is loaded first, then the
        // form's last property is asked for. The whole list is compared, so a swapped or extra
        // call fails the row.
        const auto record = [this](qint64 id) {
            return QStringList{QStringLiteral("load_record %1").arg(id), QStringLiteral("key_naviagtion_last_property")};
        };
        const int plain = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Right on a closed folder opens it")
            << "Mail" << int(Qt::Key_Right) << plain << "Mail" << QStringList{"Work", "Mail"} << none;
        // Work is open already, so nothing opens and the selection steps from depth 0 to Mail at
        // depth 1.
        QTest::newRow("Right on an open folder selects its first row")
            << "Work" << int(Qt::Key_Right) << plain << "Mail" << QStringList{"Work"} << none;
        QTest::newRow("Right on a record opens it")
            << "Work Login" << int(Qt::Key_Right) << plain << "Work Login" << QStringList{"Work"}
            << record(m_tree.workLogin);
        QTest::newRow("Tab is Right") << "Mail" << int(Qt::Key_Tab) << plain << "Mail" << QStringList{"Work", "Mail"}
                                      << none;
        // Qt reports Shift+Tab as Key_Backtab with the shift modifier still set, hence the pair in
        // these rows.
        QTest::newRow("Shift+Tab on an open folder closes it")
            << "Work" << int(Qt::Key_Backtab) << shift << "Work" << QStringList{} << none;
        // Empty and Mail lie between Work Login and Work but have the same depth as Work Login, so
        // both are passed over; a plain Up would stop at Empty.
        QTest::newRow("Shift+Tab in a folder goes up to a row of another depth")
            << "Work Login" << int(Qt::Key_Backtab) << shift << "Work" << QStringList{"Work"} << none;
        QTest::newRow("Shift+Tab on a top-level row: the search field")
            << "Bank" << int(Qt::Key_Backtab) << shift << "Bank" << QStringList{"Work", "search"} << none;
        QTest::newRow("Return on a closed folder opens it")
            << "Empty" << int(Qt::Key_Return) << plain << "Empty" << QStringList{"Work", "Empty"} << none;
        // With Work closed no folder is left open, so the expected list is empty.
        QTest::newRow("Enter on an open folder closes it")
            << "Work" << int(Qt::Key_Enter) << plain << "Work" << QStringList{} << none;
        QTest::newRow("Return on a record opens it")
            << "Loose Note" << int(Qt::Key_Return) << plain << "Loose Note" << QStringList{"Work"}
            << record(m_tree.looseNote);
        QTest::newRow("Return with nothing selected: nothing")
            << "" << int(Qt::Key_Return) << plain << "" << QStringList{"Work"} << none;
        QTest::newRow("Left in a folder selects the folder, which stays open")
            << "Work Login" << int(Qt::Key_Left) << plain << "Work" << QStringList{"Work"} << none;
        QTest::newRow("Left on a top-level row: the search field")
            << "Bank" << int(Qt::Key_Left) << plain << "Bank" << QStringList{"Work", "search"} << none;
        QTest::newRow("Up on the first row: the search field")
            << "Bank" << int(Qt::Key_Up) << plain << "Bank" << QStringList{"Work", "search"} << none;
        QTest::newRow("Up elsewhere moves the selection")
            << "Mail" << int(Qt::Key_Up) << plain << "Work" << QStringList{"Work"} << none;
        QTest::newRow("Down on the last row: the search field")
            << "Lost One" << int(Qt::Key_Down) << plain << "Lost One" << QStringList{"Work", "search"} << none;
        QTest::newRow("Space: nothing selected, every folder closed")
            << "Mail" << int(Qt::Key_Space) << plain << "" << QStringList{"plain"} << none;
    }

    void listKeys()
    {
        QFETCH(QString, selected);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, selectedAfter);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QStringList, calls);
        RecordListWindow w(*m_store);
        openWork(w, selected);
        // A highlight and half-typed text are put in place first; otherwise the check that Space
        // clears them would pass on a window that never had any.
        w.window->find->keyNavFormat.insert(0, kSomeSegments);
        w.window->find->typedString = QStringLiteral("wo");

        typeKey(&w.list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(selectedTitle(w), selectedAfter);
        QCOMPARE(w.window->takeCalls(), calls);
        QCOMPARE(w.window->SearchInput->hasFocus(), rowsAfter.contains(QStringLiteral("search")));
        // This works both ways: a row must be open if its title is listed and closed if it is not.
        // With {"Work", "Mail"} those two are open, while Bank, Empty and the records are not. The
        // markers "search" and "plain" are no titles in the tree, so they do not disturb the
        // comparison.
        for (int row = 0; row < w.list().rowCount(); ++row) {
            const QString title = w.list().cellText(row, 0);
            QCOMPARE(w.list().isRowExpanded(row), rowsAfter.contains(title));
        }
        if (rowsAfter.contains(QStringLiteral("plain"))) {
            for (int row = 0; row < w.list().rowCount(); ++row)
                QVERIFY(!w.list().isRowBold(row));
            QVERIFY(w.window->find->keyNavFormat.isEmpty());
            QVERIFY(w.window->find->typedString.isEmpty());
            // Space closes the folders in the view only; the current folder is still Work.
            QCOMPARE(w.window->CurrentFolderID, 3);
        }
    }

    // Right and Tab with no row selected go to the form only when a record is in it.
    void rightWithoutSelection()
    {
        RecordListWindow w(*m_store);
        openWork(w);
        typeKey(&w.list(), Qt::Key_Right);
        QCOMPARE(w.window->takeCalls(), QStringList());
        // Still no row is selected. Tab acts as Right, so the record id alone makes the second key
        // press behave differently from the first.
        w.window->CurrentRecordID = m_tree.bankAccount;
        typeKey(&w.list(), Qt::Key_Tab);
        QCOMPARE(w.window->takeCalls(), QStringList{"key_naviagtion_last_property"});
        QVERIFY(listHasFocus(w));
    }

    // The steps build on one another: each starts with the selection, highlight and typed text
    // that the step before left behind, so neither their order nor their time gaps can be changed
    // alone.
    void typeAhead()
    {
        RecordListWindow w(*m_store);
        QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
        // The clock reads `now` by reference and type() alone advances it, so the limit between
        // 900 and 901 ms is tested exactly and without waiting.
        w.window->PreferencesInstance->setClock([&now] { return now; });
        w.list().setFocus();
        const auto type = [&](Qt::Key key, qint64 afterMs) {
            now = now.addMSecs(afterMs);
            typeKey(&w.list(), key);
        };
        // Writes the single highlight as row:before|match|after, so row 3 with "", "Lost" and "
        // One" gives "3:|Lost| One". Any other number of entries gives a text such as "0 entries",
        // which fails the comparison and shows why.
        const auto highlight = [&]() -> QString {
            const browser::HighlightTable &table = w.window->find->keyNavFormat;
            if (table.size() != 1)
                return QStringLiteral("%1 entries").arg(table.size());
            const browser::Segments &segments = table.begin().value();
            return QStringLiteral("%1:%2|%3|%4").arg(table.begin().key()).arg(segments[0], segments[1], segments[2]);
        };

        // Two records match: the first is selected and highlighted.
        type(Qt::Key_L, 2000);
        QCOMPARE(selectedTitle(w), QStringLiteral("Loose Note"));
        QCOMPARE(highlight(), QStringLiteral("2:|L|oose Note"));
        // Within 900 ms the keys add up.
        type(Qt::Key_O, 300);
        // The gap is counted from the previous key, not from the first: O, S and T come 300, 1200
        // and 2100 ms after L and still extend the same text.
        type(Qt::Key_S, 900);
        type(Qt::Key_T, 900);
        QCOMPARE(w.window->find->typedString, QStringLiteral("lost"));
        QCOMPARE(selectedTitle(w), QStringLiteral("Lost One"));
        QCOMPARE(highlight(), QStringLiteral("3:|Lost| One"));
        // After 901 ms the buffer starts again: the only folder that matches opens, its first
        // row is selected, and the folder carries the highlight.
        type(Qt::Key_W, 901);
        QCOMPARE(w.window->find->typedString, QStringLiteral("w"));
        QCOMPARE(w.window->CurrentFolderID, 3);
        QCOMPARE(selectedTitle(w), QStringLiteral("Mail"));
        QCOMPARE(highlight(), QStringLiteral("1:|W|ork"));

        // At the selected row's depth, under any folder: Empty is the one at depth 1. It has no
        // rows, so the selection stays.
        type(Qt::Key_E, 1200);
        // Empty, at row 3, becomes the current folder while Mail, at row 2, stays selected, so the
        // highlight and the selection are on different rows from here on.
        QCOMPARE(w.window->CurrentFolderID, 5);
        QCOMPARE(selectedTitle(w), QStringLiteral("Mail"));
        QCOMPARE(highlight(), QStringLiteral("3:|E|mpty"));

        // Nothing matches: the alert, the selection and the highlight stay, the list keeps the focus.
        type(Qt::Key_X, 1000);
        // The hints have been collected since the window was made, so a single entry also shows
        // that none of the earlier keys raised an alert.
        QCOMPARE(w.window->hints, QStringList{"alert: not found: \"x\""});
        QCOMPARE(selectedTitle(w), QStringLiteral("Mail"));
        QCOMPARE(highlight(), QStringLiteral("3:|E|mpty"));
        QVERIFY(listHasFocus(w));
    }

    void typeAheadInAnEmptyList()
    {
        RecordListWindow w(*m_store);
        // The search leaves no rows, so type-ahead has neither a selection nor a depth to start
        // from and must still end in the alert.
        QTest::keyClicks(w.window->SearchInput, QStringLiteral("nothing like it"));
        w.list().setFocus();
        typeKey(&w.list(), Qt::Key_A);
        QCOMPARE(w.window->hints, QStringList{"alert: not found: \"a\""});
        QVERIFY(listHasFocus(w));
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included in the same file, after the
// class is complete; without it the meta-object code is missing at link time.
OSTRELLE_REGISTER_TEST(RecordListKeysTest)
#include "tst_record_list_keys.moc"
