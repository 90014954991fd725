/*
 * Creates, updates and looks up rows of the Folders table over the store's shared database
 * connection. Numeric arguments below a threshold count as not given and are bound as NULL: an
 * insert stores that NULL, while an update keeps the column's old value through COALESCE. Creating
 * a folder can run an update straight after the insert, to undo a folder that is its own parent.
 */
#include "store/credential.h"

#include "store/row_support.h"
#include "store/store_messages.h"

namespace ostrelle {

qint64 Credential::create_folder(const QString &title, const QString &description, qint64 parent_id,
                                 qint64 position, const std::optional<QDateTime> &synced_at, qint64 id,
                                 const std::optional<QDateTime> &updated_at)
{
    sql::Connection &db = openConnection(database_connection);
    sql::Statement insert = db.prepareCached(
        "INSERT INTO Folders (ID, title, description, updated_at, parent_id, synced_at, position) "
        "VALUES (?, ?, ?, ?, ?, ?, ?);");
    // A NULL ID lets the database assign the next one.
    insert.bind(1, givenFrom(id, 1))
        .bind(2, title)
        .bind(3, description)
        .bind(4, dbDateTime(updated_at).value_or(dbNow()))
        .bind(5, givenFrom(parent_id, 1))
        .bind(6, dbDateTime(synced_at))
        .bind(7, givenFrom(position, 0));
    qint64 newId = -1;
    try {
        insert.run();
        // Read before any other insert on this connection, which would replace the value.
        newId = db.lastInsertRowId();
    } catch (const sql::DatabaseError &error) {
        // A damaged file is named, like at every other step.
        if (error.isDamage())
            throw;
        return -1;
    }

    // Holds, for example, when both id and parent_id are passed as 7, or when the database assigns
    // the very ID named as parent.
    if (newId == parent_id) {
        showStoreMessage(QStringLiteral("Info: Parent-ID of folder \"%1\" equals its own parent-id so parent-id is "
                                        "set to null. Please check hierarchy.")
                             .arg(title));
        try {
            // Parent 0 still counts as given here, so it overwrites the self-reference; -1 would
            // keep it. Position -1 and the empty synced_at leave the inserted values alone.
            update_folder(newId, title, description, 0, -1, std::nullopt, std::nullopt);
        } catch (const sql::DatabaseError &) {
            // The folder keeps itself as its parent; the message has told the user to check.
        }
    }
    return newId;
}

bool Credential::update_folder(qint64 id, const QString &title, const QString &description, qint64 parent_id,
                               qint64 position, const std::optional<QDateTime> &synced_at,
                               const std::optional<QDateTime> &updated_at)
{
    sql::Connection &db = openConnection(database_connection);
    // Title and description are always overwritten, so a caller changing only one must pass the
    // other's current text.
    sql::Statement update = db.prepareCached(
        "UPDATE Folders SET title = ?, description = ?, updated_at = ?, parent_id = COALESCE(?, parent_id), "
        "synced_at = COALESCE(?, synced_at), position = COALESCE(?, position) WHERE ID = ?;");
    update.bind(1, title)
        .bind(2, description)
        .bind(3, dbDateTime(updated_at).value_or(dbNow()))
        .bind(4, givenFrom(parent_id, 0))
        .bind(5, dbDateTime(synced_at))
        .bind(6, givenFrom(position, 0))
        .bind(7, id)
        .run();
    // SQLite counts matched rows even when their values stay the same, so false means that no
    // folder has this ID.
    return db.changes() > 0;
}

FoundFolder Credential::find_folder(qint64 id, qint64 parent_id)
{
    sql::Connection &db = openConnection(database_connection);
    // Of several children, the oldest one answers, so that the answer does not vary.
    sql::Statement query = parent_id >= 1
        ? db.prepare("SELECT title, description, ID, parent_id FROM Folders WHERE parent_id = ? ORDER BY ID LIMIT 1;")
        : db.prepare("SELECT title, description, ID, parent_id FROM Folders WHERE ID = ?;");
    // A parent_id of 1 or more takes precedence, and id is then ignored.
    query.bind(1, parent_id >= 1 ? parent_id : id);
    FoundFolder folder;
    if (query.step()) {
        folder.title = query.text(0);
        folder.description = query.text(1);
        folder.id = query.int64(2);
        folder.parent_id = query.int64(3);
    }
    return folder;
}

} // namespace ostrelle
