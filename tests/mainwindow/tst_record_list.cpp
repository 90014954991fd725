// The record list in the main window: the folder view with the current folder's path open,
// expansion and collapse with the current folder following them, the title search's result
// tree, and the highlight tables emptied whenever the rows move.
#include "record_list_test_support.h"
#include "test_registry.h"

using namespace ostrelle;
using namespace ostrelle::test;

namespace {

// Entries in both highlight tables, so that a test sees them emptied.
void fillHighlights(PasswordsWindow &window)
{
    window.find->StringFormat.insert(0, kSomeSegments);
    window.find->keyNavFormat.insert(1, kSomeSegments);
}

bool highlightsEmpty(const PasswordsWindow &window)
{
    return window.find->StringFormat.isEmpty() && window.find->keyNavFormat.isEmpty();
}

} // namespace

class RecordListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BrowserStore> m_store;
    ExampleTree m_tree;

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<BrowserStore>();
        QVERIFY(m_store->isOpen());
    }

    void init() { m_tree = writeExampleTree(*m_store); }

    void folderViewOpensExactlyTheCurrentPath()
    {
        RecordListWindow w(*m_store);
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0", "Loose Note|password|0",
                                        "Lost One|password|0"}));
        QVERIFY(w.list().isRowDragging());
        QVERIFY(w.list().itemsExpandable());

        w.window->CurrentFolderID = 12;
        w.window->CurrentRecordID = m_tree.deepSecret;
        w.window->SearchInput->setWholeText(QStringLiteral("left over"));
        fillHighlights(*w.window);
        w.window->refresh_folder_view();
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0|+|b", "Mail|folder|1|+|b",
                                        "Deep|folder|2|+|b", "Deep Secret|password|3|b|s",
                                        "Mail Account|password|2", "Empty|folder|1", "Work Login|password|1",
                                        "Loose Note|password|0", "Lost One|password|0"}));
        QVERIFY(highlightsEmpty(*w.window));
        QVERIFY(w.window->SearchInput->wholeText().isEmpty());
        QCOMPARE(w.window->CurrentFolderID, 12);
    }

    void expandingAFolderMakesItCurrentAndClosesTheOthers()
    {
        RecordListWindow w(*m_store);
        w.window->CurrentFolderID = 12;
        w.window->refresh_folder_view();
        fillHighlights(*w.window);

        w.list().setRowExpanded(w.rowOf(QStringLiteral("Bank")), true);
        QCOMPARE(w.window->CurrentFolderID, 9);
        QVERIFY(highlightsEmpty(*w.window));
        QTRY_COMPARE(w.rows(), (QStringList{"Bank|folder|0|+|b", "Bank Account|password|1", "Work|folder|0",
                                            "Loose Note|password|0", "Lost One|password|0"}));

        // An empty folder adds nothing, and the branch it leaves closes.
        w.list().setRowExpanded(w.rowOf(QStringLiteral("Work")), true);
        w.list().setRowExpanded(w.rowOf(QStringLiteral("Empty")), true);
        QCOMPARE(w.window->CurrentFolderID, 5);
        QTRY_COMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0|+|b", "Mail|folder|1",
                                            "Empty|folder|1|+|b", "Work Login|password|1",
                                            "Loose Note|password|0", "Lost One|password|0"}));
    }

    void collapsingMakesTheParentCurrent()
    {
        RecordListWindow w(*m_store);
        w.window->CurrentFolderID = 12;
        w.window->refresh_folder_view();
        w.window->find->keyNavFormat.insert(0, kSomeSegments);

        w.list().setRowExpanded(w.rowOf(QStringLiteral("Deep")), false);
        QCOMPARE(w.window->CurrentFolderID, 7);
        QVERIFY(w.window->find->keyNavFormat.isEmpty());
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0|+|b", "Mail|folder|1|+|b", "Deep|folder|2",
                                        "Mail Account|password|2", "Empty|folder|1", "Work Login|password|1",
                                        "Loose Note|password|0", "Lost One|password|0"}));

        w.list().setRowExpanded(w.rowOf(QStringLiteral("Work")), false);
        QCOMPARE(w.window->CurrentFolderID, 0);
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0", "Loose Note|password|0",
                                        "Lost One|password|0"}));
    }

    // A record's save rebuilds the list; the folders are read again only when something may have
    // changed them since the last read, but the rows are always those of the stored folders.
    void saveShowsTheStoredTree_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("rows");
        const QStringList inMail{"Bank|folder|0",           "Work|folder|0|+|b",           "Mail|folder|1|+|b",
                                 "Deep|folder|2",           "Mail Account 2|password|2|b|s", "Empty|folder|1",
                                 "Work Login|password|1",   "Loose Note|password|0",       "Lost One|password|0"};
        QStringList renamed = inMail;
        renamed[2] = QStringLiteral("Post|folder|1|+|b");
        QTest::newRow("only the record changed") << QString() << inMail;
        QTest::newRow("a folder renamed on the window's connection") << "renamed here" << renamed;
        QTest::newRow("a folder renamed on another connection") << "renamed elsewhere" << renamed;
        // Nothing holds a save to leaving the folders alone: a trigger of the store renames one
        // within the save itself, after the folders were last read.
        QTest::newRow("a folder renamed by the save") << "renamed by the save" << renamed;
        // Saved while another folder is current, the record moves into it.
        QTest::newRow("another folder current") << "Empty current"
                                               << QStringList{"Bank|folder|0",
                                                              "Work|folder|0|+|b",
                                                              "Mail|folder|1",
                                                              "Empty|folder|1|+|b",
                                                              "Mail Account 2|password|2|b|s",
                                                              "Work Login|password|1",
                                                              "Loose Note|password|0",
                                                              "Lost One|password|0"};
    }

    void saveShowsTheStoredTree()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, rows);
        RecordListWindow w(*m_store);
        PasswordsWindow &window = *w.window;
        window.load_record(m_tree.mailAccount);
        QCOMPARE(window.CurrentFolderID, 7);
        window.EditButton->click();
        QTest::keyClicks(window.TitleInput, QStringLiteral(" 2"));
        const char *rename = "UPDATE Folders SET title = 'Post' WHERE ID = 7;";
        if (before == QLatin1String("renamed here"))
            window.LocalDBConnection->exec(rename);
        else if (before == QLatin1String("renamed elsewhere"))
            m_store->db().exec(rename);
        else if (before == QLatin1String("Empty current"))
            window.CurrentFolderID = 5;
        const bool byTheSave = before == QLatin1String("renamed by the save");
        if (byTheSave) {
            window.LocalDBConnection->exec("CREATE TEMP TRIGGER rename_on_save AFTER UPDATE ON Passwords BEGIN "
                                           "UPDATE Folders SET title = 'Post' WHERE ID = 7; END;");
            window.load_folders();
        }
        QVERIFY(window.SaveButton->isEnabled());
        window.SaveButton->click();
        if (byTheSave)
            window.LocalDBConnection->exec("DROP TRIGGER temp.rename_on_save;");
        QVERIFY(!window.CancelButton->isEnabled());
        QCOMPARE(w.rows(), rows);
    }

    void blockedExpansionAddsNothing()
    {
        RecordListWindow w(*m_store);
        w.window->CurrentFolderID = 3;
        w.window->BlockTriggers = true;
        w.list().setRowExpanded(w.rowOf(QStringLiteral("Bank")), true);
        w.window->BlockTriggers = false;
        QCOMPARE(w.window->CurrentFolderID, 3);
        QCOMPARE(w.list().rowCount(), 4);
    }

    // The folder rows of the current path are bold only until another folder becomes current;
    // with `all`, every folder closes and nothing stays bold, the current folder kept.
    void foldersCollapseAll()
    {
        RecordListWindow w(*m_store);
        w.window->CurrentFolderID = 7;
        w.window->CurrentRecordID = m_tree.looseNote;
        w.window->refresh_folder_view();
        w.window->folders_collapse(true);
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0", "Loose Note|password|0|s",
                                        "Lost One|password|0"}));
        QCOMPARE(w.window->CurrentFolderID, 7);
    }

    void searchShowsTheResultTree_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<qint64>>("highlighted");
        QTest::newRow("hits in folders, their folders open")
            << "account"
            << QStringList{"Bank|folder|0|+", "Bank Account|password|1", "Work|folder|0|+", "Mail|folder|1|+",
                           "Mail Account|password|2"}
            << QList<qint64>{1, 4};
        QTest::newRow("a hit three deep, its ancestors open")
            << "secret"
            << QStringList{"Work|folder|0|+", "Mail|folder|1|+", "Deep|folder|2|+", "Deep Secret|password|3"}
            << QList<qint64>{3};
        QTest::newRow("a hit in a folder that is gone, at the top level")
            << "lost" << QStringList{"Lost One|password|0"} << QList<qint64>{};
        QTest::newRow("a quote is an ordinary character") << "o'" << QStringList{} << QList<qint64>{};
        QTest::newRow("_ stands for one character")
            << "l_st" << QStringList{"Lost One|password|0"} << QList<qint64>{};
    }

    void searchShowsTheResultTree()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QList<qint64>, highlighted);
        RecordListWindow w(*m_store);
        w.window->find->keyNavFormat.insert(0, kSomeSegments);
        QTest::keyClicks(w.window->SearchInput, typed);
        QCOMPARE(w.rows(), rows);
        QList<qint64> keys = w.window->find->StringFormat.keys();
        std::sort(keys.begin(), keys.end());
        QCOMPARE(keys, highlighted);
        QVERIFY(w.window->find->keyNavFormat.isEmpty());
        QVERIFY(!w.list().isRowDragging());
        QVERIFY(w.dialogs.messages.isEmpty());
        for (qint64 row : highlighted)
            QCOMPARE(w.window->find->StringFormat.value(row)[1].toLower(), typed);
    }

    // A chain of folders far deeper than a call per level fits on the stack: one letter opens
    // every folder on the hit's path, the hit is selected and scrolled to, folders of the chain
    // close and open by key, and the emptied search brings back the folder view with the
    // current folder's path open.
    void deepChainIsSearched_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("100,000 folders") << 100000;
    }

    void deepChainIsSearched()
    {
        QFETCH(int, depth);
        m_store->clear();
        m_store->db()
            .prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO Folders (ID, parent_id, position, title) "
                     "SELECT i, CASE WHEN i = 1 THEN NULL ELSE i - 1 END, 0, 'Level ' || i FROM n;")
            .bind(1, depth)
            .run();
        const qint64 bottom = m_store->record(QStringLiteral("Zebra"), depth, 0);
        RecordListWindow w(*m_store);
        SearchPasswordsBox &list = w.list();

        QTest::keyClicks(w.window->SearchInput, QStringLiteral("z"));
        QCOMPARE(list.rowCount(), depth + 1);
        QCOMPARE(list.row(depth).id, bottom);
        QCOMPARE(list.row(depth).depth, depth);
        QVERIFY(list.row(depth - 1).expanded);
        list.selectRow(depth);
        QCOMPARE(list.selectedRow(), depth);
        const QRect hit = list.visualItemRect(list.itemAtRow(depth));
        QVERIFY(hit.top() >= 0 && hit.bottom() < list.viewport()->height());
        QVERIFY(!list.viewport()->grab().isNull());

        // The deepest folder closes and opens again, and becomes current.
        list.setFocus();
        list.selectRow(depth - 1);
        typeKey(&list, Qt::Key_Return);
        QCOMPARE(list.rowCount(), depth);
        typeKey(&list, Qt::Key_Return);
        QCOMPARE(list.rowCount(), depth + 1);
        QCOMPARE(list.row(depth).id, bottom);
        QCOMPARE(w.window->CurrentFolderID, depth);
        // A folder near the top closes with everything beneath it and opens to its one child.
        list.selectRow(1);
        typeKey(&list, Qt::Key_Return);
        QCOMPARE(list.rowCount(), 2);
        typeKey(&list, Qt::Key_Return);
        QTRY_COMPARE(w.rows(), (QStringList{"Level 1|folder|0|+|b", "Level 2|folder|1|+|b|s", "Level 3|folder|2"}));

        w.window->CurrentFolderID = depth;
        QTest::keyClick(w.window->SearchInput, Qt::Key_Backspace);
        QCOMPARE(list.rowCount(), depth + 1);
        QCOMPARE(list.row(depth).id, bottom);
        // The current folder's path is shown bold down to the current folder.
        QCOMPARE(list.row(depth - 1).id, depth);
        QVERIFY(list.row(depth - 1).bold);
        QVERIFY(!list.viewport()->grab().isNull());
    }

    // Deleting the last character brings the folder view back, with dragging on again.
    void emptiedSearchShowsTheFolderView()
    {
        RecordListWindow w(*m_store);
        QTest::keyClicks(w.window->SearchInput, QStringLiteral("ma"));
        QCOMPARE(w.list().rowCount(), 3);
        QTest::keyClick(w.window->SearchInput, Qt::Key_Backspace);
        QTest::keyClick(w.window->SearchInput, Qt::Key_Backspace);
        QCOMPARE(w.rows(), (QStringList{"Bank|folder|0", "Work|folder|0", "Loose Note|password|0",
                                        "Lost One|password|0"}));
        QVERIFY(w.list().isRowDragging());
        QVERIFY(w.window->find->StringFormat.isEmpty());
        QVERIFY(w.window->SearchInput->hasFocus());
    }

    // A paste searches once, on the release of its letter key; releases that leave the text as
    // it was (Ctrl, Shift) keep the hits and the selection among them. Once the list has changed
    // otherwise, the same text is searched again.
    void searchOncePerChangeOfTheText()
    {
        RecordListWindow w(*m_store);
        const QStringList hits{"Work|folder|0|+", "Mail|folder|1|+", "Mail Account|password|2"};
        w.window->SearchInput->setWholeText(QStringLiteral("mail"));
        const quint64 before = w.list().changeCount();
        QTest::keyRelease(w.window->SearchInput, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.rows(), hits);
        const quint64 searched = w.list().changeCount();
        QVERIFY(searched != before);
        w.list().selectRow(2);
        QTest::keyRelease(w.window->SearchInput, Qt::Key_Control);
        QTest::keyClick(w.window->SearchInput, Qt::Key_Shift);
        QCOMPARE(w.list().changeCount(), searched);
        QCOMPARE(w.list().selectedRow(), 2);

        w.list().setRowExpanded(1, false);
        QCOMPARE(w.list().rowCount(), 2);
        QTest::keyClick(w.window->SearchInput, Qt::Key_Shift);
        QCOMPARE(w.rows(), hits);
        QCOMPARE(w.list().selectedRow(), -1);
    }

    // A folder of the result tree opened again lists all it holds, and it becomes current.
    void resultFolderReopened()
    {
        RecordListWindow w(*m_store);
        QTest::keyClicks(w.window->SearchInput, QStringLiteral("mail"));
        QCOMPARE(w.rows(), (QStringList{"Work|folder|0|+", "Mail|folder|1|+", "Mail Account|password|2"}));
        w.list().setRowExpanded(1, false);
        w.list().setRowExpanded(1, true);
        QCOMPARE(w.window->CurrentFolderID, 7);
        QVERIFY(w.window->find->StringFormat.isEmpty());
        QTRY_COMPARE(w.rows(), (QStringList{"Work|folder|0|+|b", "Mail|folder|1|+|b", "Deep|folder|2",
                                            "Mail Account|password|2"}));
    }

    // The current folder without rows beneath it keeps its open arrow when the list is rebuilt,
    // like any open folder, and a click on the arrow closes it; a record row at the same depth
    // has nothing drawn there.
    void emptyCurrentFolderKeepsItsArrow_data()
    {
        QTest::addColumn<int>("rebuild");
        QTest::newRow("rebuild") << 0;
        QTest::newRow("clear-search button") << 1;
        QTest::newRow("opened by the user, then a layout") << 2;
    }

    void emptyCurrentFolderKeepsItsArrow()
    {
        QFETCH(int, rebuild);
        RecordListWindow w(*m_store);
        if (rebuild == 2) {
            w.list().setRowExpanded(w.rowOf(QStringLiteral("Work")), true);
            w.list().setRowExpanded(w.rowOf(QStringLiteral("Empty")), true);
            w.list().doItemsLayout();
        } else {
            w.window->CurrentFolderID = 5;
            if (rebuild == 0)
                w.window->refresh_folder_view();
            else
                w.window->ResetFindButton_MouseDown(nullptr, 0, 0);
        }
        const int empty = w.rowOf(QStringLiteral("Empty"));
        QVERIFY(w.list().isRowExpanded(empty));
        QCOMPARE(w.list().rowDepth(empty + 1), 1);
        w.list().selectRow(-1);
        const QImage shot = w.list().viewport()->grab().toImage();
        // The branch place of a row at depth 1: the second indentation from the left.
        const auto drawnBeforeTitle = [&](int row) {
            const QRect place = w.list().visualItemRect(w.list().itemAtRow(row));
            const QRect branch(place.left() - w.list().indentation(), place.top(), w.list().indentation(),
                               place.height());
            const QRgb background = shot.pixel(branch.topLeft());
            for (int y = branch.top(); y <= branch.bottom(); ++y) {
                for (int x = branch.left(); x <= branch.right(); ++x) {
                    if (shot.pixel(x, y) != background)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(drawnBeforeTitle(empty));
        QVERIFY(drawnBeforeTitle(w.rowOf(QStringLiteral("Mail"))));
        QVERIFY(!drawnBeforeTitle(w.rowOf(QStringLiteral("Work Login"))));

        const QRect place = w.list().visualItemRect(w.list().itemAtRow(empty));
        QTest::mouseClick(w.list().viewport(), Qt::LeftButton, {},
                          QPoint(place.left() - w.list().indentation() / 2, place.center().y()));
        QVERIFY(!w.list().isRowExpanded(empty));
    }

    // The folder-title search of the folder form's save: plain folder rows.
    void listFolders()
    {
        RecordListWindow w(*m_store);
        w.window->SearchInput->setWholeText(QStringLiteral("e"));
        w.window->list_folders();
        QStringList rows = w.rows();
        rows.sort();
        QCOMPARE(rows, (QStringList{"Deep|folder|0", "Empty|folder|0"}));
        QCOMPARE(w.list().itemAtRow(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    }

    // The search's hits are painted with the match in the match colour; the folder with a
    // description gets the information icon; other rows are the list's own.
    // Each closed message box hands the focus back to the search field, whose handler loads the
    // folders again: a loop of parent links must not bring its message back, or the window
    // never becomes usable.
    void folderLoopsAreReportedOncePerLoop()
    {
        m_store->folder(20, QStringLiteral("Self"), -1, 2);
        m_store->folder(21, QStringLiteral("Ring A"), -1, 3);
        m_store->folder(22, QStringLiteral("Ring B"), 21, 4);
        m_store->folder(23, QStringLiteral("Into the ring"), 22, 5);
        m_store->setFolderParent(20, 20);
        m_store->setFolderParent(21, 22);
        const QStringList expected{browser::FolderTree::cycleMessage(QStringLiteral("Self")),
                                   browser::FolderTree::loopMessage({QStringLiteral("Ring A"), QStringLiteral("Ring B")})};

        RecordListWindow w(*m_store);
        const auto focusSearch = [&w] {
            w.window->SearchPasswordsBox->setFocus();
            w.window->SearchInput->setFocus();
        };
        // From here on a dismissed message gives the focus back, as the real box does.
        platform::Dialogs::setMessageHook([&](const QString &text, const QString &) {
            w.dialogs.messages << text;
            QTimer::singleShot(0, w.window, focusSearch);
        });
        QTest::qWait(20);
        QCOMPARE(w.dialogs.messages, expected);

        QWidget other;
        other.show();
        for (int round = 0; round < 4; ++round) {
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window));
            focusSearch();
            QTest::qWait(10);
        }
        QCOMPARE(w.dialogs.messages, expected);
    }

    // The first load runs while the window is being made: its message waits until the window is
    // on the screen, so that the box opens over it. The loop is then listed at the top level.
    void loopMessageWaitsForTheWindow()
    {
        m_store->folder(20, QStringLiteral("Self"), -1, 2);
        m_store->setFolderParent(20, 20);
        QPointer<PasswordsWindow> window;
        QList<bool> overTheWindow;
        platform::Dialogs::setMessageHook(
            [&](const QString &, const QString &) { overTheWindow << (window && window->isVisible()); });
        platform::setQuitHook([](int) {});
        QFile::remove(PasswordsWindow::settings_file());
        window = new PasswordsWindow(m_store->unlockAgain());
        window->show();
        QTRY_COMPARE(overTheWindow.size(), 1);
        QVERIFY(overTheWindow.first());
        QVERIFY(!window->SearchPasswordsBox->findItems(QStringLiteral("Self"), Qt::MatchExactly).isEmpty());
        discardAllWindows();
        platform::Dialogs::setMessageHook({});
        platform::setQuitHook({});
    }

    void cellsArePaintedFromThePlan()
    {
        RecordListWindow w(*m_store);
        QTest::keyClicks(w.window->SearchInput, QStringLiteral("account"));
        w.list().selectRow(-1);
        const QImage shot = w.list().viewport()->grab().toImage();
        const auto hasMatchColour = [&](int row) {
            const QRect place = w.list().visualItemRect(w.list().itemAtRow(row));
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x) {
                    if (QColor(shot.pixel(x, y)) == browser::kMatchColour)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(!hasMatchColour(0));
        QVERIFY(hasMatchColour(1));
        QVERIFY(!hasMatchColour(2));
        QVERIFY(hasMatchColour(4));

        browser::CellContext bank;
        bank.title = QStringLiteral("Bank");
        bank.id = 9;
        bank.kind = browser::RowKind::Folder;
        bank.width = 200;
        const browser::CellPaintPlan plan = w.window->SearchPasswordsBox_CellTextPaint(&w.list(), bank);
        QVERIFY(plan.painted && plan.icon);
    }
};

OSTRELLE_REGISTER_TEST(RecordListTest)
#include "tst_record_list.moc"
