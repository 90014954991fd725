/*
 * Tests that sql::Transaction keeps writes only after commit() and drops them when it is destroyed
 * without one. The tests share one open store, and the Folders table is emptied before each of
 * them, so the counts start from zero.
 */
#include "store/credential.h"
#include "store/sqlite.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <memory>

using namespace ostrelle;

namespace {

// Gives -1 when the query returns no row, which cannot be mistaken for an expected count.
qint64 folderCount(sql::Connection &db)
{
    auto query = db.prepare("SELECT count(*) FROM Folders;");
    return query.step() ? query.int64(0) : -1;
}

} // namespace

// Writes inside a transaction are kept together on commit and dropped together otherwise.
class TransactionTest : public QObject {
    Q_OBJECT

    test::OpenStore m_store;

    sql::Connection &db() { return m_store.db(); }

private slots:
    void initTestCase() { QVERIFY(m_store.open()); }
    void cleanupTestCase() { m_store.close(); }

    void init() { db().exec("DELETE FROM Folders;"); }

    void commitKeepsEveryWrite()
    {
        {
            // The block destroys the transaction before the count, showing that its destructor
            // leaves committed writes alone.
            sql::Transaction transaction(db());
            db().exec("INSERT INTO Folders (title) VALUES ('a');");
            db().exec("INSERT INTO Folders (title) VALUES ('b');");
            transaction.commit();
        }
        QCOMPARE(folderCount(db()), 2);
        // A second connection sees them: they are in the file.
        const auto other = m_store.unlockAgain();
        QCOMPARE(folderCount(*other->database_connection), 2);
    }

    void leavingWithoutCommitDropsEveryWrite()
    {
        try {
            sql::Transaction transaction(db());
            db().exec("INSERT INTO Folders (title) VALUES ('a');");
            // There is no such table, so this throws and commit() is skipped. Unwinding destroys
            // the transaction, which takes back the first insert.
            db().exec("INSERT INTO Nowhere (title) VALUES ('b');");
            transaction.commit();
        } catch (const sql::DatabaseError &) {
        }
        QCOMPARE(folderCount(db()), 0);
        // The connection is out of the transaction again.
        sql::Transaction next(db());
        // Getting this far is the check: beginning would have thrown with a transaction still
        // open.
        next.commit();
    }

    void oneTransactionAtATime()
    {
        sql::Transaction transaction(db());
        QVERIFY_THROWS_EXCEPTION(sql::DatabaseError, sql::Transaction{db()});
    }
};

OSTRELLE_REGISTER_TEST(TransactionTest)
#include "tst_transaction.moc"
