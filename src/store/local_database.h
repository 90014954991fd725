#pragma once
// The encrypted database file "d": its name, its creation with the four tables, opening it
// with the database key, and bringing an older file up to the current schema.
#include "store/secret_bytes.h"
#include "store/sqlite.h"

#include <QString>

#include <memory>

namespace ostrelle {

struct ConnectResult {
    bool success = false;
    // "Connected successfully", or the file error's own message.
    QString message;
    // The open connection; set only on success.
    std::shared_ptr<sql::Connection> db;
    // Opening plus migrations, with the fraction.
    double milliseconds = 0;
};

struct CreateDatabaseResult {
    bool success = false;
    // A confirmation, or why nothing was created; empty when the key was too short. It never
    // holds the key.
    QString message;
};

class LocalDatabase {
public:
    // The child "d" of the data folder; whether it exists is not checked.
    static QString file();

    // The database key goes in as its UTF-8 bytes in the wiping type, as the credentials hold
    // it, down to the engine: no copy of it is left unwiped on the way.

    // Opens `file` keyed with the database key `key`, without migrating it. The one keying rule
    // of the file: SQLCipher's raw-key form x'<hex>' of the SHA-256 of the key's UTF-8 bytes.
    static std::shared_ptr<sql::Connection> openFile(const SecretBytes &key, const QString &file,
                                                     sql::Connection::OpenMode mode);

    // Opens an existing file read-write (a missing file is never created) and runs the pending
    // migrations. A file error gives success false with its message; a key that does not open
    // the file, a file without the store's tables (an empty file opens under any key; nothing
    // is written to it), a damaged page met by the migrations or the indexes, and every other
    // database error throw sql::DatabaseError.
    ConnectResult connect(const SecretBytes &key, const QString &file);

    // Creates a new file (mode 0600) with the four tables and closes it again. Refuses a key
    // shorter than 20 characters (counted in its UTF-8 text) and a file that exists already.
    // When the tables cannot be created, the new file is removed and success is false. Errors
    // other than file errors throw.
    CreateDatabaseResult create_database(const SecretBytes &key, const QString &file);

    // Creates the four tables in order; on a failing statement shows "Error: " and its message,
    // skips the rest and answers false.
    bool create_structure(sql::Connection &db);

    void migration_change_folders_2022_02();
    void run_migrations();
    // Whether the migration is recorded. Without a Migrations table it creates one and answers
    // false; every other database error throws.
    bool migration_done(const QString &name);
    void migrations_confirm(const QString &name);

    // The connection that connect() opened; the migrations run on it.
    std::shared_ptr<sql::Connection> DatabaseConnection;

private:
    bool foldersMigrated();
};

} // namespace ostrelle
