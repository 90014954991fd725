#include "store/credential.h"

#include "store/row_support.h"
#include "store/store_messages.h"
#include "store/text_codec.h"

namespace ostrelle {

namespace {

RecordError undecryptable(qint64 id, const char *what)
{
    return RecordError(QStringLiteral("The record %1 could not be decrypted: %2.").arg(id).arg(QLatin1String(what)));
}

} // namespace

FoundPassword Credential::find_password(qint64 id)
{
    sql::Connection &db = openConnection(database_connection);
    sql::Statement query =
        db.prepare("SELECT title, ID, folder_id, salt, description, properties FROM Passwords WHERE ID = ?;");
    query.bind(1, id);
    FoundPassword found;
    // No row: nothing to derive a key for.
    if (!query.step())
        return found;
    found.title = query.text(0);
    found.id = query.int64(1);
    found.folder_id = query.int64(2);
    const RecordPlainTexts plain =
        argon_decrypt_record(query.bytes(5), QByteArray(), query.bytes(3), -1, -1, query.bytes(4));

    // The record editor works on a list of properties, also for a record that has none.
    if (!plain.data.trimmed().isEmpty()) {
        found.properties = parseJson(plain.data);
        if (found.properties.is_discarded())
            throw undecryptable(found.id, "its properties are not JSON");
    }
    const std::optional<QByteArray> description = fromHexText(plain.data2);
    if (!description)
        throw undecryptable(found.id, "its description is not in hex form");
    found.description = QString::fromUtf8(*description);
    found.rowset = PasswordRowset{true, found.id};
    return found;
}

bool Credential::add_deleted_password_record(qint64 id, const QString &title)
{
    sql::Connection &db = openConnection(database_connection);
    try {
        db.prepare("INSERT INTO DeletedPasswords (remote_id, title, created_at) VALUES (?, ?, ?);")
            .bind(1, id)
            .bind(2, title)
            .bind(3, dbNow())
            .run();
    } catch (const sql::DatabaseError &error) {
        showStoreMessage(QStringLiteral("DB Error: ") + error.message());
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

qint64 Credential::passwords_count()
{
    sql::Statement query = openConnection(database_connection).prepare("SELECT count(*) FROM Passwords WHERE ID IS NOT NULL;");
    return query.step() ? query.int64(0) : 0;
}

} // namespace ostrelle
