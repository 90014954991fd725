#include "browser/folder_tree.h"
#include "browser/folder_view.h"
#include "browser/title_search.h"
#include "browser_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::browser;

class FolderViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BrowserStore> m_store;
    test::BrowserStore &store() { return *m_store; }

    // The rows as the window builds them, from the records that the view shows; every record
    // read gives the same rows.
    QList<ListRow> view(qint64 currentFolder, qint64 currentRecord)
    {
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        const QList<ListRow> rows =
            folderViewRows(tree, readFolderViewRecords(store().db(), tree, currentFolder), currentFolder, currentRecord);
        const QList<ListRow> fromEveryRecord =
            folderViewRows(tree, readRecordRows(store().db()), currentFolder, currentRecord);
        if (rows != fromEveryRecord)
            qWarning() << "rows differ from those of every record:" << test::describeRows(rows)
                       << test::describeRows(fromEveryRecord);
        return rows == fromEveryRecord ? rows : QList<ListRow>{};
    }

    QStringList shownTitles(qint64 currentFolder)
    {
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        QStringList titles;
        for (const RecordRow &record : readFolderViewRecords(store().db(), tree, currentFolder))
            titles.append(record.title);
        return titles;
    }

    // Top (1) > Mid (2) > Leaf (3), with Side (4) in Top after Mid, and Aside (5) at the top;
    // records in each, and two at the top level. Returns the id of the record in Leaf.
    qint64 threeLevels()
    {
        store().folder(5, QStringLiteral("Aside"), -1, 1);
        store().folder(1, QStringLiteral("Top"), -1, 0);
        store().folder(4, QStringLiteral("Side"), 1, 1);
        store().folder(2, QStringLiteral("Mid"), 1, 0);
        store().folder(3, QStringLiteral("Leaf"), 2, 0);
        store().folder(6, QStringLiteral("Below Leaf"), 3, 0);
        store().record(QStringLiteral("loose b"), -1, 9);
        store().record(QStringLiteral("top 2"), 1, 2);
        store().record(QStringLiteral("top 1"), 1, 1);
        store().record(QStringLiteral("mid 1"), 2, 0);
        const qint64 leaf = store().record(QStringLiteral("leaf 1"), 3, 0);
        store().record(QStringLiteral("side 1"), 4, 0);
        store().record(QStringLiteral("aside 1"), 5, 0);
        store().record(QStringLiteral("loose a"), -1, 8);
        return leaf;
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<test::BrowserStore>();
        QVERIFY(m_store->isOpen());
    }

    void cleanupTestCase() { m_store.reset(); }

    void init() { store().clear(); }

    void emptyStore() { QVERIFY(view(3, 7).isEmpty()); }

    // Exactly the path of the current folder is open and bold, each open folder showing its
    // child folders and then its records; the current record is bold and selected.
    void currentFolderThreeLevelsDeep()
    {
        const qint64 leafRecord = threeLevels();
        const QStringList expected{
            "Top|folder|0|+|b",
            "Mid|folder|1|+|b",
            "Leaf|folder|2|+|b",
            "Below Leaf|folder|3",
            "leaf 1|password|3|b|s",
            "mid 1|password|2",
            "Side|folder|1",
            "top 1|password|1",
            "top 2|password|1",
            "Aside|folder|0",
            "loose a|password|0",
            "loose b|password|0",
        };
        QCOMPARE(test::describeRows(view(3, leafRecord)), expected);
    }

    void noCurrentFolder_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-1") << qint64(-1);
        QTest::newRow("not stored") << qint64(40);
    }

    void noCurrentFolder()
    {
        QFETCH(qint64, current);
        threeLevels();
        const QStringList expected{
            "Top|folder|0", "Aside|folder|0", "loose a|password|0", "loose b|password|0",
        };
        QCOMPARE(test::describeRows(view(current, 0)), expected);
    }

    // Records whose folder_id is NULL, 0, negative or a folder that no longer exists are listed
    // at the top level after the folders, in position order. Folders whose parent is 0 or
    // negative are top-level folders; one under a missing parent is listed after them, and opens
    // to its child folders and records.
    void topLevelRules()
    {
        store().folder(1, QStringLiteral("Null parent"), -1, 0);
        store().folder(2, QStringLiteral("Zero parent"), -1, 1);
        store().folder(3, QStringLiteral("Negative parent"), -1, 2);
        store().folder(4, QStringLiteral("Lost parent"), -1, 3);
        store().setFolderParent(2, 0);
        store().setFolderParent(3, -7);
        store().setFolderParent(4, 99);
        store().folder(5, QStringLiteral("Below lost"), 4, 0);
        const qint64 zero = store().record(QStringLiteral("zero"), -1, 3);
        const qint64 negative = store().record(QStringLiteral("negative"), -1, 1);
        const qint64 missing = store().record(QStringLiteral("missing"), -1, 0);
        store().record(QStringLiteral("null"), -1, 2);
        store().record(QStringLiteral("in lost folder"), 4, 4);
        store().setRecordFolder(zero, 0);
        store().setRecordFolder(negative, -3);
        store().setRecordFolder(missing, 55);

        const QStringList expected{
            "Null parent|folder|0",  "Zero parent|folder|0", "Negative parent|folder|0",
            "Lost parent|folder|0",  "missing|password|0",   "negative|password|0",
            "null|password|0",       "zero|password|0",
        };
        QCOMPARE(test::describeRows(view(0, 0)), expected);
        // The negative parent's folder opens like any top-level folder, and so does the folder
        // under a missing parent.
        QCOMPARE(test::describeRows(view(3, 0)).at(2), QStringLiteral("Negative parent|folder|0|+|b"));
        QCOMPARE(test::describeRows(view(4, 0)).mid(3, 3),
                 (QStringList{"Lost parent|folder|0|+|b", "Below lost|folder|1", "in lost folder|password|1"}));
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        QCOMPARE(test::describeRows(expansionRows(tree, 4, readFolderChildren(store().db(), 4), 1)),
                 (QStringList{"Below lost|folder|1", "in lost folder|password|1"}));
    }

    // Only the records of the top level and of the open path are read, in position order with
    // equal positions (a new record has none) in the order of their ids; what the store holds
    // in unusual forms reads as a full read would give it.
    void recordsReadForTheView_data()
    {
        QTest::addColumn<QString>("unusual");
        QTest::addColumn<QStringList>("titles");
        const QStringList usual{"no position b", "no position a", "mid 1", "leaf 1", "top 1", "top 2", "loose a", "loose b"};
        const QStringList withSide{"no position b", "no position a", "mid 1", "leaf 1", "side 1",
                                   "top 1",         "top 2",         "loose a", "loose b"};
        QTest::newRow("as the store writes them") << QString() << usual;
        QTest::newRow("a folder id as text")
            << "UPDATE Passwords SET folder_id = 'x' WHERE title = 'side 1';"
            << withSide;
        QTest::newRow("a folder id as a fraction")
            << "UPDATE Passwords SET folder_id = 4.5 WHERE title = 'side 1';" << usual;
        // It reads as 2, a folder on the path.
        QTest::newRow("a fraction of an open folder")
            << "UPDATE Passwords SET folder_id = 2.5 WHERE title = 'side 1';" << withSide;
        QTest::newRow("a fraction above the last folder")
            << "UPDATE Passwords SET folder_id = 6.5 WHERE title = 'side 1';" << usual;
        QTest::newRow("a fraction below the first folder")
            << "UPDATE Passwords SET folder_id = 0.5 WHERE title = 'side 1';" << withSide;
        QTest::newRow("a folder id as bytes")
            << "UPDATE Passwords SET folder_id = x'04' WHERE title = 'side 1';" << withSide;
        QTest::newRow("a folder that no longer exists")
            << "UPDATE Passwords SET folder_id = 77 WHERE title = 'side 1';"
            << withSide;
        QTest::newRow("a lost folder id below every other")
            << "UPDATE Passwords SET folder_id = -3 WHERE title = 'side 1';" << withSide;
        QTest::newRow("a lost folder id between two known ones") << "DELETE FROM Folders WHERE ID = 4;" << withSide;
        QTest::newRow("no folder id") << "UPDATE Passwords SET folder_id = NULL WHERE title = 'side 1';" << withSide;
        // A blob reads as the number its bytes spell, "4" here.
        QTest::newRow("a folder id as a blob")
            << "UPDATE Passwords SET folder_id = x'34' WHERE title = 'side 1';" << usual;
        QTest::newRow("a folder id as a blob of no number")
            << "UPDATE Passwords SET folder_id = x'ff00' WHERE title = 'side 1';" << withSide;
        // At the top level then every record lies in a folder that is not open.
        QTest::newRow("every record in a folder")
            << "DELETE FROM Passwords WHERE folder_id NOT IN (SELECT ID FROM Folders) OR folder_id IS NULL;"
            << QStringList{"mid 1", "leaf 1", "top 1", "top 2"};
    }

    void recordsReadForTheView()
    {
        QFETCH(QString, unusual);
        QFETCH(QStringList, titles);
        const qint64 leaf = threeLevels();
        const qint64 b = store().record(QStringLiteral("no position b"), -1, 0);
        const qint64 a = store().record(QStringLiteral("no position a"), -1, 0);
        QVERIFY(b < a);
        store().db().exec("UPDATE Passwords SET position = NULL WHERE title LIKE 'no position%';");
        if (!unusual.isEmpty())
            store().db().exec(unusual.toUtf8().constData());
        QCOMPARE(shownTitles(3), titles);
        QVERIFY(!view(3, leaf).isEmpty());
        QVERIFY(!view(0, 0).isEmpty());
    }

    // Many records in folders that no longer exist, each its own: more than one statement takes.
    void manyLostFolders()
    {
        store().folder(1, QStringLiteral("Top"), -1, 0);
        store().record(QStringLiteral("kept"), 1, 0);
        store().db().exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                          "INSERT INTO Passwords (title, folder_id, position) SELECT 'lost ' || i, 100 + i, i + 1 FROM n;");
        QCOMPARE(shownTitles(0).size(), 1000);
        QCOMPARE(view(1, 0).size(), 1002);
    }

    // A loop of parent links is listed after the top-level folders, cut at its folder that comes
    // first by position, with the rest of the loop beneath it; no folder is listed beneath
    // itself, however the path runs through the loop.
    void loopsAreListedAtTheTop_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no current folder") << qint64(0)
                                           << QStringList{"Top|folder|0", "Self|folder|0", "A|folder|0"};
        QTest::newRow("the folder that is its own parent")
            << qint64(2) << QStringList{"Top|folder|0", "Self|folder|0|+|b", "in self|password|1", "A|folder|0"};
        QTest::newRow("where the loop is cut")
            << qint64(3)
            << QStringList{"Top|folder|0", "Self|folder|0", "A|folder|0|+|b", "B|folder|1", "in A|password|1"};
        QTest::newRow("the other side of the loop")
            << qint64(4)
            << QStringList{"Top|folder|0",    "Self|folder|0",     "A|folder|0|+|b",
                           "B|folder|1|+|b",  "in B|password|2",   "in A|password|1"};
    }

    void loopsAreListedAtTheTop()
    {
        QFETCH(qint64, current);
        QFETCH(QStringList, rows);
        store().folder(1, QStringLiteral("Top"), -1, 0);
        store().folder(2, QStringLiteral("Self"), -1, 1);
        store().folder(3, QStringLiteral("A"), -1, 2);
        store().folder(4, QStringLiteral("B"), -1, 3);
        store().setFolderParent(2, 2);
        store().setFolderParent(3, 4);
        store().setFolderParent(4, 3);
        store().record(QStringLiteral("in self"), 2, 0);
        store().record(QStringLiteral("in A"), 3, 0);
        store().record(QStringLiteral("in B"), 4, 0);
        QCOMPARE(test::describeRows(view(current, 0)), rows);

        // An expansion by hand leaves out what the view shows at the top.
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        QCOMPARE(test::describeRows(expansionRows(tree, 2, readFolderChildren(store().db(), 2), 1)),
                 QStringList{"in self|password|1"});
        QCOMPARE(test::describeRows(expansionRows(tree, 4, readFolderChildren(store().db(), 4), 2)),
                 QStringList{"in B|password|2"});
        QCOMPARE(test::describeRows(expansionRows(tree, 3, readFolderChildren(store().db(), 3), 1)),
                 (QStringList{"B|folder|1", "in A|password|1"}));
    }

    // A chain thousands of folders deep: the path of its deepest folder is the whole chain, and
    // with it current every folder of the chain is open, each one level deeper.
    // A chain far deeper than any stack of one call per level: the tree, the open path and the
    // search's result tree are all built without one.
    void deepChain_data()
    {
        QTest::addColumn<qint64>("depth");
        QTest::newRow("3,000") << qint64(3000);
        QTest::newRow("300,000") << qint64(300000);
    }

    void deepChain()
    {
        QFETCH(const qint64, depth);
        QList<FolderRow> rows;
        for (qint64 id = 1; id <= depth; ++id)
            rows.append({id, id - 1, id, QStringLiteral("Level %1").arg(id), QString()});
        const FolderTree tree = FolderTree::build(rows);
        const QList<qint64> path = tree.path(depth);
        QCOMPARE(path.size(), depth);
        QCOMPARE(path.first(), 1);
        QCOMPARE(path.last(), depth);
        QVERIFY(tree.iam_in_path(depth, 1));
        QVERIFY(!tree.iam_in_path(1, depth));
        const QList<ListRow> view = folderViewRows(tree, {}, depth, 0);
        QCOMPARE(view.size(), depth);
        for (qsizetype i = 0; i < view.size(); ++i) {
            QCOMPARE(view[i].id, i + 1);
            QCOMPARE(view[i].depth, i);
            QVERIFY(view[i].expanded && view[i].bold);
        }
        const RecordRow hit{depth + 1, QStringLiteral("Deepest"), depth, 0};
        const SearchListing listing = searchRows(tree, buildSearchResult(tree, {hit}), QStringLiteral("Deep"));
        QCOMPARE(listing.rows.size(), depth + 1);
        QCOMPARE(listing.rows[depth - 1].id, depth);
        QCOMPARE(listing.rows[depth - 1].depth, depth - 1);
        QCOMPARE(listing.rows.last().id, hit.id);
        QCOMPARE(listing.rows.last().depth, depth);
    }

    // A folder table without its key may repeat an id: the first row in position order stands
    // for the folder, so that each folder is listed once and a chain of repeated folders costs
    // no more than the chain.
    void repeatedIds()
    {
        constexpr qint64 depth = 40;
        QList<FolderRow> rows;
        for (qint64 id = 1; id <= depth; ++id) {
            rows.append({id, id - 1, 2 * id, QStringLiteral("Level %1").arg(id), QString()});
            rows.append({id, id - 1, 2 * id + 1, QStringLiteral("Again %1").arg(id), QString()});
        }
        const FolderTree tree = FolderTree::build(rows);
        QCOMPARE(tree.ids().size(), depth);
        QCOMPARE(tree.shownAtTop(), QList<qint64>{1});
        QCOMPARE(tree.titlePath(2), QStringLiteral("Level 1/Level 2/"));
        QVERIFY(tree.iam_in_path(depth, 1));
        const QList<ListRow> view = folderViewRows(tree, {}, depth, 0);
        QCOMPARE(view.size(), depth);
        QCOMPARE(view.last().depth, depth - 1);
    }

    // A record whose id equals a folder on the path is neither open nor bold; with no current
    // record nothing is selected.
    void recordWithAFolderId()
    {
        const qint64 id = store().record(QStringLiteral("record"), -1, 0);
        store().folder(id + 10, QStringLiteral("Top"), -1, 0);
        store().folder(id, QStringLiteral("Same id"), id + 10, 0);
        const QStringList expected{
            "Top|folder|0|+|b",
            "Same id|folder|1|+|b",
            "record|password|0",
        };
        QCOMPARE(test::describeRows(view(id, 0)), expected);
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        QVERIFY(rowIsBold(tree, RowKind::Folder, id, id, 0));
        QVERIFY(!rowIsBold(tree, RowKind::Password, id, id, 0));
        QVERIFY(rowIsBold(tree, RowKind::Password, id, id, id));
    }

    // Expanding reads the folder's child folders (collapsed) and then its records afresh;
    // an empty folder adds nothing.
    void expansion()
    {
        threeLevels();
        const QStringList expected{
            "Mid|folder|1", "Side|folder|1", "top 1|password|1", "top 2|password|1",
        };
        const FolderTree tree = FolderTree::build(FolderTree::readRows(store().db()));
        QCOMPARE(test::describeRows(expansionRows(tree, 1, readFolderChildren(store().db(), 1), 1)), expected);
        QVERIFY(expansionRows(tree, 6, readFolderChildren(store().db(), 6), 4).isEmpty());
    }

    // Collapsing makes the collapsed row's parent row current; a top-level row has none.
    void parentRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("parent");
        QTest::newRow("top-level folder") << 0 << -1;
        QTest::newRow("first child") << 1 << 0;
        QTest::newRow("two levels down") << 3 << 2;
        QTest::newRow("a record after a subfolder") << 5 << 1;
        QTest::newRow("a folder after a deeper subtree") << 6 << 0;
        QTest::newRow("top-level record") << 10 << -1;
    }

    void parentRow()
    {
        QFETCH(int, row);
        QFETCH(int, parent);
        const qint64 leafRecord = threeLevels();
        test::VectorList list;
        list.rows = view(3, leafRecord);
        QCOMPARE(parentRowIndex(list, row), parent);
    }
};

OSTRELLE_REGISTER_TEST(FolderViewTest)
#include "tst_folder_view.moc"
