/*
 * Tests that statements from prepareCached() can be used again without traces of their last use.
 * Each case runs the same SQL text at least twice on one connection, or leaves a statement half
 * read, and then checks bindings, row position, errors or locks. The store is opened once for the
 * class, and init() puts the Folders table back to three known rows before each case.
 */
#include "store/credential.h"
#include "store/sqlite.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <memory>

using namespace ostrelle;

namespace {

// A parameter that is left unbound is NULL in SQLite, which is how a missing position is told from
// a leftover one.
const char *const insertFolder = "INSERT INTO Folders (title, position) VALUES (?, ?);";
const char *const titlesFrom = "SELECT title FROM Folders WHERE ID >= ? ORDER BY ID;";

} // namespace

// A statement that the connection keeps for reuse behaves on every use like a freshly prepared
// one: nothing bound, no row pending, no earlier error carried over.
class CachedStatementTest : public QObject {
    Q_OBJECT

    test::OpenStore m_store;

    sql::Connection &db() { return m_store.db(); }

private slots:
    void initTestCase() { QVERIFY(m_store.open()); }
    void cleanupTestCase() { m_store.close(); }

    void init()
    {
        db().exec("DELETE FROM Folders;");
        db().exec("INSERT INTO Folders (ID, title) VALUES (1, 'a'), (2, 'b'), (3, 'c');");
    }

    void reuseStartsWithNothingBound()
    {
        // The statement is a temporary and ends with this line, which frees it for the next call
        // with the same text.
        db().prepareCached(insertFolder).bind(1, QStringLiteral("d")).bind(2, qint64(7)).run();
        // Only the title this time: the position bound before must not come back.
        db().prepareCached(insertFolder).bind(1, QStringLiteral("e")).run();
        // IS NULL yields 1 for an unbound position; a leftover 7 would yield 0.
        auto query = db().prepare("SELECT position IS NULL FROM Folders WHERE title = 'e';");
        QVERIFY(query.step());
        QCOMPARE(query.int64(0), 1);
    }

    void reuseStartsAtTheFirstRow()
    {
        {
            // The block ends this use with rows "b" and "c" still to come. Without a reset the
            // next use would carry on from there.
            auto query = db().prepareCached(titlesFrom);
            query.bind(1, qint64(1));
            QVERIFY(query.step());
            QCOMPARE(query.text(0), QStringLiteral("a"));
        }
        auto query = db().prepareCached(titlesFrom);
        query.bind(1, qint64(2));
        QVERIFY(query.step());
        QCOMPARE(query.text(0), QStringLiteral("b"));
    }

    void secondUseWhileTheFirstLivesIsItsOwn()
    {
        auto outer = db().prepareCached(titlesFrom);
        outer.bind(1, qint64(1));
        QVERIFY(outer.step());
        {
            // The outer statement still lives, so it cannot be lent out again. Were it shared,
            // binding 3 here would disturb the outer query, which has to go on with "b"
            // afterwards.
            auto inner = db().prepareCached(titlesFrom);
            inner.bind(1, qint64(3));
            QVERIFY(inner.step());
            QCOMPARE(inner.text(0), QStringLiteral("c"));
            QVERIFY(!inner.step());
        }
        QVERIFY(outer.step());
        QCOMPARE(outer.text(0), QStringLiteral("b"));
    }

    void failedStepLeavesItUsable()
    {
        const char *const insertWithId = "INSERT INTO Folders (ID, title) VALUES (?, ?);";
        // init() has already stored ID 1, so this insert breaks the primary key. The same text
        // with ID 4 must then run as if nothing had failed.
        QVERIFY_THROWS_EXCEPTION(sql::DatabaseError,
                                 db().prepareCached(insertWithId).bind(1, qint64(1)).bind(2, QStringLiteral("x")).run());
        db().prepareCached(insertWithId).bind(1, qint64(4)).bind(2, QStringLiteral("d")).run();
        QCOMPARE(db().lastInsertRowId(), 4);
    }

    void leftStatementKeepsNoWriterOut()
    {
        {
            // Left after one of three rows, so the read is unfinished when the statement goes out
            // of use.
            auto query = db().prepareCached(titlesFrom);
            query.bind(1, qint64(1));
            QVERIFY(query.step());
        }
        // A second connection can write at once: the reused statement holds no read.
        const auto other = m_store.unlockAgain();
        other->database_connection->exec("INSERT INTO Folders (title) VALUES ('z');");
    }
};

OSTRELLE_REGISTER_TEST(CachedStatementTest)
#include "tst_cached_statements.moc"
