#include "browser/folder_tree.h"
#include "browser/folders.h"
#include "browser_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::browser;

namespace {

using Ids = QList<qint64>;
// Folder id and stored parent id.
using Links = QList<QPair<qint64, qint64>>;

QString cycleText(const char *title)
{
    return FolderTree::cycleMessage(QString::fromUtf8(title));
}

QString loopText(const QStringList &titles)
{
    return FolderTree::loopMessage(titles);
}

} // namespace

class FolderTreeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BrowserStore> m_store;
    std::unique_ptr<test::TestHost> m_host;
    std::unique_ptr<Folders> m_folders;

    test::BrowserStore &store() { return *m_store; }

    // Top (3) > Sub (7) > Leaf (12).
    void topSubLeaf()
    {
        store().folder(3, QStringLiteral("Top"), -1, 0);
        store().folder(7, QStringLiteral("Sub"), 3, 0);
        store().folder(12, QStringLiteral("Leaf"), 7, 0);
    }

    const FolderTree &loaded()
    {
        m_folders->load();
        return m_folders->tree();
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<test::BrowserStore>();
        QVERIFY(m_store->isOpen());
    }

    void cleanupTestCase() { m_store.reset(); }

    void init()
    {
        store().clear();
        m_host = std::make_unique<test::TestHost>();
        m_folders = std::make_unique<Folders>(store().connection(), *m_host);
    }

    void cleanup()
    {
        m_folders.reset();
        m_host.reset();
    }

    void emptyTable()
    {
        const FolderTree &tree = loaded();
        QVERIFY(tree.isEmpty());
        QVERIFY(tree.children(0).isEmpty());
        QVERIFY(tree.topLevel().isEmpty());
        QVERIFY(m_host->messages.isEmpty());
    }

    // Bank (9) and Work (3) at the top, Bank first; Mail (7) in Work; Leaf (12) in Mail; folder 4
    // at the top with a description; folder 5 under a parent that does not exist.
    void pathsAndChildOrder()
    {
        store().folder(3, QStringLiteral("Work"), -1, 1);
        store().folder(9, QStringLiteral("Bank"), -1, 0);
        store().folder(7, QStringLiteral("Mail"), 3, 3);
        store().folder(12, QStringLiteral("Leaf"), 7, 4);
        store().folder(4, QStringLiteral("Notes"), -1, 2, QStringLiteral("what is in here"));
        store().folder(5, QStringLiteral("Stray"), -1, 5);
        store().setFolderParent(5, 99);

        const FolderTree &tree = loaded();
        QCOMPARE(tree.ids(), (Ids{9, 3, 4, 7, 12, 5}));
        QCOMPARE(tree.pathText(9), QStringLiteral("9"));
        QCOMPARE(tree.pathText(3), QStringLiteral("3"));
        QCOMPARE(tree.pathText(7), QStringLiteral("3,7"));
        QCOMPARE(tree.pathText(12), QStringLiteral("3,7,12"));
        QCOMPARE(tree.pathText(4), QStringLiteral("4"));
        QCOMPARE(tree.pathText(5), QStringLiteral("5"));
        QCOMPARE(tree.pathText(1234), QString());
        QCOMPARE(tree.entry(7)->parent_id, 3);
        QCOMPARE(tree.entry(9)->parent_id, 0);
        QCOMPARE(tree.entry(9)->title, QStringLiteral("Bank"));
        QVERIFY(tree.entry(4)->hasDescription);
        QVERIFY(!tree.entry(3)->hasDescription);

        QCOMPARE(tree.children(0), (Ids{9, 3, 4}));
        QCOMPARE(tree.children(3), (Ids{7}));
        QCOMPARE(tree.children(7), (Ids{12}));
        QCOMPARE(tree.children(99), (Ids{5}));
        QCOMPARE(tree.topLevel(), (Ids{9, 3, 4}));
        // The folder under a missing parent is listed at the top, after the top-level folders.
        QCOMPARE(tree.shownAtTop(), (Ids{9, 3, 4, 5}));
        QVERIFY(tree.iam_in_path(5, 5));
        QVERIFY(m_host->messages.isEmpty());

        QCOMPARE(tree.titlePath(12), QStringLiteral("Work/Mail/Leaf/"));
        QCOMPARE(tree.titlePath(5), QStringLiteral("Stray/"));
    }

    // Stored parent ids of 0 and below: top-level folders, listed under their own parent key.
    void parentBelowOne()
    {
        store().folder(1, QStringLiteral("Null"), -1, 0);
        store().folder(2, QStringLiteral("Zero"), -1, 1);
        store().folder(3, QStringLiteral("Negative"), -1, 2);
        store().setFolderParent(2, 0);
        store().setFolderParent(3, -4);

        const FolderTree &tree = loaded();
        QCOMPARE(tree.children(0), (Ids{1, 2}));
        QCOMPARE(tree.children(-4), (Ids{3}));
        QCOMPARE(tree.topLevel(), (Ids{1, 2, 3}));
        QCOMPARE(tree.pathText(3), QStringLiteral("3"));
        QCOMPARE(tree.entry(3)->parent_id, -4);
    }

    void iamInPath_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("inPath");
        QTest::newRow("0, 0") << qint64(0) << qint64(0) << false;
        QTest::newRow("-1, 5") << qint64(-1) << qint64(5) << false;
        QTest::newRow("7, 7") << qint64(7) << qint64(7) << true;
        QTest::newRow("ancestor") << qint64(7) << qint64(3) << true;
        QTest::newRow("two up") << qint64(12) << qint64(3) << true;
        QTest::newRow("descendant") << qint64(3) << qint64(7) << false;
        QTest::newRow("sibling branch") << qint64(7) << qint64(9) << false;
        QTest::newRow("a not stored, itself") << qint64(50) << qint64(50) << true;
        QTest::newRow("a not stored") << qint64(50) << qint64(3) << false;
        QTest::newRow("self-parent") << qint64(8) << qint64(8) << true;
        QTest::newRow("below a self-parent") << qint64(11) << qint64(8) << true;
        QTest::newRow("out of a self-parent") << qint64(11) << qint64(3) << false;
        // The loop of A and B is cut at A, which comes first: B is shown beneath it.
        QTest::newRow("2-cycle, the cut above") << qint64(22) << qint64(21) << true;
        QTest::newRow("2-cycle, below the cut") << qint64(21) << qint64(22) << false;
        QTest::newRow("out of a 2-cycle") << qint64(21) << qint64(3) << false;
    }

    void iamInPath()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, inPath);
        topSubLeaf();
        store().folder(9, QStringLiteral("Bank"), -1, 1);
        store().folder(8, QStringLiteral("Loop"), -1, 0);
        store().folder(11, QStringLiteral("In loop"), 8, 0);
        store().folder(21, QStringLiteral("A"), -1, 0);
        store().folder(22, QStringLiteral("B"), 21, 1);
        store().setFolderParent(8, 8);
        store().setFolderParent(21, 22);
        QCOMPARE(loaded().iam_in_path(a, b), inPath);
        QCOMPARE(m_folders->iam_in_path(a, b), inPath);
    }

    // A folder that is its own parent, and parent cycles of two and three folders: each loop is
    // cut at its folder that comes first in position order, which is shown at the top level with
    // the loop beneath it, so every path ends and no id repeats. Each loop is one message: the
    // old text for a folder that is its own parent, the folders of the loop for a longer one.
    void cyclesEnd_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QStringList>("paths");                 // by folder id order 1, 2, 3, ...
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Ids>("shownAtTop");
        QTest::addColumn<QString>("titlePathOfFirst"); // of the first folder in `links`

        QTest::newRow("self-parent and its child")
            << Links{{1, 1}, {2, 1}} << QStringList{"1", "1,2"} << QStringList{cycleText("F1")} << Ids{1} << QStringLiteral("F1/");
        QTest::newRow("2-cycle") << Links{{1, 2}, {2, 1}} << QStringList{"1", "1,2"}
                                 << QStringList{loopText({"F1", "F2"})} << Ids{1} << QStringLiteral("F1/");
        QTest::newRow("3-cycle with a tail")
            << Links{{1, 3}, {2, 1}, {3, 2}, {4, 3}} << QStringList{"1", "1,2", "1,2,3", "1,2,3,4"}
            << QStringList{loopText({"F1", "F2", "F3"})} << Ids{1} << QStringLiteral("F1/");
        QTest::newRow("a self-parent and a 2-cycle, each with a tail")
            << Links{{1, 1}, {2, 3}, {3, 2}, {4, 1}, {5, 3}} << QStringList{"1", "2", "2,3", "1,4", "2,3,5"}
            << QStringList{cycleText("F1"), loopText({"F2", "F3"})} << Ids{1, 2} << QStringLiteral("F1/");
        QTest::newRow("two self-parents")
            << Links{{1, 1}, {2, 2}} << QStringList{"1", "2"} << QStringList{cycleText("F1"), cycleText("F2")}
            << Ids{1, 2} << QStringLiteral("F1/");
        // Cut where the loop comes first by position, whichever folder the walks start from.
        QTest::newRow("cut at the first by position")
            << Links{{4, 2}, {3, 4}, {2, 3}} << QStringList{"2,4", "2,4,3", "2"}
            << QStringList{loopText({"F2", "F4", "F3"})} << Ids{2} << QStringLiteral("F2/F4/");
    }

    void cyclesEnd()
    {
        QFETCH(Links, links);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, messages);
        QFETCH(Ids, shownAtTop);
        QFETCH(QString, titlePathOfFirst);
        for (const auto &[id, parent] : links) {
            store().folder(id, QStringLiteral("F%1").arg(id), -1, id);
            store().setFolderParent(id, parent);
        }
        const FolderTree &tree = loaded();
        QStringList actual;
        for (const auto &link : links)
            actual.append(tree.pathText(link.first));
        QCOMPARE(actual, paths);
        QCOMPARE(m_host->messages, messages);
        QVERIFY(tree.topLevel().isEmpty());
        QCOMPARE(tree.shownAtTop(), shownAtTop);
        QVERIFY(!tree.iam_in_path(1, 999));
        // No folder is shown beneath itself or below the folder where its loop is cut.
        for (qint64 top : shownAtTop) {
            QVERIFY(!tree.shownChildren(top).contains(top));
            QVERIFY(!tree.shownBeneath(top, tree.entry(top)->parent_id));
        }

        QCOMPARE(tree.titlePath(links.first().first), titlePathOfFirst);
        m_host->currentFolder = links.first().first;
        QCOMPARE(m_folders->current_folder_path(-1), titlePathOfFirst);
    }

    // The message names the folders of a loop from the one shown at the top, as many as fit, and
    // says where the list shows them.
    void loopMessages_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("message");
        QTest::newRow("itself") << QStringList{"Self"}
                                << "ERROR: Folder \"Self\" is its own parent-id. App lists it at the top level: "
                                   "move it elsewhere to mend the loop.";
        QTest::newRow("two") << QStringList{"Ring A", "Ring B"}
                             << "ERROR: Folders \"Ring A\" and \"Ring B\" are each other's parent-id. App lists "
                                "\"Ring A\" at the top level: move one of them elsewhere to mend the loop.";
        QTest::newRow("three") << QStringList{"A", "B", "C"}
                               << "ERROR: Folders \"A\", \"B\" and \"C\" form a loop of parent-ids. App lists "
                                  "\"A\" at the top level: move one of them elsewhere to mend the loop.";
        QTest::newRow("seven") << QStringList{"A", "B", "C", "D", "E", "F", "G"}
                               << "ERROR: Folders \"A\", \"B\", \"C\", \"D\", \"E\" and 2 more form a loop of "
                                  "parent-ids. App lists \"A\" at the top level: move one of them elsewhere to mend "
                                  "the loop.";
    }

    void loopMessages()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, message);
        QCOMPARE(FolderTree::loopMessage(titles), message);
    }

    // Loads repeat (each focus of the search field loads again): a loop is reported by the first
    // load that finds it, and again only after a load without it.
    void reloadsReportNewLoopsOnly()
    {
        store().folder(1, QStringLiteral("Self"), -1, 0);
        store().folder(2, QStringLiteral("A"), -1, 1);
        store().folder(3, QStringLiteral("B"), -1, 2);
        store().folder(4, QStringLiteral("Below B"), 3, 3);
        store().setFolderParent(1, 1);
        store().setFolderParent(2, 3);
        store().setFolderParent(3, 2);
        const QStringList first{cycleText("Self"), loopText({"A", "B"})};
        m_folders->load();
        QCOMPARE(m_host->messages, first);
        m_folders->load();
        m_folders->load();
        QCOMPARE(m_host->messages, first);

        // Another folder joins the loop of A and B: a loop of three is a new problem.
        store().setFolderParent(2, 4);
        m_folders->load();
        QCOMPARE(m_host->messages, first + QStringList{loopText({"A", "B", "Below B"})});
        m_folders->load();
        QCOMPARE(m_host->messages.size(), 3);

        // Mended, then broken again: reported again.
        store().setFolderParent(1, 0);
        m_folders->load();
        QCOMPARE(m_host->messages.size(), 3);
        QCOMPARE(m_folders->tree().pathText(1), QStringLiteral("1"));
        store().setFolderParent(1, 1);
        m_folders->load();
        QCOMPARE(m_host->messages.size(), 4);
        QCOMPARE(m_host->messages.last(), cycleText("Self"));
    }

    // A load that reads nothing because the table is unchanged must still see every change: made
    // through the tree's own connection, through another one, or undone by a rollback.
    void loadSeesEveryChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("titles");
        QTest::newRow("renamed") << "renamed" << "Top,Sub Renamed,Leaf";
        QTest::newRow("renamed by another connection") << "another connection" << "Top,Sub Renamed,Leaf";
        QTest::newRow("every folder removed") << "all removed" << "";
        // Read inside the transaction, the tree holds the added folder; after the rollback the
        // table is back to where it was, and so must the tree be.
        QTest::newRow("added, read, rolled back") << "rolled back" << "Top,Sub,Leaf";
        QTest::newRow("added while a record was saved")
            << "added with a record" << "Top,Sub,Leaf,Added";
        QTest::newRow("added after a record was saved") << "added after a record" << "Top,Sub,Leaf,Added";
    }

    void loadSeesEveryChange()
    {
        QFETCH(QString, how);
        QFETCH(QString, titles);
        topSubLeaf();
        QCOMPARE(loaded().size(), 3);
        const auto saveRecord = [this] { store().record(QStringLiteral("r"), 7, 0); };
        const auto add = [this] { store().folder(20, QStringLiteral("Added"), -1, 9); };
        if (how == QLatin1String("renamed")) {
            store().db().exec("UPDATE Folders SET title = 'Sub Renamed' WHERE ID = 7;");
        } else if (how == QLatin1String("another connection")) {
            store().unlockAgain()->database_connection->exec("UPDATE Folders SET title = 'Sub Renamed' WHERE ID = 7;");
        } else if (how == QLatin1String("all removed")) {
            store().db().exec("DELETE FROM Folders;");
        } else if (how == QLatin1String("rolled back")) {
            sql::Transaction transaction(store().db());
            add();
            QCOMPARE(loaded().size(), 4);
        } else if (how == QLatin1String("added with a record")) {
            // The tree no longer matched the table when the record was saved.
            add();
            saveRecord();
        } else if (how == QLatin1String("added after a record")) {
            saveRecord();
            add();
        }
        QStringList shown;
        for (qint64 id : loaded().ids())
            shown.append(m_folders->tree().entry(id)->title);
        QCOMPARE(shown.join(QLatin1Char(',')), titles);
    }

    // The new tree replaces the old one only once it is complete: a failed read keeps the old.
    void failedLoadKeepsTheTree()
    {
        store().folder(3, QStringLiteral("Work"), -1, 0);
        QCOMPARE(loaded().size(), 1);
        store().db().exec("ALTER TABLE Folders RENAME TO Gone;");
        QVERIFY_THROWS_EXCEPTION(sql::DatabaseError, m_folders->load());
        QCOMPARE(m_folders->tree().pathText(3), QStringLiteral("3"));
        store().db().exec("ALTER TABLE Gone RENAME TO Folders;");
    }

    void currentFolderPath_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("path");
        QTest::newRow("none, current 0") << qint64(0) << qint64(0) << QString();
        QTest::newRow("none, current -1") << qint64(0) << qint64(-1) << QString();
        QTest::newRow("the current folder") << qint64(-1) << qint64(12) << QStringLiteral("Top/Sub/Leaf/");
        QTest::newRow("a given folder") << qint64(7) << qint64(12) << QStringLiteral("Top/Sub/");
        QTest::newRow("a folder not stored") << qint64(40) << qint64(12) << QString();
        QTest::newRow("a slash in a title") << qint64(5) << qint64(0) << QStringLiteral("A/B/");
    }

    void currentFolderPath()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, current);
        QFETCH(QString, path);
        topSubLeaf();
        store().folder(5, QStringLiteral("A/B"), -1, 1);
        m_folders->load();
        m_host->currentFolder = current;
        QCOMPARE(m_folders->current_folder_path(id), path);
    }

    void childrenCount()
    {
        store().folder(1, QStringLiteral("Parent"), -1, 0);
        store().folder(2, QStringLiteral("Child A"), 1, 0);
        store().folder(3, QStringLiteral("Child B"), 1, 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(store().record(QStringLiteral("In parent %1").arg(i), 1, i) > 0);
        QVERIFY(store().record(QStringLiteral("In child"), 2, 0) > 0);

        const ChildrenCount count = m_folders->children_count(1);
        QCOMPARE(count.folders, 2);
        QCOMPARE(count.passwords, 3);
        QCOMPARE(count.total, 5);
        QCOMPARE(m_folders->children_count(3).total, 0);
    }

    void removeFolder_data()
    {
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<qint64>("currentBefore");
        QTest::addColumn<qint64>("currentAfter");
        QTest::newRow("the current folder") << qint64(12) << qint64(12) << qint64(-1);
        QTest::newRow("above the current folder") << qint64(3) << qint64(12) << qint64(-1);
        QTest::newRow("off the current path") << qint64(9) << qint64(12) << qint64(12);
    }

    void removeFolder()
    {
        QFETCH(qint64, removed);
        QFETCH(qint64, currentBefore);
        QFETCH(qint64, currentAfter);
        topSubLeaf();
        store().folder(9, QStringLiteral("Other"), -1, 1);
        m_folders->load();
        m_host->currentFolder = currentBefore;
        m_host->typeAhead.keyNavFormat.insert(0, {QString(), QStringLiteral("T"), QStringLiteral("op")});

        QVERIFY(m_folders->remove_folder(removed));
        QCOMPARE(m_host->currentFolder, currentAfter);
        QVERIFY(!m_folders->find(removed));
        QVERIFY(m_host->typeAhead.keyNavFormat.isEmpty());
        QCOMPARE(m_host->refreshes, 1);
        // Nothing else is deleted: the children keep their parent ids.
        const auto sub = m_folders->find(7);
        QVERIFY(sub);
        QCOMPARE(sub->parent_id, 3);
    }

    void removeMissingFolder()
    {
        store().folder(3, QStringLiteral("Top"), -1, 0);
        m_folders->load();
        m_host->currentFolder = 3;
        m_host->typeAhead.keyNavFormat.insert(0, {QString(), QStringLiteral("T"), QStringLiteral("op")});
        QVERIFY(!m_folders->remove_folder(40));
        QCOMPARE(m_host->currentFolder, 3);
        QCOMPARE(m_host->refreshes, 0);
        QCOMPARE(m_host->typeAhead.keyNavFormat.size(), 1);
    }

    void findFolder()
    {
        store().folder(3, QStringLiteral("Top"), -1, 4, QStringLiteral("about it"));
        const auto found = m_folders->find(3);
        QVERIFY(found);
        QCOMPARE(found->title, QStringLiteral("Top"));
        QCOMPARE(found->description, QStringLiteral("about it"));
        QCOMPARE(found->parent_id, 0);
        QCOMPARE(found->position, 4);
        QVERIFY(!m_folders->find(4));
    }

    // Rows: Work (9), in it Mail (7) with record 12, then record 30 at the top level.
    void parentFolderId_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<qint64>("folder");
        QTest::newRow("no selection") << -1 << qint64(-1);
        QTest::newRow("a folder") << 1 << qint64(7);
        QTest::newRow("a record at depth 2") << 2 << qint64(7);
        QTest::newRow("a record at depth 1") << 3 << qint64(9);
        QTest::newRow("a top-level record") << 4 << qint64(-1);
    }

    void parentFolderId()
    {
        QFETCH(int, selected);
        QFETCH(qint64, folder);
        m_host->rows.rows = {
            {QStringLiteral("Work"), 9, RowKind::Folder, 0, true},
            {QStringLiteral("Mail"), 7, RowKind::Folder, 1, true},
            {QStringLiteral("Mail login"), 12, RowKind::Password, 2},
            {QStringLiteral("Work login"), 13, RowKind::Password, 1},
            {QStringLiteral("Loose"), 30, RowKind::Password, 0},
        };
        m_host->rows.selected = selected;
        QCOMPARE(m_folders->parent_folder_id(), folder);
    }

    void selectBoxRow()
    {
        m_host->rows.rows = {
            {QStringLiteral("Twelve"), 12, RowKind::Folder, 0, true},
            {QStringLiteral("Record twelve"), 12, RowKind::Password, 1},
            {QStringLiteral("Again"), 12, RowKind::Password, 0},
        };
        m_folders->select_box_row(12, QStringLiteral("PASSWORD"));
        QCOMPARE(m_host->rows.selected, 1);
        m_folders->select_box_row(13, QStringLiteral("password"));
        QCOMPARE(m_host->rows.selected, 1);
        m_folders->select_box_row(12, QStringLiteral("folder"));
        QCOMPARE(m_host->rows.selected, 0);
    }
};

OSTRELLE_REGISTER_TEST(FolderTreeTest)
#include "tst_folder_tree.moc"
