// Moving records and folders: the drag text and its strict reading, the place that a drop point
// gives, the renumbering of the siblings, and the move in the store in one transaction.
#include "browser/drag_drop.h"
#include "browser/folders.h"
#include "browser_test_support.h"
#include "test_registry.h"

using namespace ostrelle;
using namespace ostrelle::browser;
using namespace ostrelle::test;

// Lets QTest keep the optional in a data column and fetch it again. The macro has to stand outside
// any namespace, and before the type is used in a column.
Q_DECLARE_METATYPE(std::optional<ostrelle::browser::DraggedItem>)

namespace {

// Builds a folder row for the drop list. The marks that are not passed, such as bold and selected,
// keep their defaults.
ListRow folderRow(const char *title, qint64 id, int depth, bool expanded = false)
{
    return {QString::fromLatin1(title), id, RowKind::Folder, depth, expanded};
}

ListRow recordRow(const char *title, qint64 id, int depth)
{
    return {QString::fromLatin1(title), id, RowKind::Password, depth};
}

using Numbers = QList<std::pair<qint64, qint64>>;

} // namespace

// One store serves the whole class, while each data row gets empty tables, a new host and a new
// Folders. Some cases call the free functions on plain values. The others write a small tree,
// load() it, call move_and_order() and read the tables back with SQL, so they check what was
// stored and not just what is shown.
class DragDropTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BrowserStore> m_store;
    std::unique_ptr<TestHost> m_host;
    // Goes on using *m_host after it is built. Members are destroyed in reverse order, so standing
    // last makes it go before the host.
    std::unique_ptr<Folders> m_folders;

    BrowserStore &store() { return *m_store; }

    // Titles of the rows of `table` under a parent (NULL: the top level), in position order, each
    // with its position.
    QStringList order(const char *statement, std::optional<qint64> parent = std::nullopt)
    {
        sql::Statement query = store().db().prepare(statement);
        // A statement without a placeholder gets no value. Binding NULL to "folder_id = ?" would
        // not do for the top level, since in SQL nothing equals NULL; recordsAtTop() asks with IS
        // NULL.
        if (parent)
            query.bind(1, *parent);
        QStringList rows;
        while (query.step())
            rows << QStringLiteral("%1 %2").arg(query.text(0)).arg(query.int64(1));
        // A row reads like "Mail 0": the first column as text, then the second as a number.
        return rows;
    }
    QStringList recordsIn(qint64 folder)
    {
        return order("SELECT title, position FROM Passwords WHERE folder_id = ? ORDER BY position;", folder);
    }
    QStringList recordsAtTop()
    {
        return order("SELECT title, position FROM Passwords WHERE folder_id IS NULL ORDER BY position;");
    }
    QStringList foldersIn(qint64 parent)
    {
        return order("SELECT title, position FROM Folders WHERE parent_id = ? ORDER BY position;", parent);
    }

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<BrowserStore>();
        // If this fails, Qt Test skips the cases, which could not work without an open store.
        QVERIFY(m_store->isOpen());
    }

    void init()
    {
        store().clear();
        // A new host starts with empty message and hint lists, no refreshes and folder 0, so a
        // case can compare whole lists and exact counts.
        m_host = std::make_unique<TestHost>();
        m_folders = std::make_unique<Folders>(store().connection(), *m_host);
    }

    void dragText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<DraggedItem>>("item");
        using Item = std::optional<DraggedItem>;
        // An empty Item() in the rows below means that the text is refused.
        QTest::newRow("a record") << "pw-42" << Item(DraggedItem{RowKind::Password, 42});
        QTest::newRow("a folder, any case") << "FD-7" << Item(DraggedItem{RowKind::Folder, 7});
        // The first dash ends the prefix and the second is the sign of the number.
        QTest::newRow("a negative id") << "pw--3" << Item(DraggedItem{RowKind::Password, -3});
        QTest::newRow("the largest id") << "fd-9223372036854775807"
                                        << Item(DraggedItem{RowKind::Folder, 9223372036854775807LL});
        // One more than the largest qint64, so it must be refused and not wrap round to a negative
        // id.
        QTest::newRow("too large") << "fd-9223372036854775808" << Item();
        QTest::newRow("no number") << "pw-" << Item();
        QTest::newRow("a minus alone") << "pw--" << Item();
        QTest::newRow("a plus sign") << "pw-+4" << Item();
        QTest::newRow("a space inside") << "pw-4 2" << Item();
        QTest::newRow("a space after") << "pw-42 " << Item();
        QTest::newRow("hexadecimal") << "pw-0x1F" << Item();
        // These are Arabic-Indic digits. QChar::isDigit() accepts them, so a strict reader has to
        // compare with "0" to "9".
        QTest::newRow("other digits") << QStringLiteral("pw-\u0664\u0662") << Item();
        QTest::newRow("another prefix") << "xx-1" << Item();
        QTest::newRow("empty") << "" << Item();
    }

    void dragText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<DraggedItem>, item);
        QCOMPARE(parseDragText(text), item);
        // Writing the item again must give the same text. The row with "FD" is left out because
        // the written prefix is in lower case.
        if (item && !text.startsWith(QLatin1String("FD")))
            QCOMPARE(browser::dragText(item->kind, item->id), text);
    }

    // Work (row 0) is open with its open subfolder Mail (row 1); Bank and a record follow.
    void dropPosition_data()
    {
        // The kind travels as an int, which needs no metatype of its own, and is cast back for the
        // call.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<int>("parentRow");
        QTest::addColumn<qint64>("position");
        const int record = int(RowKind::Password);
        const int folder = int(RowKind::Folder);
        // The expected position is the number of rows of the dragged kind that lie directly in the
        // parent, from the row below it down to the drop row inclusive. Here rows 1 to 5 hold one
        // such record, Work 1, so the position is 1. Mail's two records are a level deeper and do
        // not count.
        QTest::newRow("record, right after Work's first record: the child folders passed over")
            << record << 5 << 0 << qint64(1);
        QTest::newRow("record, after Mail's last row: its rows passed over") << record << 3 << 0 << qint64(0);
        QTest::newRow("record, after the last child folder") << record << 4 << 0 << qint64(0);
        QTest::newRow("record, onto Work: first") << record << 0 << 0 << qint64(0);
        QTest::newRow("record, after Work's last record") << record << 6 << 0 << qint64(2);
        QTest::newRow("folder, after the open subfolder") << folder << 3 << 0 << qint64(1);
        // Rows 1 to 5 hold Mail and Empty directly in Work, so the folder gets 2. Records do not
        // count for a folder.
        QTest::newRow("folder, among the records: after every folder") << folder << 5 << 0 << qint64(2);
        QTest::newRow("record into Mail, two levels deep, after its first record") << record << 2 << 1 << qint64(1);
        // Row -1 as the parent stands for the top level, whose rows have depth 0.
        QTest::newRow("top level, before the first row") << record << -1 << -1 << qint64(0);
        QTest::newRow("top level, after the last row") << record << 8 << -1 << qint64(1);
        QTest::newRow("top-level folder, after Work's subtree") << folder << 6 << -1 << qint64(1);
    }

    void dropPosition()
    {
        QFETCH(int, kind);
        QFETCH(int, dropRow);
        QFETCH(int, parentRow);
        QFETCH(qint64, position);
        VectorList list;
        list.rows = {
            folderRow("Work", 3, 0, true), // 0
            folderRow("Mail", 7, 1, true), // 1
            recordRow("Mail 1", 20, 2),    // 2
            recordRow("Mail 2", 21, 2),    // 3
            folderRow("Empty", 5, 1),      // 4
            recordRow("Work 1", 30, 1),    // 5
            recordRow("Work 2", 31, 1),    // 6
            folderRow("Bank", 9, 0),       // 7
            recordRow("Loose", 40, 0),     // 8
        };
        // The namespace is needed: inside the class, the test function of the same name hides the
        // free one.
        QCOMPARE(browser::dropPosition(list, RowKind(kind), dropRow, parentRow), position);
    }

    // The worked examples (the gaps included) and moves within one parent land where dropped.
    void renumberSiblings_data()
    {
        QTest::addColumn<QList<qint64>>("siblings");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("fromAnotherParent");
        QTest::addColumn<Numbers>("numbers");
        // A = 1, B = 2, M = 3, D = 4
        QTest::newRow("A B M D, M to 0") << QList<qint64>{1, 2, 3, 4} << qint64(0) << false
                                         << Numbers{{1, 1}, {2, 2}, {3, 0}, {4, 4}};
        QTest::newRow("M A B D, M to 2") << QList<qint64>{3, 1, 2, 4} << qint64(2) << false
                                         << Numbers{{3, 2}, {1, 1}, {2, 3}, {4, 4}};
        QTest::newRow("A M B D, M after B") << QList<qint64>{1, 3, 2, 4} << qint64(3) << false
                                            << Numbers{{1, 0}, {3, 3}, {2, 2}, {4, 4}};
        // No gap here: M's own place uses up 2, so D follows with 3.
        QTest::newRow("in its own place") << QList<qint64>{1, 2, 3, 4} << qint64(2) << false
                                          << Numbers{{1, 0}, {2, 1}, {3, 2}, {4, 3}};
        // An item from another parent has no old place among these siblings. It is left out of the
        // count and comes last in the result: A 0, B 1, then 2 is stepped over and D gets 3.
        QTest::newRow("from another parent, its old position first: after A and B")
            << QList<qint64>{3, 1, 2, 4} << qint64(2) << true << Numbers{{1, 0}, {2, 1}, {4, 3}, {3, 2}};
        QTest::newRow("from another parent, its old position last: after A")
            << QList<qint64>{1, 2, 4, 3} << qint64(1) << true << Numbers{{1, 0}, {2, 2}, {4, 3}, {3, 1}};
        QTest::newRow("into an empty folder") << QList<qint64>{3} << qint64(0) << true << Numbers{{3, 0}};
    }

    void renumberSiblings()
    {
        QFETCH(QList<qint64>, siblings);
        QFETCH(qint64, position);
        QFETCH(bool, fromAnotherParent);
        QFETCH(Numbers, numbers);
        // The moved id is 3 in every row, as M.
        QCOMPARE(browser::renumberSiblings(siblings, 3, position, fromAnotherParent), numbers);
    }

    // --- The move in the store ---------------------------------------------------------------------

    void moveWithinAFolder()
    {
        store().folder(9, QStringLiteral("Bank"), -1, 0);
        store().record(QStringLiteral("A"), 9, 0);
        store().record(QStringLiteral("B"), 9, 1);
        const qint64 m = store().record(QStringLiteral("M"), 9, 2);
        store().record(QStringLiteral("D"), 9, 3);
        // load() comes after the rows are written, so that Folders knows the folder it moves into.
        m_folders->load();
        m_folders->move_and_order(m, 9, 0, RowKind::Password);
        QCOMPARE(recordsIn(9), (QStringList{"M 0", "A 1", "B 2", "D 4"}));
        // The siblings now stand as M 0, A 1, B 2, D 4. M's old place uses up 0, A takes 1, and B
        // steps over the drop position to 3, which leaves D at 4.
        m_folders->move_and_order(m, 9, 2, RowKind::Password);
        QCOMPARE(recordsIn(9), (QStringList{"A 1", "M 2", "B 3", "D 4"}));
        QCOMPARE(m_host->hints, (QStringList{"password moved", "password moved"}));
        QCOMPARE(m_host->currentFolder, 9);
        QCOMPARE(m_host->refreshes, 2);
    }

    // To the top level: folder_id NULL; only the records whose folder_id is NULL or below 1 are
    // renumbered, a record in a folder that is gone keeps its position.
    void moveToTheTopLevel()
    {
        store().folder(9, QStringLiteral("Bank"), -1, 0);
        const qint64 moved = store().record(QStringLiteral("Moved"), 9, 0);
        store().record(QStringLiteral("Top A"), -1, 5);
        store().record(QStringLiteral("Top B"), -1, 6);
        const qint64 lost = store().record(QStringLiteral("Lost"), -1, 7);
        // No folder 99 exists. The record is first written at the top level and its folder is then
        // changed directly in the table.
        store().setRecordFolder(lost, 99);
        m_folders->load();
        // The host starts at folder 0, so without another value here the last check would hold
        // even if the move left the folder alone.
        m_host->currentFolder = 9;
        // Parent 0 means the top level. Top A and Top B are numbered afresh from 5 and 6 to 0 and
        // 2, with 1 kept free for the moved record.
        m_folders->move_and_order(moved, 0, 1, RowKind::Password);
        QCOMPARE(recordsAtTop(), (QStringList{"Top A 0", "Moved 1", "Top B 2"}));
        QCOMPARE(order("SELECT title, position FROM Passwords WHERE folder_id = 99;"), QStringList{"Lost 7"});
        QCOMPARE(m_host->currentFolder, 0);
    }

    // From another parent a folder lands where it was dropped, whatever its old position.
    void folderFromAnotherParent()
    {
        store().folder(3, QStringLiteral("Work"), -1, 0);
        store().folder(7, QStringLiteral("Mail"), 3, 0);
        store().folder(8, QStringLiteral("Chat"), 3, 1);
        // Bank's old position 1 equals Chat's. If it took part in the new numbering, the order of
        // the two could come out wrong.
        store().folder(9, QStringLiteral("Bank"), -1, 1);
        m_folders->load();
        m_folders->move_and_order(9, 3, 1, RowKind::Folder);
        QCOMPARE(foldersIn(3), (QStringList{"Mail 0", "Bank 1", "Chat 2"}));
        QCOMPARE(m_host->hints, QStringList{"folder moved"});
        QCOMPARE(m_host->currentFolder, 3);
    }

    void folderIntoItsOwnSubtreeIsRefused_data()
    {
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<QString>("message");
        const QString subfolder = QStringLiteral("ERROR: a folder cannot go into one of its own subfolders");
        QTest::newRow("itself") << qint64(3) << QStringLiteral("ERROR: parent-ID equals folder-ID");
        QTest::newRow("its child") << qint64(7) << subfolder;
        QTest::newRow("its grandchild") << qint64(12) << subfolder;
    }

    void folderIntoItsOwnSubtreeIsRefused()
    {
        QFETCH(qint64, parent);
        QFETCH(QString, message);
        store().folder(3, QStringLiteral("Work"), -1, 0);
        store().folder(7, QStringLiteral("Mail"), 3, 0);
        store().folder(12, QStringLiteral("Deep"), 7, 0);
        m_folders->load();
        // A folder other than the target, so that a refused move that still switched the current
        // folder would be noticed.
        m_host->currentFolder = 12;
        m_folders->move_and_order(3, parent, 0, RowKind::Folder);
        QCOMPARE(m_host->messages, QStringList{message});
        // The loaded folder gives 0 as its parent at the top level, where the table holds NULL.
        QCOMPARE(m_folders->find(3)->parent_id, 0);
        QVERIFY(m_host->hints.isEmpty());
        QCOMPARE(m_host->currentFolder, 12);
        QCOMPARE(m_host->refreshes, 0);
    }

    // A loop of parent links, A > B > C > A with T in B, shown cut at A: a move out of the loop
    // mends it; a move that would close a loop through the stored parents is refused, also where
    // the shown tree puts the new parent outside the moved folder.
    void movesAroundALoop_data()
    {
        QTest::addColumn<qint64>("moved");
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("loopLeft");
        // A's link to C is the one that closes the loop, so replacing it leaves an ordinary tree.
        QTest::newRow("the shown folder to the top") << qint64(1) << qint64(0) << false << false;
        // B leaves the loop for Out. A and C still hang below B through their links, so the chain
        // now ends at Out.
        QTest::newRow("a folder of the loop into another") << qint64(2) << qint64(5) << false << false;
        // Out is not part of the loop, so the move closes no new one and is allowed, but the old
        // loop remains. The walk up from C has to end although the parents go round.
        QTest::newRow("a folder outside into the loop") << qint64(5) << qint64(3) << false << true;
        // The stored parents of T lead to B, A and then C, so putting C into T would close a
        // second loop.
        QTest::newRow("into a folder the loop leads to") << qint64(3) << qint64(4) << true << true;
    }

    void movesAroundALoop()
    {
        QFETCH(qint64, moved);
        QFETCH(qint64, parent);
        QFETCH(bool, refused);
        QFETCH(bool, loopLeft);
        store().folder(1, QStringLiteral("A"), -1, 0);
        store().folder(2, QStringLiteral("B"), 1, 1);
        store().folder(3, QStringLiteral("C"), 2, 2);
        store().folder(4, QStringLiteral("T"), 2, 3);
        store().folder(5, QStringLiteral("Out"), -1, 4);
        // Closes the loop directly in the table, after the folders have been written as an
        // ordinary tree.
        store().setFolderParent(1, 3);
        m_folders->load();
        QCOMPARE(m_host->messages.size(), 1);
        // Shown, C and T are both children of B, so T does not appear to be inside C. A check on
        // the shown tree alone would thus let the last row's move through.
        QVERIFY(!m_folders->tree().iam_in_path(4, 3));

        m_folders->move_and_order(moved, parent, 0, RowKind::Folder);
        // One message comes from load(), which reports the loop; a refusal adds the second.
        QCOMPARE(m_host->messages.size(), refused ? 2 : 1);
        if (refused)
            QCOMPARE(m_host->messages.last(),
                     QStringLiteral("ERROR: a folder cannot go into one of its own subfolders"));
        else
            QCOMPARE(m_folders->find(moved)->parent_id, parent);
        // Loads again so that the next check rests on the stored links and not on what the move
        // left in memory.
        m_folders->load();
        // While the loop lasts, A is shown at the top although it has a parent, so the shown list
        // is longer than the list of real top-level folders. Without a loop the two have the same
        // size.
        QCOMPARE(m_folders->tree().shownAtTop().size() > m_folders->tree().topLevel().size(), loopLeft);
    }

    // An error on the way rolls every write back, the parent change and the positions, and the
    // message says that the record stayed where it was.
    void errorRollsBack()
    {
        store().folder(9, QStringLiteral("Bank"), -1, 0);
        store().folder(3, QStringLiteral("Work"), -1, 1);
        store().record(QStringLiteral("A"), 9, 0);
        store().record(QStringLiteral("B"), 9, 1);
        const qint64 moved = store().record(QStringLiteral("Moved"), 3, 0);
        m_folders->load();
        // The trigger stops the move at B, whose position changes after A's. It has to be created
        // after the records, because record() also updates the position and would fail for B.
        // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so the
        // earlier writes are undone only if the move rolls back.
        store().db().exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF position ON Passwords "
                          "WHEN NEW.title = 'B' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        m_folders->move_and_order(moved, 9, 0, RowKind::Password);
        // Dropped before the checks, since a failed one returns at once. The connection lasts for
        // the whole class and clear() deletes only rows, so the trigger would otherwise disturb
        // later cases.
        store().db().exec("DROP TRIGGER refuse;");
        QCOMPARE(m_host->messages, QStringList{"DB Error: refused by the test"});
        QCOMPARE(m_host->explanations, QStringList{"The record was not moved."});
        // A back at 0 shows that its new position was undone; the next check shows the same for
        // the change of folder.
        QCOMPARE(recordsIn(9), (QStringList{"A 0", "B 1"}));
        QCOMPARE(recordsIn(3), QStringList{"Moved 0"});
        QVERIFY(m_host->hints.isEmpty());
        QCOMPARE(m_host->refreshes, 0);
    }
};

OSTRELLE_REGISTER_TEST(DragDropTest)
#include "tst_drag_drop.moc"
