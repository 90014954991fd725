/*
 * Tests how password records are saved, read, deleted and noted as deleted through Credential.
 * Most cases write through the public calls and then check the raw columns by SQL, since a
 * successful read alone would not show what is NULL, encrypted or freshly salted. Failures are
 * produced inside the database, by triggers, a dropped table or damaged columns. All cases share
 * one built store, so init() unlocks it anew, removes the triggers and empties both tables before
 * each test row.
 */
#include "store/credential.h"
#include "store/password.h"
#include "store/sqlite.h"
#include "store_builder.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace ostrelle;
using ostrelle::test::kNowColumn;
using ostrelle::test::kNullColumn;
using ostrelle::test::StoreMessages;

namespace {

// Holds a character outside ASCII and escaped quotes, so that both the encoding and the JSON
// escaping have to survive encryption and reading back.
const QString properties = QStringLiteral("[{\"label\":\"login\",\"value\":\"alice\",\"type\":\"name\"},"
                                         "{\"label\":\"pin\",\"value\":\"€ 1 \\\"2\\\"\",\"type\":\"password\"}]");
// Already in UTC, so the stored text shows the same digits.
const QDateTime givenTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
const QString givenText = QStringLiteral("2024-05-06 07:08:09");
// Far from the current time, so that a column left alone cannot be mistaken for one set by the
// save.
const QString old = QStringLiteral("2020-01-01 00:00:00");

// The optional arguments of one save_password call.
struct SaveArguments {
    // The defaults are the "not given" values of save_password: id 0 asks for an insert, and -1 or
    // an empty optional leaves a column to its default.
    qint64 id = 0;
    qint64 folderId = -1;
    qint64 remoteId = -1;
    std::optional<QDateTime> syncedAt;
    qint64 position = -1;
    std::optional<QDateTime> updatedAt;
};

} // namespace

// Lets the data table carry the struct as a column.
Q_DECLARE_METATYPE(SaveArguments)

class CredentialRecordsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BuiltStore> m_built;
    // Replaced by init(), so a case may alter the open Credential, such as its record key, without
    // touching the next case.
    std::unique_ptr<Credential> m_store;

    // Usable once init() has unlocked the store, since it follows the store's connection without a
    // check.
    sql::Connection &db() { return *m_store->database_connection; }

    // Gives the id of the saved record, or -1 when the save failed, so that a case can check both
    // with one comparison. An id above 0 updates that record.
    qint64 save(const QString &title, const QString &props, const QString &description, qint64 id = 0,
                qint64 folderId = -1)
    {
        const auto result = m_store->save_password(id, title, props, description, folderId, -1, std::nullopt, -1,
                                                   std::nullopt);
        return result.success ? result.id : -1;
    }

    // Reads the columns as they lie in the table, without decrypting. The SQL must have one
    // parameter, the record id. A missing row gives an empty list, so callers that index it use
    // value(), which returns an empty text beyond the end.
    QStringList stored(qint64 id, const char *sql)
    {
        auto query = db().prepare(sql);
        query.bind(1, id);
        QStringList values;
        if (query.step()) {
            for (int column = 0; column < query.columnCount(); ++column)
                values.append(query.text(column));
        }
        return values;
    }

private slots:
    void initTestCase()
    {
        m_built = std::make_unique<test::BuiltStore>();
        QVERIFY(m_built->isBuilt());
    }

    void cleanupTestCase()
    {
        m_store.reset();
        m_built.reset();
    }

    void init()
    {
        // The key is derived anew from the built store, which undoes a record key that a case has
        // replaced.
        m_store = m_built->unlock();
        QVERIFY(m_store->authenticated);
        // Triggers are part of the database and outlast the connection that made them. They have
        // to go before the deletions: refuse_removal would make the DELETE on Passwords fail.
        db().exec("DROP TRIGGER IF EXISTS refuse_records;");
        db().exec("DROP TRIGGER IF EXISTS refuse_removal;");
        db().exec("DROP TRIGGER IF EXISTS refuse_entry;");
        // With the table empty, SQLite gives out ids from 1 again. Several cases rely on this and
        // name record 1 without asking for its id.
        db().exec("DELETE FROM Passwords;");
        db().exec("DELETE FROM DeletedPasswords;");
    }

    // The columns a save writes, for inserts and updates, one optional argument at a time.
    void saveColumns_data()
    {
        QTest::addColumn<SaveArguments>("arguments");
        QTest::addColumn<QString>("action");
        // folder_id, remote_id, synced_at, position, updated_at, created_at
        QTest::addColumn<QStringList>("columns");

        // Both helpers take the arguments by value. The id is set on a copy, so one set such as
        // "folder" serves an insert row and an update row.
        const auto insert = [](SaveArguments arguments) { return arguments; };
        const auto update = [](SaveArguments arguments) {
            arguments.id = 1;
            return arguments;
        };
        // What record 1 looks like after an update that was given nothing: the values set in
        // saveColumns() stay, and updated_at alone moves.
        const QStringList unchanged{"3", "4", old, "5", kNowColumn, old};
        SaveArguments none;
        SaveArguments folder;
        folder.folderId = 7;
        SaveArguments folderZero;
        folderZero.folderId = 0;
        SaveArguments remote;
        remote.remoteId = 8;
        SaveArguments remoteZero;
        remoteZero.remoteId = 0;
        SaveArguments synced;
        synced.syncedAt = givenTime;
        SaveArguments position;
        position.position = 9;
        SaveArguments positionZero;
        positionZero.position = 0;
        SaveArguments updated;
        updated.updatedAt = givenTime;
        // Neither helper is used for this one: a negative id has to insert just as 0 does.
        SaveArguments minusOne;
        minusOne.id = -1;

        // Without optional arguments an insert leaves four columns NULL and sets both times from
        // the clock.
        QTest::newRow("insert, none given") << insert(none) << "created"
                                            << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        QTest::newRow("insert, id -1") << minusOne << "created" << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        QTest::newRow("insert, folder_id") << insert(folder) << "created"
                                           << QStringList{"7", kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        // Folder 0 counts as not given and becomes NULL, not 0. The same holds for remote_id 0
        // below.
        QTest::newRow("insert, folder_id 0") << insert(folderZero) << "created"
                                             << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        QTest::newRow("insert, remote_id") << insert(remote) << "created"
                                           << QStringList{kNullColumn, "8", kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        QTest::newRow("insert, remote_id 0") << insert(remoteZero) << "created"
                                             << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        QTest::newRow("insert, synced_at") << insert(synced) << "created"
                                           << QStringList{kNullColumn, kNullColumn, givenText, kNullColumn, kNowColumn, kNowColumn};
        // Position 9 is passed and the column still stays NULL. The update row further down, given
        // the same 9, does store it.
        QTest::newRow("insert, position is never stored")
            << insert(position) << "created" << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, kNowColumn, kNowColumn};
        // A given update time does not carry over to created_at, which still comes from the clock.
        QTest::newRow("insert, updated_at") << insert(updated) << "created"
                                            << QStringList{kNullColumn, kNullColumn, kNullColumn, kNullColumn, givenText, kNowColumn};

        QTest::newRow("update, none given") << update(none) << "updated" << unchanged;
        QTest::newRow("update, folder_id") << update(folder) << "updated"
                                           << QStringList{"7", "4", old, "5", kNowColumn, old};
        // 0 keeps folder 3. This differs from update_folder, where a parent of 0 is written to the
        // row.
        QTest::newRow("update, folder_id 0") << update(folderZero) << "updated" << unchanged;
        QTest::newRow("update, remote_id") << update(remote) << "updated"
                                           << QStringList{"3", "8", old, "5", kNowColumn, old};
        QTest::newRow("update, remote_id 0") << update(remoteZero) << "updated" << unchanged;
        QTest::newRow("update, synced_at") << update(synced) << "updated"
                                           << QStringList{"3", "4", givenText, "5", kNowColumn, old};
        QTest::newRow("update, position") << update(position) << "updated"
                                          << QStringList{"3", "4", old, "9", kNowColumn, old};
        // Position 0 also counts as not given for a record and leaves the 5, whereas a folder
        // stores it.
        QTest::newRow("update, position 0") << update(positionZero) << "updated" << unchanged;
        QTest::newRow("update, updated_at") << update(updated) << "updated"
                                            << QStringList{"3", "4", old, "5", givenText, old};
    }

    void saveColumns()
    {
        QFETCH(SaveArguments, arguments);
        QFETCH(QString, action);
        QFETCH(QStringList, columns);
        // Record 1 exists with every optional column set.
        QCOMPARE(save(QStringLiteral("Old"), properties, QStringLiteral("old notes")), qint64(1));
        // Needs no WHERE, since record 1 is the only row at this point. It goes around
        // save_password because created_at cannot be passed to it and an insert does not store the
        // position.
        db().exec("UPDATE Passwords SET folder_id = 3, remote_id = 4, synced_at = '2020-01-01 00:00:00', "
                  "position = 5, updated_at = '2020-01-01 00:00:00', created_at = '2020-01-01 00:00:00';");

        // The stored times are cut to whole seconds, so the window is a second wider on both sides
        // than the call itself.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const SavePasswordResult result =
            m_store->save_password(arguments.id, QStringLiteral("Title"), properties, QStringLiteral("notes"),
                                   arguments.folderId, arguments.remoteId, arguments.syncedAt, arguments.position,
                                   arguments.updatedAt);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        QVERIFY(result.success);
        QCOMPARE(result.action, action);
        QVERIFY(result.error.isEmpty());
        // An update has to answer with the id it was given, while an insert has to draw a new one
        // beside record 1. The row count then confirms which of the two took place.
        if (action == QLatin1String("updated"))
            QCOMPARE(result.id, qint64(1));
        else
            QVERIFY(result.id > 1);
        QCOMPARE(m_store->passwords_count(), qint64(action == QLatin1String("updated") ? 1 : 2));
        QCOMPARE(test::rowTexts(db(),
                                "SELECT folder_id, remote_id, synced_at, position, updated_at, created_at "
                                "FROM Passwords WHERE ID = ?;",
                                result.id, before, after),
                 columns);
        // Whatever the optional arguments were, the encrypted parts must still open under the salt
        // that this save wrote.
        const FoundPassword found = m_store->find_password(result.id);
        QCOMPARE(found.title, QStringLiteral("Title"));
        QCOMPARE(found.description, QStringLiteral("notes"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("props");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("readBack");
        // The expected text goes through the same parser and writer as the text read back, so
        // differences in spacing or key order do not count.
        QTest::newRow("properties and a multi-line description")
            << properties << QStringLiteral("line one\nline two ü €") << compactJsonText(parseJson(properties.toUtf8()));
        QTest::newRow("empty description") << properties << QString() << compactJsonText(parseJson(properties.toUtf8()));
        QTest::newRow("empty properties list") << QStringLiteral("[]") << QStringLiteral("d") << QStringLiteral("[]");
        // The record editor expects a list, also when the stored text is blank.
        QTest::newRow("blank properties text") << QString() << QString() << QStringLiteral("[]");
    }

    void roundTrip()
    {
        QFETCH(QString, props);
        QFETCH(QString, description);
        QFETCH(QString, readBack);
        // Record 12 of the folders does not exist, and the id is stored all the same.
        const qint64 id = save(QStringLiteral("Bank"), props, description, 0, 12);
        QVERIFY(id > 0);
        const FoundPassword found = m_store->find_password(id);
        QCOMPARE(found.id, id);
        QCOMPARE(found.title, QStringLiteral("Bank"));
        QCOMPARE(found.folder_id, qint64(12));
        QCOMPARE(compactJsonText(found.properties), readBack);
        QCOMPARE(found.description, description);
        QVERIFY(found.rowset.exists);
        // An empty description is stored as the empty text, not as NULL.
        if (description.isEmpty())
            QCOMPARE(stored(id, "SELECT typeof(description), description FROM Passwords WHERE ID = ?;"),
                     (QStringList{QStringLiteral("text"), QString()}));
    }

    // The row key depends on the salt, so equal contents must not give equal columns. Saves the
    // same title, properties and notes twice and compares the raw texts.
    void everySaveDrawsANewSalt()
    {
        const qint64 first = save(QStringLiteral("A"), properties, QStringLiteral("same"));
        const qint64 second = save(QStringLiteral("A"), properties, QStringLiteral("same"));
        const char *sql = "SELECT salt, properties, description FROM Passwords WHERE ID = ?;";
        const QStringList a = stored(first, sql);
        const QStringList b = stored(second, sql);
        // The salt is stored as a text of 80 characters. The check also proves that a row was
        // read, since value() would give an empty text for a missing one.
        QCOMPARE(a.value(0).size(), 80);
        // Column 0 is the salt, 1 and 2 are the encrypted properties and description. Identical
        // ciphertext would reveal that two records hold the same content.
        for (int column = 0; column < 3; ++column)
            QVERIFY(a.value(column) != b.value(column));
        // An update re-encrypts under a new salt as well.
        QCOMPARE(save(QStringLiteral("A"), properties, QStringLiteral("same"), first), first);
        // The list a still holds the columns from before the update, so this compares the old salt
        // of record 1 with its new one.
        QVERIFY(stored(first, sql).value(0) != a.value(0));
        QCOMPARE(m_store->find_password(first).description, QStringLiteral("same"));
    }

    void updateOfAMissingRowFails()
    {
        save(QStringLiteral("A"), properties, QString());
        // Record 1 exists but 99 does not. The save must report this in its result and must not
        // insert a record instead, which the count at the end confirms.
        const auto result = m_store->save_password(99, QStringLiteral("Ghost"), properties, QString(), -1, -1,
                                                   std::nullopt, -1, std::nullopt);
        QVERIFY(!result.success);
        QVERIFY(result.action.isEmpty());
        QCOMPARE(result.error, QStringLiteral("the record no longer exists"));
        QCOMPARE(m_store->passwords_count(), qint64(1));
    }

    void refusedInsertIsReported()
    {
        // RAISE(ABORT) makes the insert fail with the text "no". The result keeps the two apart:
        // error says which step failed, message holds the words of the database.
        db().exec("CREATE TRIGGER refuse_records BEFORE INSERT ON Passwords BEGIN SELECT RAISE(ABORT, 'no'); END;");
        const auto result = m_store->save_password(0, QStringLiteral("A"), properties, QString(), -1, -1,
                                                   std::nullopt, -1, std::nullopt);
        QVERIFY(!result.success);
        QCOMPARE(result.error, QStringLiteral("could not create record"));
        QCOMPARE(result.message, QStringLiteral("no"));
        QCOMPARE(m_store->passwords_count(), qint64(0));
    }

    void recordUnderAnotherKeyRaises()
    {
        const qint64 id = save(QStringLiteral("A"), properties, QStringLiteral("d"));
        // Changes the key in memory while the row stays encrypted under the old one, as if the
        // record came from another store.
        m_store->local_db_record_encryption_key = SecretBytes(QByteArray("a record key that changed"));
        // Written with try and catch because the text of the error matters too: it has to name the
        // record, so that the user can tell which one is damaged. QFAIL leaves the function when
        // nothing was raised.
        try {
            m_store->find_password(id);
            QFAIL("a record that does not decrypt must raise RecordError");
        } catch (const RecordError &error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(QString::number(id)));
        }
    }

    // Damage that keeps the cipher from running at all is a damaged record too.
    void unusableRowRaisesRecordError_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Five characters, below the 8 bytes that Argon2 asks for. The derivation itself fails
        // here, before any decryption, and still has to reach the caller as RecordError.
        QTest::newRow("salt shorter than Argon2 takes") << "salt" << "short";
        // Fails at the decoding, one step after the key. Each encrypted column gets a row of its
        // own, since an error in the second must be reported like one in the first.
        QTest::newRow("properties not Base64") << "properties" << "%%% not Base64 %%%";
        QTest::newRow("description not Base64") << "description" << "%%% not Base64 %%%";
    }

    void unusableRowRaisesRecordError()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        const qint64 id = save(QStringLiteral("A"), properties, QStringLiteral("d"));
        // A column name cannot be a bound parameter, so it is joined into the SQL. It comes from
        // the table above; the value and the id are bound.
        const QByteArray sql = "UPDATE Passwords SET " + column.toLatin1() + " = ? WHERE ID = ?;";
        m_store->database_connection->prepare(sql.constData()).bind(1, value).bind(2, id).run();
        try {
            m_store->find_password(id);
            QFAIL("a damaged record must raise RecordError");
        } catch (const RecordError &error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(QString::number(id)));
        }
    }

    // A salt owes nothing to the generator's settings: a save neither reads nor writes "o".
    void saveLeavesTheGeneratorSettingsAlone()
    {
        // A file left by an earlier test would hide the result. With it gone, a file found at the
        // end could only come from the two saves. The result of the removal does not matter, as
        // there may be nothing to remove.
        QFile::remove(Password::file());
        const qint64 id = save(QStringLiteral("A"), properties, QStringLiteral("d"));
        QVERIFY(id > 0);
        // The second save takes the update path, so both ways of drawing a salt are covered.
        QCOMPARE(save(QStringLiteral("B"), properties, QString(), id), id);
        QVERIFY(!QFile::exists(Password::file()));
    }

    void deletedEntry()
    {
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QVERIFY(m_store->add_deleted_password_record(17, QStringLiteral("Bank")));
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        // The call returns a bool and no id, so the entry is looked up by its remote_id to get the
        // ID that rowTexts() selects by.
        auto query = db().prepare("SELECT ID FROM DeletedPasswords WHERE remote_id = ?;");
        query.bind(1, qint64(17));
        QVERIFY(query.step());
        // A new entry has no sync result yet: sync_errors and synced_at stay NULL, and created_at
        // comes from the clock.
        QCOMPARE(test::rowTexts(db(),
                                "SELECT remote_id, title, created_at, sync_errors, synced_at FROM DeletedPasswords "
                                "WHERE ID = ?;",
                                query.int64(0), before, after),
                 (QStringList{"17", "Bank", kNowColumn, kNullColumn, kNullColumn}));
    }

    void deletedEntryDatabaseError()
    {
        StoreMessages shown;
        // With the table gone the insert cannot even be prepared. This call answers with false and
        // a message shown to the user, and does not raise.
        db().exec("DROP TABLE DeletedPasswords;");
        QVERIFY(!m_store->add_deleted_password_record(17, QStringLiteral("Bank")));
        QCOMPARE(shown.texts, QStringList{QStringLiteral("DB Error: no such table: DeletedPasswords")});
        // The later cases use the same database, and the DELETE on this table in init() needs it
        // to exist, so it is created again with its columns.
        db().exec("CREATE TABLE DeletedPasswords (ID INTEGER, remote_id INTEGER, title TEXT, sync_errors TEXT, "
                  "created_at DATETIME, synced_at DATETIME, PRIMARY KEY(ID));");
    }

    void deletePassword_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("messages");
        // An id above 0 without a record gives false in silence. Ids of 0 and below are refused
        // with a message, as they cannot belong to a record.
        QTest::newRow("existing") << qint64(1) << true << QStringList{};
        QTest::newRow("no such row") << qint64(99) << false << QStringList{};
        QTest::newRow("0") << qint64(0) << false << QStringList{"ERROR"};
        QTest::newRow("negative") << qint64(-3) << false << QStringList{"ERROR"};
    }

    void deletePassword()
    {
        QFETCH(qint64, id);
        QFETCH(bool, removed);
        QFETCH(QStringList, messages);
        // Record 1 is the one that the table asks to delete.
        QCOMPARE(save(QStringLiteral("A"), properties, QString()), qint64(1));
        // A second record shows that a deletion takes no more than the row asked for: the count
        // must drop from 2 to 1, not to 0.
        save(QStringLiteral("B"), properties, QString());
        // Created after the saves, so that the list holds what the deletion shows and nothing
        // else.
        StoreMessages shown;
        QCOMPARE(m_store->delete_password(id), removed);
        QCOMPARE(shown.texts, messages);
        QCOMPARE(m_store->passwords_count(), qint64(removed ? 1 : 2));
    }

    // The entry in DeletedPasswords and the removal are one: whatever stops the second step
    // takes the first back. A database error is raised, not shown, so that the caller can say
    // that the record is still there.
    void deleteRecordNoted_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("fault");   // a trigger that makes one step fail
        QTest::addColumn<QString>("outcome");    // "true", "false" or the message of the error raised
        QTest::addColumn<QStringList>("messages");
        // Fires after the entry in DeletedPasswords has been written, which makes this the case
        // that needs the rollback.
        const QByteArray refuseRemoval =
            "CREATE TRIGGER refuse_removal BEFORE DELETE ON Passwords BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        // Fires on the first step, so the removal must not follow and the record has to stay.
        const QByteArray refuseEntry =
            "CREATE TRIGGER refuse_entry BEFORE INSERT ON DeletedPasswords BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        QTest::newRow("existing") << qint64(1) << QByteArray() << "true" << QStringList{};
        QTest::newRow("no such row") << qint64(99) << QByteArray() << "false" << QStringList{};
        QTest::newRow("0") << qint64(0) << QByteArray() << "false" << QStringList{"ERROR"};
        // The two faults differ in their text: the failed removal passes on the plain words of the
        // trigger, while the failed entry adds "DB Error: ". Neither shows a message.
        QTest::newRow("removal fails after the entry") << qint64(1) << refuseRemoval << "refused" << QStringList{};
        QTest::newRow("entry fails") << qint64(1) << refuseEntry << "DB Error: refused" << QStringList{};
    }

    void deleteRecordNoted()
    {
        QFETCH(qint64, id);
        QFETCH(QByteArray, fault);
        QFETCH(QString, outcome);
        QFETCH(QStringList, messages);
        QCOMPARE(save(QStringLiteral("A"), properties, QString()), qint64(1));
        // Record 2 stays in every row of the table. The record saved at the end therefore gets id
        // 3 whether or not record 1 is gone.
        save(QStringLiteral("B"), properties, QString());
        // Set up after both saves, so that the records are in place before a step is made to fail.
        if (!fault.isEmpty())
            db().exec(fault.constData());
        StoreMessages shown;
        QString answer;
        // Folds the three ways the call can end (true, false or an exception) into one text, so
        // that one column of the table can state the outcome.
        try {
            answer = m_store->deleteRecordNoted(id, QStringLiteral("A")) ? "true" : "false";
        } catch (const sql::DatabaseError &error) {
            answer = error.message();
        }
        QCOMPARE(answer, outcome);
        QCOMPARE(shown.texts, messages);

        // True is the one outcome that may leave traces. False and a raised error must leave both
        // tables as they were.
        const bool deleted = outcome == QLatin1String("true");
        QCOMPARE(m_store->passwords_count(), qint64(deleted ? 1 : 2));
        // Read without a condition, so that an entry written under a wrong id would show as well.
        // The remote_id column holds the id that was passed to the call, here 1.
        auto entries = db().prepare("SELECT remote_id, title FROM DeletedPasswords;");
        QStringList written;
        while (entries.step())
            written << entries.text(0) + u'|' + entries.text(1);
        QCOMPARE(written, deleted ? QStringList{QStringLiteral("1|A")} : QStringList{});
        // No transaction is left open: the next write goes through on its own.
        QCOMPARE(save(QStringLiteral("C"), properties, QString()), qint64(3));
    }

    // init() has just emptied the table: the count is a plain 0 and not an error.
    void countOfAnEmptyTable() { QCOMPARE(m_store->passwords_count(), qint64(0)); }
};

OSTRELLE_REGISTER_TEST(CredentialRecordsTest)
#include "tst_credential_records.moc"
