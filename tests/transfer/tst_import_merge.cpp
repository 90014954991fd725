/*
 * Checks how entries are planned against the ids a store already holds, and how they are then
 * merged into a real store. planMerge() is tested on plain values without a database: it decides
 * between adding and updating, gives ids to new folders and cuts cycles of parents. The store
 * cases run importEntries(), some after checkDatabase(), and compare counts, notes, table columns
 * or a second export with what went in. Cases that change a store build their own, so they do not
 * depend on one another.
 */
#include "transfer/export_document.h"
#include "transfer/import_merge.h"
#include "transfer_test_support.h"

#include <QLoggingCategory>
#include <QTest>

using namespace ostrelle;
using namespace ostrelle::transfer;

namespace {

// The properties are the compact text of an empty list, the form readImportEntries() gives;
// members not set here keep their defaults.
ImportRecord recordEntry(qint64 id, const QString &title = QStringLiteral("R"))
{
    ImportRecord record;
    record.id = id;
    record.title = title;
    record.properties = QStringLiteral("[]");
    return record;
}

// The parent may be the id of a stored folder or of another entry, even a later one. 0 is the top
// level, while -1 leaves a stored folder where it is.
ImportFolder folderEntry(qint64 id, qint64 parent, const QString &title = QStringLiteral("F"))
{
    ImportFolder folder;
    folder.id = id;
    folder.parent_id = parent;
    folder.title = title;
    return folder;
}

// Goes through the same strict reading as an import, so a bad entry throws here, before any plan
// is made.
ImportEntries entriesOf(const QByteArray &document)
{
    return readImportEntries(parseJson(document));
}

// Reads the first column only. NULL becomes "<null>", so it cannot be mistaken for an empty text.
// The rows keep the order of the query, so a comparison of several rows needs an ORDER BY.
QStringList column(sql::Connection &db, const char *sql)
{
    QStringList values;
    auto query = db.prepare(sql);
    while (query.step())
        values.append(query.isNull(0) ? QStringLiteral("<null>") : query.text(0));
    return values;
}

// The document without the members an import may change: record ids and positions (added
// records get new ids and no position) and folders' updated_at (an empty one becomes the time
// of the import).
Json comparable(Json document)
{
    // The loop changes the copy passed in. The folder_id of each record and the ids of the folders
    // stay, so a record that ended up in another folder still shows. Entries are matched by their
    // place, so both documents must list them in the same order.
    for (Json &record : document["passwords"]) {
        record.erase("id");
        record.erase("position");
    }
    for (Json &folder : document["folders"])
        folder.erase("updated_at");
    return document;
}

// The order is created, updated, failed, first for records and then for folders: {0, 3, 0, 0, 3,
// 0} means three records and three folders updated.
QList<qint64> counts(const ImportCounts &c)
{
    return {c.recordsCreated, c.recordsUpdated, c.recordsFailed, c.foldersCreated, c.foldersUpdated, c.foldersFailed};
}

// Used when a folder names itself as parent; cycleNote is for a way back that leads through other
// folders. The place is filled with the folder's title.
const QString selfParentNote = QStringLiteral(
    "Info: Parent-ID of folder \"%1\" equals its own parent-id so parent-id is set to null. Please check hierarchy.");
const QString cycleNote = QStringLiteral(
    "Info: Parent-ID of folder \"%1\" leads back to the folder itself so parent-id is set to null. Please check "
    "hierarchy.");

} // namespace

// The import's plan, its check against the database and its merge.
class ImportMergeTest : public QObject {
    Q_OBJECT

private slots:
    // Against the ids before the import: an id below 1, or one the store lacks, is added.
    void recordsAreDecidedByTheIdsBefore()
    {
        ImportEntries entries;
        for (const qint64 id : {1, 0, -3, 7, 5})
            entries.passwords.push_back(recordEntry(id));
        // The second argument is what the store holds: the record ids, then the folders as pairs
        // of id and parent. Ids 1 and 5 are found, which makes two updates. 0 and -3 are below 1
        // and the store lacks 7, which makes three additions.
        const MergePlan plan = planMerge(entries, {{1, 2, 5}, {}});
        QCOMPARE(plan.recordExists, (std::vector<bool>{true, false, false, false, true}));
        QCOMPARE(plan.willUpdate, 2);
        QCOMPARE(plan.willCreate, 3);
    }

    void addedFoldersWithoutIdFollowTheLargestId()
    {
        ImportEntries entries;
        for (const qint64 id : {0, 9, -1, 3})
            entries.folders.push_back(folderEntry(id, 0));
        const MergePlan plan = planMerge(entries, {{}, {{2, 0}, {3, 0}, {4, 3}}});
        QList<qint64> ids;
        QList<bool> exists;
        for (const FolderStep &step : plan.folders) {
            ids.append(step.id);
            exists.append(step.exists);
        }
        // The largest id is sought among the stored folders (4) and the entries (9), so the two
        // entries without id get 10 and 11 in their order. Counting on from the stored folders
        // alone could reach an id that another entry brings.
        QCOMPARE(ids, (QList<qint64>{10, 9, 11, 3}));
        QCOMPARE(exists, (QList<bool>{false, false, false, true}));
    }

    // The first entry found in a cycle of the parents after the merge goes to the top level.
    void parentCycles_data()
    {
        // The lists run in parallel: entry i has ids[i], parents[i] and the title F(i + 1), and
        // plannedParents gives the result in the same order.
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("parents");
        QTest::addColumn<QList<qint64>>("plannedParents");
        QTest::addColumn<QStringList>("notes");
        const QString folder1 = QStringLiteral("F1");
        QTest::newRow("own parent") << QList<qint64>{10} << QList<qint64>{10} << QList<qint64>{0}
                                    << QStringList{selfParentNote.arg(QStringLiteral("F1"))};
        // Folder 11 is in 12 and 12 in 11. Moving the first entry to the top breaks the ring, so
        // 12 keeps its parent and only one note is made.
        QTest::newRow("two entries") << QList<qint64>{11, 12} << QList<qint64>{12, 11} << QList<qint64>{0, 11}
                                     << QStringList{cycleNote.arg(QStringLiteral("F1"))};
        // The way up is 11, 13, 12 and back to 11. One cut is enough here too, which leaves 13 in
        // 12 and 12 in 11.
        QTest::newRow("three entries") << QList<qint64>{11, 12, 13} << QList<qint64>{13, 11, 12}
                                       << QList<qint64>{0, 11, 12} << QStringList{cycleNote.arg(QStringLiteral("F1"))};
        // Stored: 4 in 3, 3 at the top.
        QTest::newRow("through a stored folder") << QList<qint64>{3} << QList<qint64>{4} << QList<qint64>{0}
                                                 << QStringList{cycleNote.arg(QStringLiteral("F1"))};
        // The parent -1 leaves folder 4 in its stored parent 3, while the other entry moves 3 into
        // 4. The cycle appears only when the stored parent is counted, and entry 4, being first,
        // goes to the top.
        QTest::newRow("a stored folder keeping its parent") << QList<qint64>{4, 3} << QList<qint64>{-1, 4}
                                                            << QList<qint64>{0, 4}
                                                            << QStringList{cycleNote.arg(QStringLiteral("F1"))};
        // The way up from 30 is 4, 3 and then the top, so each parent stays and no note is made.
        QTest::newRow("a chain and a tree") << QList<qint64>{3, 4, 30} << QList<qint64>{0, 3, 4}
                                            << QList<qint64>{0, 3, 4} << QStringList();
        // The walk from the first entry reaches the cycle of the second and third: the second
        // leaves it, the first stays below it.
        QTest::newRow("a tail into a cycle") << QList<qint64>{30, 12, 11} << QList<qint64>{12, 11, 12}
                                             << QList<qint64>{12, 0, 12}
                                             << QStringList{cycleNote.arg(QStringLiteral("F2"))};
        // Stored: 20 and 21 parents of each other; an entry below them is in no cycle itself.
        QTest::newRow("below a stored cycle") << QList<qint64>{30} << QList<qint64>{20} << QList<qint64>{20}
                                              << QStringList();
    }

    void parentCycles()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, parents);
        QFETCH(QList<qint64>, plannedParents);
        QFETCH(QStringList, notes);
        ImportEntries entries;
        for (qsizetype i = 0; i < ids.size(); ++i)
            entries.folders.push_back(folderEntry(ids[i], parents[i], QStringLiteral("F%1").arg(i + 1)));
        // Stored are 3 at the top, 4 in 3, and 20 and 21 in each other. The walk up from an entry
        // must end even in that last pair, where there is no entry to cut.
        const MergePlan plan = planMerge(entries, {{}, {{3, 0}, {4, 3}, {20, 21}, {21, 20}}});
        QList<qint64> planned;
        for (const FolderStep &step : plan.folders)
            planned.append(step.parent_id);
        QCOMPARE(planned, plannedParents);
        QCOMPARE(plan.notes, notes);
    }

    // Exported and imported into the same store: everything updated, nothing else changed.
    void exportThenImportIntoTheSameStore()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        const QByteArray exported = buildExportDocument(*basic.store);
        const ImportEntries entries = entriesOf(exported);
        const DatabaseCheck check = checkDatabase(*basic.store, entries);
        // Three records are stored and all three entries name one of them, so nothing would be
        // created.
        QCOMPARE((QList<qint64>{check.passwordsCount, check.willUpdate, check.willCreate}), (QList<qint64>{3, 3, 0}));
        // Both columns are read before the import: an update has to keep created_at but replace
        // the salt.
        const QStringList createdAt = column(basic.db(), "SELECT created_at FROM Passwords ORDER BY ID;");
        const QStringList salts = column(basic.db(), "SELECT salt FROM Passwords ORDER BY ID;");

        const ImportResult result = importEntries(*basic.store, entries);
        QCOMPARE(counts(result.counts), (QList<qint64>{0, 3, 0, 0, 3, 0}));
        QVERIFY(result.notes.isEmpty());
        const Json before = parseJson(exported);
        const Json after = parseJson(buildExportDocument(*basic.store));
        // An update keeps id and position, so the records are compared whole. Only the folders
        // need comparable(), because their updated_at may change.
        QVERIFY(after["passwords"] == before["passwords"]);
        QVERIFY(comparable(after) == comparable(before));
        QCOMPARE(column(basic.db(), "SELECT created_at FROM Passwords ORDER BY ID;"), createdAt);
        // Every record is encrypted afresh.
        const QStringList newSalts = column(basic.db(), "SELECT salt FROM Passwords ORDER BY ID;");
        for (qsizetype i = 0; i < salts.size(); ++i)
            QVERIFY(newSalts[i] != salts[i]);
        QCOMPARE(recordsResultLine(result.counts),
                 QStringLiteral("0 records created, 3 records updated, 0 records failed"));
        QCOMPARE(foldersResultLine(result.counts),
                 QStringLiteral("0 folders created, 3 folders updated, 0 folders failed"));
    }

    // Into an empty store: all added, the folders under their own ids, the records in them.
    void importIntoAnEmptyStore()
    {
        test::BuiltStore empty;
        QVERIFY(empty.isBuilt());
        const auto store = empty.unlock();
        const ImportEntries entries = entriesOf(test::exportFixtureDocument());
        const DatabaseCheck check = checkDatabase(*store, entries);
        // The store holds no record, so the same three entries that were updates before are now
        // all additions.
        QCOMPARE((QList<qint64>{check.passwordsCount, check.willUpdate, check.willCreate}), (QList<qint64>{0, 0, 3}));

        const ImportResult result = importEntries(*store, entries);
        QCOMPARE(counts(result.counts), (QList<qint64>{3, 0, 0, 3, 0, 0}));
        const Json after = parseJson(buildExportDocument(*store));
        QVERIFY(comparable(after) == comparable(parseJson(test::exportFixtureDocument())));
        // The folders keep their ids from the document, because the records point to them through
        // folder_id. New ids would leave the records in the wrong folders.
        QCOMPARE(column(*store->database_connection, "SELECT ID FROM Folders ORDER BY ID;"),
                 (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(column(*store->database_connection, "SELECT position FROM Passwords ORDER BY ID;"),
                 (QStringList(3, QStringLiteral("<null>"))));
    }

    // Added records take new ids; a later entry naming such an id adds another record instead
    // of overwriting the one just added.
    void entriesAddedKeepApart()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        ImportEntries entries;
        // The store's last record is 5, so A and B are added as 6 and 7. C names id 6, which was
        // free before the import, so it counts as an addition and becomes 8 instead of replacing
        // A.
        entries.passwords = {recordEntry(0, QStringLiteral("A")), recordEntry(-4, QStringLiteral("B")),
                             recordEntry(6, QStringLiteral("C"))};
        // The largest stored folder id is 4, so this one becomes 5, inside the stored folder 3.
        entries.folders = {folderEntry(0, 3, QStringLiteral("New"))};
        const ImportResult result = importEntries(*basic.store, entries);
        QCOMPARE(counts(result.counts), (QList<qint64>{3, 0, 0, 1, 0, 0}));
        QCOMPARE(column(basic.db(), "SELECT ID || ' ' || title FROM Passwords WHERE ID > 5 ORDER BY ID;"),
                 (QStringList{QStringLiteral("6 A"), QStringLiteral("7 B"), QStringLiteral("8 C")}));
        QCOMPARE(column(basic.db(), "SELECT ID || ' ' || title || ' ' || parent_id FROM Folders WHERE ID > 4;"),
                 (QStringList{QStringLiteral("5 New 3")}));
    }

    void parentCyclesGoToTheTopLevel()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        test::StoreMessages storeMessages;
        ImportEntries entries;
        // Folder 10 names itself, 11 and 12 name each other, and 3 moves into 4, which is stored
        // inside 3. That gives three cuts, with three folders added and one updated.
        entries.folders = {folderEntry(10, 10, QStringLiteral("Self")), folderEntry(11, 12, QStringLiteral("Eleven")),
                           folderEntry(12, 11, QStringLiteral("Twelve")), folderEntry(3, 4, QStringLiteral("Work"))};
        const ImportResult result = importEntries(*basic.store, entries);
        QCOMPARE(counts(result.counts), (QList<qint64>{0, 0, 0, 3, 1, 0}));
        QCOMPARE(result.notes, (QStringList{selfParentNote.arg(QStringLiteral("Self")),
                                            cycleNote.arg(QStringLiteral("Eleven")),
                                            cycleNote.arg(QStringLiteral("Work"))}));
        // The top level is stored in two ways: the added folders 10 and 11 hold NULL, the updated
        // folder 3 holds 0. ifnull() is needed because joining a text with NULL would make the
        // whole value NULL.
        QCOMPARE(column(basic.db(), "SELECT ID || ':' || ifnull(parent_id, 'null') FROM Folders ORDER BY ID;"),
                 (QStringList{QStringLiteral("2:null"), QStringLiteral("3:0"), QStringLiteral("4:3"),
                              QStringLiteral("10:null"), QStringLiteral("11:null"), QStringLiteral("12:11")}));
        // The cycles are told in the notes of the result only, not through a message of the store.
        QVERIFY(storeMessages.texts.isEmpty());
    }

    // A refusal anywhere in the merge leaves every table as it was.
    void databaseErrorRollsBack_data()
    {
        // The triggers stand in for a database error at a chosen statement. Where a WHEN clause
        // limits the refusal to one row, other rows can be written first and then have to be
        // undone.
        QTest::addColumn<QByteArray>("trigger");
        QTest::newRow("a record update")
            << QByteArray("CREATE TRIGGER refuse BEFORE UPDATE ON Passwords WHEN NEW.ID = 5 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QTest::newRow("a record insert") << QByteArray(
            "CREATE TRIGGER refuse BEFORE INSERT ON Passwords BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QTest::newRow("a folder update")
            << QByteArray("CREATE TRIGGER refuse BEFORE UPDATE ON Folders WHEN NEW.ID = 4 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QTest::newRow("the last folder insert") << QByteArray(
            "CREATE TRIGGER refuse BEFORE INSERT ON Folders WHEN NEW.title = 'Last' BEGIN SELECT RAISE(ABORT, "
            "'refused'); END;");
    }

    void databaseErrorRollsBack()
    {
        QFETCH(QByteArray, trigger);
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        // The store's own export yields only updates. The entries appended below bring inserts as
        // well, so each of the four triggers meets a statement it refuses.
        ImportEntries entries = entriesOf(buildExportDocument(*basic.store));
        entries.passwords.push_back(recordEntry(0, QStringLiteral("Added")));
        entries.folders.push_back(folderEntry(20, 0, QStringLiteral("Added")));
        entries.folders.push_back(folderEntry(21, 0, QStringLiteral("Last")));
        basic.db().exec(trigger.constData());
        const QStringList before = test::tableContents(basic.db());

        const QString message = test::errorMessageOf<ImportError>([&] { importEntries(*basic.store, entries); });
        QVERIFY2(message.startsWith(QStringLiteral("The import could not be completed, so nothing was changed: ")),
                 qPrintable(message));
        QCOMPARE(test::tableContents(basic.db()), before);

        // The transaction is over: the same import goes through once the refusal is gone.
        basic.db().exec("DROP TRIGGER refuse;");
        // One record and the folders 20 and 21 are created, and the three records and three
        // folders of the export are updated. Leftovers of the refused import would show as other
        // counts.
        QCOMPARE(counts(importEntries(*basic.store, entries).counts), (QList<qint64>{1, 3, 0, 2, 3, 0}));
    }

    // Titles reach the log only when their category is switched on.
    void titlesStayOutOfTheLog()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        ImportEntries entries = entriesOf(test::exportFixtureDocument());
        entries.folders.push_back(folderEntry(9, 0, QStringLiteral("Archive")));
        {
            // The block ends this log before the next one starts, so each collects the lines of
            // one import.
            test::DebugLog log;
            importEntries(*basic.store, entries);
            QCOMPARE(log.lines(), QStringList{QStringLiteral("ALL ITEMS IMPORTED")});
        }
        entries.folders.pop_back();
        QLoggingCategory::setFilterRules(QStringLiteral("ostrelle.import.titles.debug=true"));
        test::DebugLog log;
        importEntries(*basic.store, entries);
        // Filter rules hold for the whole process. They are reset before the checks, because a
        // failing QVERIFY leaves the function at once and would keep titles switched on for the
        // tests that follow.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(log.lines().contains(QStringLiteral("password for import: \"Bank\"")));
        QVERIFY(log.lines().contains(QStringLiteral("password imported: \"Build server\"")));
        // Two lines for each of the three records and the closing line make seven; the folders add
        // none.
        QCOMPARE(log.lines().size(), 3 * 2 + 1);
    }
};

OSTRELLE_REGISTER_TEST(ImportMergeTest)
#include "tst_import_merge.moc"
