/*
 * Tests how folders are created, updated and found through Credential, by reading the raw rows
 * back over the store's own connection. The store is built once, but init() unlocks it anew and
 * reduces the table to one known folder before each test row. The operations are closures in a
 * data table, so one test body checks the return value, the stored row, the row count and the
 * messages shown for all of them.
 */
#include "store/credential.h"
#include "store/sqlite.h"
#include "store_builder.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace ostrelle;
using ostrelle::test::kNowColumn;
using ostrelle::test::kNullColumn;
using ostrelle::test::StoreMessages;

namespace {

using FolderOperation = std::function<qint64(Credential &)>;

const QDateTime syncedTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
// Given in another zone: stored as UTC.
const QDateTime updatedTime(QDate(2023, 1, 2), QTime(13, 4, 5), QTimeZone(3600));
const QString syncedText = QStringLiteral("2024-05-06 07:08:09");
// 13:04:05 at an offset of 3600 seconds is 12:04:05 in UTC.
const QString updatedText = QStringLiteral("2023-01-02 12:04:05");

// The column order here is the order of the expected lists in rowOperations_data(). The two times
// bound what counts as "now", so that a column set from the clock can be compared with kNowColumn.
// An id without a row gives an empty list.
QStringList folderRow(sql::Connection &db, qint64 id, const QDateTime &from, const QDateTime &to)
{
    return test::rowTexts(
        db, "SELECT title, description, parent_id, position, synced_at, updated_at FROM Folders WHERE ID = ?;", id,
        from, to);
}

// A query without a row gives -1, which no expected count can equal.
qint64 folderCount(sql::Connection &db)
{
    auto query = db.prepare("SELECT count(*) FROM Folders;");
    return query.step() ? query.int64(0) : -1;
}

} // namespace

// QTest keeps its table values by meta type, so the closure type has to be declared as one, and
// outside any namespace.
Q_DECLARE_METATYPE(FolderOperation)

class CredentialFoldersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BuiltStore> m_built;
    std::unique_ptr<Credential> m_store;

private slots:
    void initTestCase()
    {
        m_built = std::make_unique<test::BuiltStore>();
        QVERIFY(m_built->isBuilt());
    }

    void cleanupTestCase()
    {
        // The open Credential goes before the built store that it was unlocked from.
        m_store.reset();
        m_built.reset();
    }

    // Every case starts from one folder 1 with every column set.
    void init()
    {
        // The new Credential is opened before the assignment destroys the one of the case before,
        // so two connections exist for a moment.
        m_store = m_built->unlock();
        QVERIFY(m_store->authenticated);
        sql::Connection &db = *m_store->database_connection;
        db.exec("DELETE FROM Folders;");
        // There is no folder 3: parent ids are not checked against existing rows, so the cases can
        // use any number.
        db.exec("INSERT INTO Folders (ID, title, description, parent_id, position, synced_at, updated_at) "
                "VALUES (1, 'Existing', 'old', 3, 4, '2020-01-01 00:00:00', '2020-01-01 00:00:00');");
    }

    void rowOperations_data()
    {
        QTest::addColumn<FolderOperation>("operation");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<qint64>("rowId");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("messages");
        const QString old = QStringLiteral("2020-01-01 00:00:00");

        // -1 and nullopt mean "not given" and become NULL, while updated_at falls back to the
        // current time. With folder 1 present, the next free id is 2.
        QTest::newRow("create, nothing optional") << FolderOperation([](Credential &store) {
            return store.create_folder("New", "about it", -1, -1, std::nullopt, -1, std::nullopt);
        }) << qint64(2) << qint64(2) << QStringList{"New", "about it", kNullColumn, kNullColumn, kNullColumn, kNowColumn} << qint64(2)
                                                  << QStringList{};
        // Besides the parent, the id is 0 here, which counts as not given as well: the row gets id
        // 2.
        QTest::newRow("create, parent 0 and position -1 are not given") << FolderOperation([](Credential &store) {
            return store.create_folder("New", "", 0, -1, std::nullopt, 0, std::nullopt);
        }) << qint64(2) << qint64(2) << QStringList{"New", "", kNullColumn, kNullColumn, kNullColumn, kNowColumn} << qint64(2) << QStringList{};
        // Position 0 is a real position and is stored. Only -1 leaves the column empty, as the row
        // above shows.
        QTest::newRow("create, everything given") << FolderOperation([](Credential &store) {
            return store.create_folder("New", "d", 1, 0, syncedTime, 40, updatedTime);
        }) << qint64(40) << qint64(40) << QStringList{"New", "d", "1", "0", syncedText, updatedText} << qint64(2)
                                                   << QStringList{};
        // A taken id gives -1. The row that had it keeps its values, and no message is shown.
        QTest::newRow("create, id in use") << FolderOperation([](Credential &store) {
            return store.create_folder("Twin", "", -1, -1, std::nullopt, 1, std::nullopt);
        }) << qint64(-1) << qint64(1) << QStringList{"Existing", "old", "3", "4", old, old} << qint64(1)
                                                 << QStringList{};
        // A folder that names itself as parent is still created, with its parent stored as 0 and a
        // message to the user.
        QTest::newRow("create, its own parent") << FolderOperation([](Credential &store) {
            return store.create_folder("Loop", "", 9, 2, std::nullopt, 9, std::nullopt);
        }) << qint64(9) << qint64(9) << QStringList{"Loop", "", "0", "2", kNullColumn, kNowColumn} << qint64(2)
                                                 << QStringList{"Info: Parent-ID of folder \"Loop\" equals its own "
                                                                "parent-id so parent-id is set to null. Please check "
                                                                "hierarchy."};
        // On an update, values that are not given keep what the row holds: parent 3, position 4
        // and the old synced_at. Only updated_at moves to the current time.
        QTest::newRow("update, nothing optional") << FolderOperation([](Credential &store) {
            return qint64(store.update_folder(1, "Renamed", "new", -1, -1, std::nullopt, std::nullopt));
        }) << qint64(1) << qint64(1) << QStringList{"Renamed", "new", "3", "4", old, kNowColumn} << qint64(1)
                                                 << QStringList{};
        // Here 0 is a value and is written, unlike in create_folder, where it counts as not given.
        // This is how a folder leaves its parent.
        QTest::newRow("update, parent 0 moves to the top") << FolderOperation([](Credential &store) {
            return qint64(store.update_folder(1, "Existing", "old", 0, -1, std::nullopt, std::nullopt));
        }) << qint64(1) << qint64(1) << QStringList{"Existing", "old", "0", "4", old, kNowColumn} << qint64(1)
                                                 << QStringList{};
        QTest::newRow("update, everything given") << FolderOperation([](Credential &store) {
            return qint64(store.update_folder(1, "Existing", "old", 5, 0, syncedTime, updatedTime));
        }) << qint64(1) << qint64(1) << QStringList{"Existing", "old", "5", "0", syncedText, updatedText}
                                                 << qint64(1) << QStringList{};
        // The result of an update is the number of rows it changed. 0 tells of a missing folder,
        // and no row 77 is created in its place.
        QTest::newRow("update, no such folder") << FolderOperation([](Credential &store) {
            return qint64(store.update_folder(77, "Ghost", "", 0, 0, std::nullopt, std::nullopt));
        }) << qint64(0) << qint64(77) << QStringList{} << qint64(1) << QStringList{};
    }

    void rowOperations()
    {
        QFETCH(FolderOperation, operation);
        QFETCH(qint64, result);
        QFETCH(qint64, rowId);
        QFETCH(QStringList, row);
        QFETCH(qint64, count);
        QFETCH(QStringList, messages);

        // Has to exist before the operation runs, since it gathers the messages shown from here
        // on.
        StoreMessages shown;
        // Stored times have whole seconds: a save at 10:00:00.9 is written as 10:00:00, which lies
        // before the moment the test began. A second of room on both sides absorbs this.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QCOMPARE(operation(*m_store), result);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        sql::Connection &db = *m_store->database_connection;
        QCOMPARE(folderRow(db, rowId, before, after), row);
        QCOMPARE(folderCount(db), count);
        QCOMPARE(shown.texts, messages);
    }

    void findFolder_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("parentId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("foundId");
        QTest::addColumn<qint64>("foundParent");
        // Parent -1 asks for a search by id. The NULL parent of folder 5 is read back as 0.
        QTest::newRow("by id") << qint64(5) << qint64(-1) << "Five" << qint64(5) << qint64(0);
        // A given parent decides, whatever the id says. Of the children 8 and 9 the first is
        // returned, though 9 was inserted before it.
        QTest::newRow("by parent, id ignored") << qint64(0) << qint64(7) << "Child A" << qint64(8) << qint64(7);
        QTest::newRow("by parent, other id") << qint64(5) << qint64(7) << "Child A" << qint64(8) << qint64(7);
        QTest::newRow("no such id") << qint64(99) << qint64(-1) << "" << qint64(0) << qint64(0);
        // Folder 5 exists but has no children. The search by parent does not fall back to the id.
        QTest::newRow("no children") << qint64(5) << qint64(5) << "" << qint64(0) << qint64(0);
        // Parent 0 finds nothing here, although folder 5 has no parent.
        QTest::newRow("id 0") << qint64(0) << qint64(0) << "" << qint64(0) << qint64(0);
    }

    void findFolder()
    {
        QFETCH(qint64, id);
        QFETCH(qint64, parentId);
        QFETCH(QString, title);
        QFETCH(qint64, foundId);
        QFETCH(qint64, foundParent);
        sql::Connection &db = *m_store->database_connection;
        db.exec("INSERT INTO Folders (ID, title, parent_id) VALUES (5, 'Five', NULL), (9, 'Child B', 7), "
                "(8, 'Child A', 7);");
        const FoundFolder found = m_store->find_folder(id, parentId);
        QCOMPARE(found.title, title);
        QCOMPARE(found.id, foundId);
        QCOMPARE(found.parent_id, foundParent);
        // The added folders leave the description NULL, which is read as empty text, as it is when
        // nothing is found.
        QCOMPARE(found.description, QString());
    }

    void storeWithoutConnectionRaises()
    {
        // Has no database connection. Both a read and a write must turn that into a DatabaseError
        // instead of following the null pointer.
        Credential locked;
        QVERIFY_THROWS_EXCEPTION(sql::DatabaseError, locked.find_folder(1, -1));
        QVERIFY_THROWS_EXCEPTION(sql::DatabaseError,
                                 locked.create_folder("x", "", -1, -1, std::nullopt, -1, std::nullopt));
    }
};

OSTRELLE_REGISTER_TEST(CredentialFoldersTest)
#include "tst_credential_folders.moc"
