#include "store/credential.h"
#include "store/sqlite.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <memory>

using namespace ostrelle;

// A connection's content mark moves with every change that a later read could see, made
// through it or through another connection, and stays put for reads.
class ContentMarkTest : public QObject {
    Q_OBJECT

    test::OpenStore m_store;

    sql::Connection &db() { return m_store.db(); }

private slots:
    void initTestCase() { QVERIFY(m_store.open()); }
    void cleanupTestCase() { m_store.close(); }

    void init()
    {
        db().exec("DELETE FROM Folders;");
        db().exec("INSERT INTO Folders (ID, title) VALUES (1, 'a');");
        db().exec("INSERT INTO Folders (ID, title) VALUES (2, 'b');");
    }

    void change_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("byAnotherConnection");
        QTest::addColumn<bool>("moves");
        QTest::newRow("a read") << "SELECT count(*) FROM Folders;" << false << false;
        QTest::newRow("a read of another connection") << "SELECT count(*) FROM Folders;" << true << false;
        QTest::newRow("a row added") << "INSERT INTO Folders (title) VALUES ('c');" << false << true;
        QTest::newRow("a row changed") << "UPDATE Folders SET title = 'z' WHERE ID = 2;" << false << true;
        QTest::newRow("a row removed") << "DELETE FROM Folders WHERE ID = 1;" << false << true;
        // The engine empties a whole table without visiting its rows.
        QTest::newRow("every row removed") << "DELETE FROM Folders;" << false << true;
        QTest::newRow("a table changed") << "ALTER TABLE Folders ADD COLUMN extra TEXT;" << false << true;
        QTest::newRow("a row changed by another connection")
            << "UPDATE Folders SET title = 'z' WHERE ID = 2;" << true << true;
    }

    void change()
    {
        QFETCH(QString, statement);
        QFETCH(bool, byAnotherConnection);
        QFETCH(bool, moves);
        const std::optional<sql::ContentMark> before = db().contentMark();
        QVERIFY(before);
        if (byAnotherConnection) {
            const std::unique_ptr<Credential> other = m_store.unlockAgain();
            other->database_connection->exec(statement.toUtf8().constData());
        } else {
            db().exec(statement.toUtf8().constData());
        }
        const std::optional<sql::ContentMark> after = db().contentMark();
        QVERIFY(after);
        QCOMPARE(*after != *before, moves);
    }

    // Writes inside an open transaction may still be rolled back: no mark vouches for them.
    void noMarkInsideATransaction()
    {
        {
            sql::Transaction transaction(db());
            QVERIFY(!db().contentMark());
        }
        QVERIFY(db().contentMark());
    }
};

OSTRELLE_REGISTER_TEST(ContentMarkTest)
#include "tst_content_mark.moc"
