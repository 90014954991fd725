#include "store/credential.h"

#include "store/password.h"
#include "store/record_properties.h"
#include "store/row_support.h"
#include "store/store_messages.h"
#include "store/text_codec.h"

#include <algorithm>

namespace ostrelle {

namespace {

RecordError undecryptable(qint64 id, const char *what)
{
    return RecordError(QStringLiteral("The record %1 could not be decrypted: %2.").arg(id).arg(QLatin1String(what)));
}

// One row of Passwords with its texts decrypted, not yet read as JSON and hex.
struct StoredRecord {
    QString title;
    qint64 id = 0;
    qint64 folder_id = 0;
    RecordPlainTexts plain;
};

const char *const selectRecord = "SELECT title, ID, folder_id, salt, description, properties FROM Passwords WHERE ID = ?;";

// The row a statement stands on, whose first columns are title, ID, folder_id and salt and whose
// sixth is the properties, decrypted with `description` as its description text.
StoredRecord decryptRow(const Credential &store, const sql::Statement &query, const QByteArray &description)
{
    StoredRecord stored;
    stored.title = query.text(0);
    stored.id = query.int64(1);
    stored.folder_id = query.int64(2);
    try {
        // The texts are read where SQLite holds them: the statement outlives their decryption.
        stored.plain = store.argon_decrypt_record(query.bytesInPlace(5), QByteArray(), query.bytes(3), -1, -1,
                                                  description);
    } catch (const CryptoError &) {
        // A salt Argon2 refuses, or texts that are not Base64: the row is damaged.
        throw undecryptable(stored.id, "its salt or its texts cannot be used");
    }
    return stored;
}

// Reads and decrypts one row; a missing row derives no key.
std::optional<StoredRecord> readStoredRecord(const Credential &store, sql::Connection &db, qint64 id)
{
    sql::Statement query = db.prepareCached(selectRecord);
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return decryptRow(store, query, query.bytesInPlace(4));
}

const char *const selectRecordStart =
    "SELECT title, ID, folder_id, salt, rowid, properties, typeof(description) FROM Passwords WHERE ID = ?;";

// The row with only the start of its description, when that is stored as a text longer than
// `read.wholeUpTo` bytes: only the pages of the start are read and decrypted. Otherwise
// std::nullopt, before any key is derived, and the whole read takes over. `wholeBytes` receives
// about how many bytes the whole description holds.
std::optional<StoredRecord> readStoredRecordStart(const Credential &store, sql::Connection &db, qint64 id,
                                                  const DescriptionRead &read, qint64 &wholeBytes)
{
    sql::Statement query = db.prepareCached(selectRecordStart);
    query.bind(1, id);
    // typeof() reads no content; the reader sees the row as this statement does.
    if (!query.step() || query.text(6) != QLatin1String("text"))
        return std::nullopt;
    const sql::ValueReader description(db, "Passwords", "description", query.int64(4));
    if (description.size() <= read.wholeUpTo)
        return std::nullopt;
    const QByteArray start = description.start(read.startBytes);
    // The stored text is Base64 in lines of the description's hex digits, two to a byte.
    wholeBytes = base64LinesDecodedSize(description.size()) / 2;
    return decryptRow(store, query, base64LinesStart(start));
}

} // namespace

SavePasswordResult Credential::save_password(qint64 id, const QString &title, const QString &properties,
                                             const QString &description, qint64 folder_id, qint64 remote_id,
                                             const std::optional<QDateTime> &synced_at, qint64 position,
                                             const std::optional<QDateTime> &updated_at,
                                             const QByteArray *storedStart)
{
    SavePasswordResult result;
    sql::Connection &db = openConnection(database_connection);
    // Every save draws a new salt, so every save re-encrypts the record under a new row key. The
    // generator's stored settings have no say in a salt, so "o" is not read for it.
    const QByteArray salt = Password::generateSalt(80).toUtf8();
    RecordCipherTexts cipher;
    const auto encrypt = [&](const QByteArray &descriptionBytes) {
        cipher = argon_encrypt_record(properties.toUtf8(), QByteArray(), salt, -1, -1, toHexText(descriptionBytes));
    };
    const QString now = dbNow();
    // Both statements take the record's texts and its modification time first.
    const auto bindTexts = [&](sql::Statement &&statement) -> sql::Statement {
        statement.bindUtf8(1, cipher.encr_string)
            .bind(2, title)
            .bindUtf8(3, salt)
            .bindUtf8(4, cipher.encr_string2)
            .bind(5, dbDateTime(updated_at).value_or(now));
        return std::move(statement);
    };

    if (id > 0) {
        // The record is read as find_password reads it, so that one that no longer decrypts is
        // refused in the same way; its value is not needed, so its JSON is only checked.
        const std::optional<StoredRecord> stored = readStoredRecord(*this, db, id);
        if (!stored) {
            result.error = QStringLiteral("the record no longer exists");
            return result;
        }
        const std::optional<StoredProperties> storedProperties = parseStoredProperties(stored->plain.data);
        if (!storedProperties)
            throw undecryptable(stored->id, "its properties are not JSON");
        const bool storedPropertiesWhole =
            !storedProperties->tooDeep && readableProperties(storedProperties->value).unread.isEmpty();
        const std::optional<QByteArray> storedDescription = fromHexText(stored->plain.data2);
        if (!storedDescription)
            throw undecryptable(stored->id, "its description is not in hex form");
        // The new properties replace the stored ones whole: over ones that could not all be read
        // (another program's or damaged), they would drop the part that was not read, for good.
        if (!storedPropertiesWhole) {
            result.error = QString::fromLatin1(kPropertiesNotAllRead);
            return result;
        }
        QByteArray descriptionBytes = description.toUtf8();
        if (storedStart) {
            // The rest belongs to the start the form was given; after another writer changed
            // that start, it would follow a text it was never part of.
            if (!storedDescription->startsWith(*storedStart)) {
                result.error = QStringLiteral("the record changed since it was opened");
                return result;
            }
            descriptionBytes.append(QByteArrayView(*storedDescription).sliced(storedStart->size()));
        }
        encrypt(descriptionBytes);
        // Arguments that are not given leave their columns as they are.
        bindTexts(db.prepareCached("UPDATE Passwords SET properties = ?, title = ?, salt = ?, description = ?, "
                             "updated_at = ?, folder_id = COALESCE(?, folder_id), remote_id = COALESCE(?, remote_id), "
                             "synced_at = COALESCE(?, synced_at), position = COALESCE(?, position) WHERE ID = ?;"))
            .bind(6, givenFrom(folder_id, 1))
            .bind(7, givenFrom(remote_id, 1))
            .bind(8, dbDateTime(synced_at))
            .bind(9, givenFrom(position, 1))
            .bind(10, id)
            .run();
        result.success = true;
        result.action = QStringLiteral("updated");
        result.id = id;
        return result;
    }

    // A new record never gets a position: the folder tree places it.
    encrypt(description.toUtf8());
    try {
        bindTexts(db.prepareCached("INSERT INTO Passwords (properties, title, salt, description, updated_at, created_at, "
                             "folder_id, remote_id, synced_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"))
            .bind(6, now)
            .bind(7, givenFrom(folder_id, 1))
            .bind(8, givenFrom(remote_id, 1))
            .bind(9, dbDateTime(synced_at))
            .run();
    } catch (const sql::DatabaseError &error) {
        // A damaged file is named, like at every other step.
        if (error.isDamage())
            throw;
        result.error = QStringLiteral("could not create record");
        result.message = error.message();
        return result;
    }
    result.success = true;
    result.action = QStringLiteral("created");
    result.id = db.lastInsertRowId();
    return result;
}

FoundPassword Credential::find_password(qint64 id, const DescriptionRead &read)
{
    FoundPassword found;
    sql::Connection &db = openConnection(database_connection);
    qint64 wholeBytes = 0;
    std::optional<StoredRecord> stored =
        read.wholeUpTo >= 0 ? readStoredRecordStart(*this, db, id, read, wholeBytes) : std::nullopt;
    const bool inPart = stored.has_value();
    if (!stored)
        stored = readStoredRecord(*this, db, id);
    if (!stored)
        return found;
    found.title = stored->title;
    found.id = stored->id;
    found.folder_id = stored->folder_id;
    // The record editor works on a list of properties, also for a record that has none. Another
    // program's JSON, deeper than this one reads, leaves the rest of the record read.
    std::optional<StoredProperties> properties = parseStoredProperties(stored->plain.data);
    if (!properties)
        throw undecryptable(found.id, "its properties are not JSON");
    found.properties = std::move(properties->value);
    if (properties->tooDeep)
        found.propertiesUnread = propertiesNestedTooDeep();
    if (inPart) {
        // The start ends wherever its Base64 groups did: at a whole digit pair and a whole
        // character, it is the start of what the whole read gives.
        QByteArray &hex = stored->plain.data2;
        hex.truncate(hex.size() - hex.size() % 2);
    }
    std::optional<QByteArray> description = fromHexText(stored->plain.data2);
    if (!description)
        throw undecryptable(found.id, "its description is not in hex form");
    if (inPart) {
        description->truncate(wholeUtf8Length(*description));
        found.description = QString::fromUtf8(*description);
        // A rest too short for the estimate (a Base64 group or a digit pair) still counts: the
        // form must append it on a save.
        const qint64 restBytes = std::max<qint64>(wholeBytes - description->size(), 1);
        found.descriptionStart = DescriptionStart{std::move(*description), restBytes};
    } else {
        found.description = QString::fromUtf8(*description);
    }
    found.rowset = PasswordRowset{true, found.id};
    return found;
}

std::optional<qint64> Credential::record_folder_id(qint64 id)
{
    sql::Statement query = openConnection(database_connection).prepare("SELECT folder_id FROM Passwords WHERE ID = ?;");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return query.int64(0);
}

namespace {

void insertDeletedEntry(sql::Connection &db, qint64 id, const QString &title)
{
    db.prepare("INSERT INTO DeletedPasswords (remote_id, title, created_at) VALUES (?, ?, ?);")
        .bind(1, id)
        .bind(2, title)
        .bind(3, dbNow())
        .run();
}

// The text of an entry that could not be written, as add_deleted_password_record shows it.
QString deletedEntryError(const sql::DatabaseError &error)
{
    return QStringLiteral("DB Error: ") + error.message();
}

} // namespace

bool Credential::add_deleted_password_record(qint64 id, const QString &title)
{
    try {
        insertDeletedEntry(openConnection(database_connection), id, title);
    } catch (const sql::DatabaseError &error) {
        if (error.isDamage())
            throw;
        showStoreMessage(deletedEntryError(error));
        return false;
    }
    return true;
}

bool Credential::delete_password(qint64 id)
{
    if (id <= 0) {
        showStoreMessage(QStringLiteral("ERROR"));
        return false;
    }
    sql::Connection &db = openConnection(database_connection);
    db.prepare("DELETE FROM Passwords WHERE ID = ?;").bind(1, id).run();
    return db.changes() > 0;
}

bool Credential::deleteRecordNoted(qint64 id, const QString &title)
{
    sql::Connection &db = openConnection(database_connection);
    sql::Transaction transaction(db);
    // The caller says what the failure means for the record, so the entry's error is raised, not
    // shown here.
    try {
        insertDeletedEntry(db, id, title);
    } catch (const sql::DatabaseError &error) {
        if (error.isDamage())
            throw;
        throw sql::DatabaseError(error.code(), deletedEntryError(error));
    }
    if (!delete_password(id))
        return false;
    transaction.commit();
    return true;
}

qint64 Credential::passwords_count()
{
    sql::Statement query = openConnection(database_connection).prepare("SELECT count(*) FROM Passwords;");
    return query.step() ? query.int64(0) : 0;
}

} // namespace ostrelle
