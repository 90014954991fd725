/*
 * Checks how LocalDatabase creates, opens and migrates its keyed file, and what a connection does
 * when that file is absent, foreign, damaged or in use. Tests build a store with
 * create_database(), which leaves the migration undone; the first connect() then runs it.
 * openFile() does not migrate, so the tests use it to look at a file or prepare it before
 * connect() sees it. Failures take two forms: trouble with the file itself comes back as a result
 * whose success is false, while unsuitable content is thrown as a DatabaseError.
 */
#include "hostile_files.h"
#include "platform/data_folder.h"
#include "store/local_database.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <type_traits>

using ostrelle::ConnectResult;
using ostrelle::LocalDatabase;
using ostrelle::sql::Connection;
using ostrelle::sql::DatabaseError;
using ostrelle::test::DebugLog;
using ostrelle::test::StoreMessages;
using ostrelle::test::secretText;

namespace {

// Has 24 characters, over the minimum of 20 that create_database() asks for.
const QString key = QStringLiteral("k3yOfTwentyFourChars0123");

// The database key reaches the file only in the wiping type: a text or a plain byte array, a
// copy that nobody wipes, is not taken.
template <typename Key>
constexpr bool opensWith = std::is_invocable_v<decltype(&LocalDatabase::openFile), Key, const QString &,
                                               Connection::OpenMode>
    || std::is_invocable_v<decltype(&LocalDatabase::connect), LocalDatabase &, Key, const QString &>
    || std::is_invocable_v<decltype(&LocalDatabase::create_database), LocalDatabase &, Key, const QString &>;
// opensWith joins the three entry points with "or", so a single one of them that accepted the type
// would already stop the build.
static_assert(!opensWith<QString>);
static_assert(!opensWith<const QString &>);
static_assert(!opensWith<QByteArray>);
static_assert(!opensWith<const char *>);
// The refusals above would also hold if some other parameter had changed its type. These three
// show that the argument lists still match, so that only the key's type can be the reason for a
// refusal.
static_assert(std::is_invocable_v<decltype(&LocalDatabase::openFile), const ostrelle::SecretBytes &, const QString &,
                                  Connection::OpenMode>);
static_assert(std::is_invocable_v<decltype(&LocalDatabase::connect), LocalDatabase &, const ostrelle::SecretBytes &,
                                  const QString &>);
static_assert(std::is_invocable_v<decltype(&LocalDatabase::create_database), LocalDatabase &,
                                  const ostrelle::SecretBytes &, const QString &>);

// Reads one column, counted from 0, over all rows. NULL becomes "<null>" so that it differs from
// an empty text. Errors of the query are not caught here: the test of the damaged page relies on
// their reaching the caller.
QStringList column(Connection &db, const char *sql, int index = 0)
{
    QStringList values;
    auto query = db.prepare(sql);
    while (query.step())
        values.append(query.isNull(index) ? QStringLiteral("<null>") : query.text(index));
    return values;
}

QStringList tables(Connection &db)
{
    // The order by rowid lists the tables as they were created, so a comparison with this list
    // fixes the order of the CREATE statements too.
    return column(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid;");
}

QStringList folderColumns(Connection &db)
{
    // In the rows of table_info column 0 is the position and column 1 the name.
    return column(db, "PRAGMA table_info(Folders);", 1);
}

} // namespace

// Qt Test runs the private slots on one object; a slot whose name ends in _data supplies the rows
// for the slot named before the suffix. Members therefore live on from test to test, and init()
// has to restore the starting state.
class LocalDatabaseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;

    // Leaves a store that has its tables but not the migration. The old file must go first,
    // because create_database() refuses an existing one. A failed check returns from this helper
    // alone, not from the test that called it.
    void createFresh()
    {
        QFile::remove(m_file);
        QVERIFY(LocalDatabase().create_database(secretText(key), m_file).success);
    }

private slots:
    // Runs before each data row as well, so a row that expects no file does not meet the one its
    // predecessor made.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("d"));
        QFile::remove(m_file);
    }

    void fileIsTheChildDOfTheDataFolder()
    {
        // The override is set by a static call and would outlast this test, hence the second call
        // with an empty value.
        ostrelle::platform::DataFolder::setOverride(m_dir.path());
        QCOMPARE(LocalDatabase::file(), m_dir.filePath(QStringLiteral("d")));
        ostrelle::platform::DataFolder::setOverride({});
    }

    // The minimum is 20 characters, counted as code points. The rows lie on both sides of it: a
    // count of bytes or of UTF-16 units would see 38 in the rows of 19 wide characters and let
    // them through.
    void createDatabaseKeyLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("created");
        const char32_t beyondTheBmp = U'\U0001F511';
        QTest::newRow("19 characters") << QString(19, QLatin1Char('x')) << false;
        QTest::newRow("20 characters") << QString(20, QLatin1Char('x')) << true;
        QTest::newRow("120 characters") << QString(120, QLatin1Char('x')) << true;
        // 38 bytes of UTF-8, but 19 characters.
        QTest::newRow("19 characters of two bytes") << QString(19, QChar(0xe9)) << false;
        QTest::newRow("20 characters of two bytes") << QString(20, QChar(0xe9)) << true;
        // 38 UTF-16 units, but 19 characters.
        QTest::newRow("19 characters beyond the BMP")
            << QString::fromUcs4(std::u32string(19, beyondTheBmp).data(), 19) << false;
        QTest::newRow("20 characters beyond the BMP")
            << QString::fromUcs4(std::u32string(20, beyondTheBmp).data(), 20) << true;
    }

    void createDatabaseKeyLength()
    {
        QFETCH(QString, text);
        QFETCH(bool, created);
        const auto result = LocalDatabase().create_database(secretText(text), m_file);
        QCOMPARE(result.success, created);
        QCOMPARE(QFileInfo::exists(m_file), created);
        // Holds for success and refusal alike: the message never repeats the key.
        QVERIFY(!result.message.contains(text));
        // A key that is too short gives an empty message, unlike the file errors in the tests
        // below, which carry a text. That is how a caller can tell the two apart.
        if (!created) {
            QVERIFY(result.message.isEmpty());
            return;
        }
        QVERIFY(!result.message.isEmpty());
        // For its owner only, like every data file.
        QCOMPARE(ostrelle::test::fileMode(m_file), 0600u);
        // Opening with the same text shows that the key was taken as given, also where it consists
        // of characters outside ASCII.
        auto db = LocalDatabase::openFile(secretText(text), m_file, Connection::OpenMode::ReadWrite);
        QCOMPARE(tables(*db), (QStringList{"Passwords", "Folders", "DeletedPasswords", "Logs"}));
        // As created: the migration's columns come with the first opening.
        QVERIFY(!folderColumns(*db).contains(QStringLiteral("description")));
    }

    void createDatabaseNeverTouchesAnExistingFile()
    {
        QVERIFY(ostrelle::test::writeFileBytes(m_file, "the user's data"));
        const auto result = LocalDatabase().create_database(secretText(key), m_file);
        QVERIFY(!result.success);
        QVERIFY(result.message.startsWith(QStringLiteral("Could not create local Database: ")));
        // Comparing the bytes would also reveal an open that truncates the file before it fails.
        QCOMPARE(ostrelle::test::fileBytes(m_file), QByteArray("the user's data"));
    }

    // The parent folder is not made on the way: the call fails, and neither a file nor an
    // exception comes of it.
    void createDatabaseInAMissingFolderIsAFileError()
    {
        const QString file = m_dir.filePath(QStringLiteral("missing/d"));
        const auto result = LocalDatabase().create_database(secretText(key), file);
        QVERIFY(!result.success);
        QVERIFY(result.message.startsWith(QStringLiteral("Could not create local Database: ")));
        QVERIFY(!QFileInfo::exists(file));
    }

    void createStructureStopsAtTheFirstFailure()
    {
        createFresh();
        // Must exist before create_structure() runs in order to collect its messages. Passwords is
        // the first table of the structure and is already there, so exactly one message means that
        // the statements after it were not tried.
        StoreMessages messages;
        auto db = LocalDatabase::openFile(secretText(key), m_file, Connection::OpenMode::ReadWrite);
        QVERIFY(!LocalDatabase().create_structure(*db));
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Error: table Passwords already exists")});
    }

    void firstConnectMigratesSecondDoesNot()
    {
        // The block below ends the first connection before the second one opens the file. The
        // second connect() thus judges by what is stored in the file, and each of the two has a
        // log of its own.
        createFresh();
        {
            DebugLog log;
            LocalDatabase database;
            const ConnectResult result = database.connect(secretText(key), m_file);
            QVERIFY(result.success);
            QCOMPARE(result.message, QStringLiteral("Connected successfully"));
            QVERIFY(result.db);
            // The result and the object refer to the same connection, not to two on one file.
            QCOMPARE(result.db, database.DatabaseConnection);
            QVERIFY(result.milliseconds > 0);
            QVERIFY(DebugLog::lines().isEmpty());
            // The migration's two columns, description and updated_at, stand last because ADD
            // COLUMN appends.
            QCOMPARE(folderColumns(*result.db),
                     (QStringList{"ID", "parent_id", "position", "title", "remote_id", "synced_at", "description",
                                  "updated_at"}));
            QCOMPARE(column(*result.db, "SELECT name FROM Migrations;"), QStringList{"change_folders_2022_02"});
            // The migration is recorded by name alone; created_at stays NULL, so nothing can rely
            // on a time there.
            QCOMPARE(column(*result.db, "SELECT created_at FROM Migrations;"), QStringList{"<null>"});
            // The records of one folder are found without reading the others, and the title
            // search reads an index instead of the table.
            QCOMPARE(column(*result.db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Passwords';"),
                     (QStringList{"Passwords_folder_id", "Passwords_title_search"}));
        }
        DebugLog log;
        LocalDatabase database;
        const ConnectResult again = database.connect(secretText(key), m_file);
        QVERIFY(again.success);
        // A second run would fail both ALTERs and log them, and record the name twice.
        QVERIFY(DebugLog::lines().isEmpty());
        QCOMPARE(column(*again.db, "SELECT name FROM Migrations;"), QStringList{"change_folders_2022_02"});
        QCOMPARE(column(*again.db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Passwords';"),
                 (QStringList{"Passwords_folder_id", "Passwords_title_search"}));
    }

    // With description already present, the first ALTER fails. That failure is logged and passed
    // over, the second ALTER still adds updated_at, and the migration is recorded as done, so a
    // later connect() does not try it again.
    void halfMigratedTable()
    {
        createFresh();
        LocalDatabase::openFile(secretText(key), m_file, Connection::OpenMode::ReadWrite)
            ->exec("ALTER TABLE Folders ADD COLUMN description TEXT;");
        DebugLog log;
        const auto result = LocalDatabase().connect(secretText(key), m_file);
        QVERIFY(result.success);
        QCOMPARE(DebugLog::lines(),
                 QStringList{QStringLiteral("MIGRATION FAILED => \"duplicate column name: description\" "
                                            "(we assume the column is already existing)")});
        QVERIFY(folderColumns(*result.db).contains(QStringLiteral("updated_at")));
        QCOMPARE(column(*result.db, "SELECT name FROM Migrations;"), QStringList{"change_folders_2022_02"});
    }

    // An empty file opens under any key, and a database may lack the store's tables: neither is
    // a store, and nothing is written to it (no Migrations table appears in it).
    void fileWithoutTheStoresTablesIsRefusedUnchanged_data()
    {
        // Holds the SQL that prepares the file; an empty text stands for a file of zero bytes.
        QTest::addColumn<QString>("make");
        QTest::newRow("empty file") << "";
        // Setting user_version makes SQLite write the database header, which gives a real database
        // under the right key, only without tables.
        QTest::newRow("database without tables") << "PRAGMA user_version = 7;";
        QTest::newRow("Passwords only") << "CREATE TABLE Passwords (ID INTEGER, PRIMARY KEY(ID));";
    }

    void fileWithoutTheStoresTablesIsRefusedUnchanged()
    {
        QFETCH(QString, make);
        if (make.isEmpty())
            QVERIFY(ostrelle::test::writeFileBytes(m_file, QByteArray()));
        else
            LocalDatabase::openFile(secretText(key), m_file, Connection::OpenMode::ReadWriteCreate)
                ->exec(make.toUtf8().constData());
        // Taken before connect(), so that the comparison at the end covers whatever a refused
        // opening might have written, even if it had been undone in part.
        const QByteArray before = ostrelle::test::fileBytes(m_file);
        try {
            LocalDatabase().connect(secretText(key), m_file);
            QFAIL("a file without the store's tables must be refused");
        } catch (const DatabaseError &error) {
            // The file could be opened and read; it is the content that does not fit. Hence a
            // throw, and not the failed result that a missing file gives.
            QVERIFY(!error.isFileError());
            QVERIFY2(error.message().contains(QStringLiteral("no store")), qPrintable(error.message()));
        }
        QCOMPARE(ostrelle::test::fileBytes(m_file), before);
    }

    // Only a missing Migrations table means "not migrated yet"; any other error of the query is
    // reported as it is, not as the "table Migrations already exists" of a second CREATE.
    void migrationQueryErrorIsReportedAsItIs()
    {
        createFresh();
        // The table exists but has no column "name", so looking up the migration fails. SQLite
        // reports a missing column and a missing table with the same general error code, so the
        // code alone does not tell the two cases apart.
        LocalDatabase::openFile(secretText(key), m_file, Connection::OpenMode::ReadWrite)
            ->exec("CREATE TABLE Migrations (label TEXT);");
        try {
            LocalDatabase().connect(secretText(key), m_file);
            QFAIL("the query's error must reach the caller");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("no such column: name")), qPrintable(error.message()));
        }
    }

    // While another connection holds a read, a write waits for it instead of failing at once
    // with "database is locked".
    void writeWaitsForAReadOfAnotherConnection()
    {
        createFresh();
        // The LocalDatabase is a temporary and gone after this line; the connection lives on
        // through the pointer in the result.
        auto writer = LocalDatabase().connect(secretText(key), m_file).db;
        std::promise<void> reading;
        std::thread reader([&] {
            auto db = LocalDatabase::openFile(secretText(key), m_file, Connection::OpenMode::ReadWrite);
            // BEGIN alone takes no lock in SQLite. The SELECT takes the read lock, and the open
            // transaction keeps it until COMMIT, so the signal may be given only after the SELECT.
            db->exec("BEGIN;");
            db->exec("SELECT count(*) FROM Passwords;");
            reading.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db->exec("COMMIT;");
        });
        // Without this wait the INSERT could run before the reader holds its lock, and nothing
        // would be tested.
        reading.get_future().wait();
        QElapsedTimer waited;
        waited.start();
        bool written = false;
        // The error is caught and the checks come after join(), because leaving the function with
        // the thread still joinable would end the whole program.
        try {
            writer->prepare("INSERT INTO Folders (title) VALUES (?);").bind(1, QStringLiteral("while read")).run();
            written = true;
        } catch (const DatabaseError &) {
        }
        reader.join();
        QVERIFY(written);
        QVERIFY(waited.elapsed() >= 200);
        QCOMPARE(column(*writer, "SELECT title FROM Folders;"), QStringList{"while read"});
    }

    // connect() does not create: a wrong path gives an error and no new, empty store. The time is
    // measured for a failed attempt too, and both pointers to the connection stay null.
    void missingFileIsAFileErrorAndStaysMissing()
    {
        LocalDatabase database;
        const auto result = database.connect(secretText(key), m_file);
        QVERIFY(!result.success);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(!result.db);
        QVERIFY(!database.DatabaseConnection);
        QVERIFY(result.milliseconds > 0);
        QVERIFY(!QFileInfo::exists(m_file));
    }

    void fileThatIsNoRegularFileIsAFileError_data()
    {
        QTest::addColumn<ostrelle::test::HostileFile>("hostile");
        QTest::newRow("FIFO") << ostrelle::test::HostileFile::Fifo;
        QTest::newRow("link to /dev/zero") << ostrelle::test::HostileFile::EndlessLink;
    }

    // Returns at once instead of waiting on a FIFO, and never reads an endless device.
    void fileThatIsNoRegularFileIsAFileError()
    {
        QFETCH(ostrelle::test::HostileFile, hostile);
        QVERIFY(ostrelle::test::makeHostileFile(hostile, m_file));
        LocalDatabase database;
        const auto result = database.connect(secretText(key), m_file);
        // Reported through the result, as for a missing file, and not thrown.
        QVERIFY(!result.success);
        QVERIFY(result.message.contains(QStringLiteral("not a regular file")));
        QVERIFY(!database.DatabaseConnection);
    }

    void keyThatDoesNotOpenTheFileThrows_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content tells the test to build a real store under the usual key, which is then
        // opened with another one.
        QTest::newRow("other key") << QByteArray();
        QTest::newRow("not a database") << QByteArray(4096, 'g');
    }

    void keyThatDoesNotOpenTheFileThrows()
    {
        QFETCH(QByteArray, content);
        if (content.isEmpty())
            createFresh();
        else
            QVERIFY(ostrelle::test::writeFileBytes(m_file, content));
        const QByteArray before = ostrelle::test::fileBytes(m_file);
        // With 28 characters this key is over the minimum, so it is refused for being the wrong
        // one and not for its length.
        const QString other = QStringLiteral("another key of enough length");
        try {
            LocalDatabase().connect(secretText(other), m_file);
            QFAIL("a key that does not open the file must throw");
        } catch (const DatabaseError &error) {
            QVERIFY(!error.isFileError());
            QVERIFY(!error.message().contains(other));
        }
        QCOMPARE(ostrelle::test::fileBytes(m_file), before);
    }

    void twoConnectionsAreIndependent()
    {
        createFresh();
        // Each call opens a connection of its own, although key and file are the same.
        auto first = LocalDatabase().connect(secretText(key), m_file).db;
        auto second = LocalDatabase().connect(secretText(key), m_file).db;
        QVERIFY(first && second && first != second);
        first->prepare("INSERT INTO Folders (title) VALUES (?);").bind(1, QStringLiteral("one")).run();
        QCOMPARE(column(*second, "SELECT title FROM Folders;"), QStringList{"one"});
        // Closing one connection must leave the other usable, and what the first has written must
        // remain.
        first.reset();
        second->prepare("INSERT INTO Folders (title) VALUES (?);").bind(1, QStringLiteral("two")).run();
        QCOMPARE(column(*second, "SELECT title FROM Folders ORDER BY ID;"), (QStringList{"one", "two"}));
    }

    // A page that fails its check under the key is named as damage of the file; from then on
    // the connection writes nothing, also where the damage does not reach, while what is
    // intact stays readable.
    void damagedPageIsNamedAndNothingIsWrittenAfter()
    {
        createFresh();
        // Kept outside the block because the connection has to be closed before the file's bytes
        // are read and changed below.
        qint64 foldersPage = 0;
        qint64 pageSize = 0;
        {
            const auto db = LocalDatabase().connect(secretText(key), m_file).db;
            for (int i = 0; i < 40; ++i)
                db->prepare("INSERT INTO Folders (title) VALUES (?);").bind(1, QString(60, QLatin1Char('f'))).run();
            db->prepare("INSERT INTO Passwords (title) VALUES ('kept');").run();
            // Every read of the table starts at its root page, wherever the rows lie. A page
            // belongs to one table only, so damage here leaves Passwords intact.
            foldersPage = column(*db, "SELECT rootpage FROM sqlite_master WHERE name = 'Folders';").first().toLongLong();
            pageSize = column(*db, "PRAGMA page_size;").first().toLongLong();
        }
        QByteArray content = ostrelle::test::fileBytes(m_file);
        QVERIFY(content.size() >= foldersPage * pageSize);
        // Pages count from 1. Page 3 of 4096 bytes each would start at 2 * 4096 = 8192, and the
        // byte changed would be the one in its middle, at 10240. XOR with a value other than zero
        // is certain to change it.
        content[(foldersPage - 1) * pageSize + pageSize / 2] ^= 0x5a;
        QVERIFY(ostrelle::test::writeFileBytes(m_file, content));

        const auto db = LocalDatabase().connect(secretText(key), m_file).db;
        // Opening does not read the damaged page, so the damage is still unknown here; it shows at
        // the first read of Folders.
        QVERIFY(!db->isDamaged());
        const QString named = QStringLiteral("The database %1 is damaged.").arg(m_file);
        // True only if the step throws, the error counts as damage and the text names this very
        // file. A step that succeeds or fails for another reason gives false.
        const auto damaged = [&](const std::function<void()> &step) {
            try {
                step();
            } catch (const DatabaseError &error) {
                return error.isDamage() && error.message() == named;
            }
            return false;
        };
        QVERIFY(damaged([&] { column(*db, "SELECT title FROM Folders;"); }));
        QVERIFY(db->isDamaged());
        QCOMPARE(column(*db, "SELECT title FROM Passwords;"), QStringList{"kept"});
        // The pages of Passwords are intact, yet the write is refused with the same message: once
        // damage is known, it blocks the connection as a whole.
        QVERIFY(damaged([&] { db->prepare("INSERT INTO Passwords (title) VALUES ('new');").run(); }));
        // Whichever of the three steps refuses, the same error must come out, and the transaction
        // object is left without a commit.
        QVERIFY(damaged([&] {
            ostrelle::sql::Transaction transaction(*db);
            db->exec("DELETE FROM Passwords;");
            transaction.commit();
        }));
        QCOMPARE(column(*db, "SELECT title FROM Passwords;"), QStringList{"kept"});
        QCOMPARE(ostrelle::test::fileBytes(m_file), content);
    }

    void fixtureOpensWithoutMigrating()
    {
        // The test works on a copy in a folder of its own, so opening it cannot alter the fixture.
        QTemporaryDir dir;
        QVERIFY(ostrelle::test::copyFixture(QStringLiteral("store-basic"), dir.path()));
        const QString fixtureKey = ostrelle::test::storeBasicText("y", "local-db-encryption-key");
        DebugLog log;
        const auto result = LocalDatabase().connect(secretText(fixtureKey), dir.filePath(QStringLiteral("d")));
        QVERIFY(result.success);
        QVERIFY(DebugLog::lines().isEmpty());
        QCOMPARE(column(*result.db, "SELECT name FROM Migrations;"), QStringList{"change_folders_2022_02"});
        QCOMPARE(column(*result.db, "SELECT title FROM Folders ORDER BY ID;"),
                 (QStringList{"Finance", "Work", "Servers"}));
    }
};

// The class has its Q_OBJECT in a source file, so the moc output is included after the class
// definition that it needs.
OSTRELLE_REGISTER_TEST(LocalDatabaseTest)
#include "tst_local_database.moc"
