#include "store/local_database.h"

#include "platform/data_folder.h"
#include "store/secret_bytes.h"
#include "store/stopwatch.h"
#include "store/store_messages.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ostrelle {

namespace {

const QString migrationFolders2022 = QStringLiteral("change_folders_2022_02");

// The database key is 120 random characters already, so the file is keyed with SQLCipher's
// raw-key form x'<hex>' of its SHA-256: the engine's own passphrase stretching would only add
// time to every opening.
SecretBytes engineKey(const SecretBytes &text)
{
    SecretBytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.data(), static_cast<size_t>(text.size()), reinterpret_cast<unsigned char *>(digest.data()),
                   &length, EVP_sha256(), nullptr)
        != 1)
        throw sql::DatabaseError(SQLITE_ERROR, QStringLiteral("The database key could not be prepared."));
    static constexpr char digits[] = "0123456789abcdef";
    SecretBytes key(3 + 2 * static_cast<qsizetype>(length));
    char *out = key.data();
    *out++ = 'x';
    *out++ = '\'';
    for (unsigned int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(digest.data()[i]);
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0x0f];
    }
    *out = '\'';
    return key;
}

bool hasTable(sql::Connection &db, const char *name)
{
    sql::Statement query =
        db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE;");
    query.bindUtf8(1, QByteArray(name));
    return query.step() && query.int64(0) > 0;
}

// The tables every store has had from its creation on; Logs is never read, and Migrations is
// created on demand.
void requireStoreTables(sql::Connection &db)
{
    for (const char *table : {"Passwords", "Folders", "DeletedPasswords"}) {
        if (!hasTable(db, table))
            throw sql::DatabaseError(SQLITE_CORRUPT,
                                     QStringLiteral("it is damaged or holds no store: the table %1 is missing")
                                         .arg(QLatin1String(table)));
    }
}

// The new database holds only encrypted pages, but like every other data file it is for its
// owner's eyes alone (the engine would create it with the umask's mode, often 0644). Its
// journals take the same mode from it.
void createPrivateFile(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw sql::DatabaseError(SQLITE_CANTOPEN, QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ")
                                                      + file);
    ::close(fd);
}

// Indexes that spare the record list reads of the whole table, whose rows hold the encrypted
// properties beside the titles. Other programs that open the file keep them up to date like any
// index; a file without them is given them when it is opened. Where one cannot be written (a
// full disk), the reads are only slower.
//  - The record list shows the records of a few folders at a time: found through the folder
//    index, their rows are read without decrypting the whole file.
//  - The title search reads every title: the second index holds all the columns it reads, in
//    the order in which it gives its hits (position, then id, as a sort of the table gives equal
//    positions), so it reads the index's few pages instead of the table's.
void addReadIndexes(sql::Connection &db)
{
    const struct {
        const char *statement;
        const char *purpose;
    } indexes[] = {
        {"CREATE INDEX IF NOT EXISTS Passwords_folder_id ON Passwords (folder_id);", "record folders"},
        {"CREATE INDEX IF NOT EXISTS Passwords_title_search ON Passwords (position, ID, title, folder_id);",
         "the title search"},
    };
    for (const auto &index : indexes) {
        try {
            db.exec(index.statement);
        } catch (const sql::DatabaseError &error) {
            if (error.isDamage())
                throw;
            qDebug().noquote() << QStringLiteral("The index of %1 could not be made: %2")
                                      .arg(QLatin1String(index.purpose), error.message());
        }
    }
}

} // namespace

std::shared_ptr<sql::Connection> LocalDatabase::openFile(const SecretBytes &key, const QString &file,
                                                         sql::Connection::OpenMode mode)
{
    auto connection = std::make_shared<sql::Connection>(file, mode, engineKey(key));
    // Every page is decrypted on its way into the page cache, which takes only what is read. 256
    // MiB hold a store of some tens of thousands of records, so a count or a walk over all titles
    // does not decrypt it again, and also a record of a hundred megabytes: a record's title and
    // salt are stored after its description, so every read of them walks the description's pages,
    // which would otherwise be decrypted anew at each open of the record and each list rebuild.
    connection->exec("PRAGMA cache_size = -262144;");
    return connection;
}

QString LocalDatabase::file()
{
    return platform::DataFolder::filePath(QStringLiteral("d"));
}

ConnectResult LocalDatabase::connect(const SecretBytes &key, const QString &file)
{
    ConnectResult result;
    QElapsedTimer timer;
    timer.start();
    try {
        DatabaseConnection = openFile(key, file, sql::Connection::OpenMode::ReadWrite);
    } catch (const sql::DatabaseError &error) {
        if (!error.isFileError())
            throw;
        result.message = error.message();
    }
    if (DatabaseConnection) {
        // Nothing is written to a file that is not a store: an empty file opens under any key.
        requireStoreTables(*DatabaseConnection);
        result.success = true;
        result.message = QStringLiteral("Connected successfully");
        result.db = DatabaseConnection;
        run_migrations();
        addReadIndexes(*DatabaseConnection);
    }
    result.milliseconds = elapsedMilliseconds(timer);
    return result;
}

CreateDatabaseResult LocalDatabase::create_database(const SecretBytes &key, const QString &file)
{
    CreateDatabaseResult result;
    // Counted in characters: every byte but those that continue a character's UTF-8 sequence.
    const QByteArrayView bytes = key;
    const auto startsCharacter = [](char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; };
    if (std::count_if(bytes.begin(), bytes.end(), startsCharacter) < 20)
        return result;
    const QString failed = QStringLiteral("Could not create local Database: ");
    // Never opened with the new key and never removed: an existing file may hold the user's data.
    if (QFileInfo::exists(file)) {
        result.message = failed + QStringLiteral("the file exists already: ") + file;
        return result;
    }
    bool created = false;
    try {
        createPrivateFile(file);
        // Closed again at the end of this block: the first unlock opens and migrates the file.
        const auto db = openFile(key, file, sql::Connection::OpenMode::ReadWriteCreate);
        created = create_structure(*db);
    } catch (const sql::DatabaseError &error) {
        QFile::remove(file);
        if (!error.isFileError())
            throw;
        result.message = failed + error.message();
        return result;
    }
    if (!created) {
        QFile::remove(file);
        result.message = failed + QStringLiteral("its tables could not be created.");
        return result;
    }
    result.success = true;
    result.message = QStringLiteral("Local Database created successfully");
    return result;
}

bool LocalDatabase::create_structure(sql::Connection &db)
{
    static const char *const statements[] = {
        "CREATE TABLE Passwords (ID INTEGER, properties TEXT, folder_id INTEGER, position INTEGER, "
        "description TEXT, title TEXT, salt TEXT, remote_id INTEGER, updated_at DATETIME, "
        "created_at DATETIME, synced_at DATETIME, PRIMARY KEY(ID));",
        "CREATE TABLE Folders (ID INTEGER, parent_id INTEGER, position INTEGER, title TEXT, "
        "remote_id INTEGER, synced_at DATETIME, PRIMARY KEY(ID));",
        "CREATE TABLE DeletedPasswords (ID INTEGER, remote_id INTEGER, title TEXT, sync_errors TEXT, "
        "created_at DATETIME, synced_at DATETIME, PRIMARY KEY(ID));",
        "CREATE TABLE Logs (ID INTEGER, password_id INTEGER, title TEXT, created_at DATETIME, "
        "PRIMARY KEY(ID));",
    };
    for (const char *statement : statements) {
        try {
            db.exec(statement);
        } catch (const sql::DatabaseError &error) {
            showStoreMessage(QStringLiteral("Error: ") + error.message());
            return false;
        }
    }
    return true;
}

void LocalDatabase::migration_change_folders_2022_02()
{
    static const char *const statements[] = {
        "ALTER TABLE Folders ADD COLUMN description TEXT;",
        "ALTER TABLE Folders ADD COLUMN updated_at DATETIME;",
    };
    for (const char *statement : statements) {
        try {
            DatabaseConnection->exec(statement);
        } catch (const sql::DatabaseError &error) {
            if (error.isDamage())
                throw;
            qDebug().noquote() << QStringLiteral("MIGRATION FAILED => \"%1\" (we assume the column is already existing)")
                                      .arg(error.message());
        }
    }
}

void LocalDatabase::run_migrations()
{
    if (migration_done(migrationFolders2022))
        return;
    migration_change_folders_2022_02();
    // A failed ALTER is tolerated as "column exists already"; record the migration only when
    // that assumption holds, so that a real failure is retried at the next opening.
    if (foldersMigrated())
        migrations_confirm(migrationFolders2022);
}

bool LocalDatabase::migration_done(const QString &name)
{
    // A database that was never migrated has no Migrations table yet. Any other error (a
    // damaged page, a locked file) is the database's own and goes to the caller as it is.
    if (!hasTable(*DatabaseConnection, "Migrations")) {
        DatabaseConnection->exec("CREATE TABLE Migrations (name TEXT, created_at DATETIME);");
        return false;
    }
    sql::Statement query = DatabaseConnection->prepare("SELECT name FROM Migrations WHERE name = ?;");
    query.bind(1, name);
    return query.step();
}

void LocalDatabase::migrations_confirm(const QString &name)
{
    try {
        sql::Statement insert = DatabaseConnection->prepare("INSERT INTO Migrations (name) VALUES (?);");
        insert.bind(1, name).run();
    } catch (const sql::DatabaseError &error) {
        if (error.isDamage())
            throw;
        showStoreMessage(QStringLiteral("ERROR: Migration \"%1\" could not be confirmed").arg(name));
    }
}

bool LocalDatabase::foldersMigrated()
{
    bool description = false;
    bool updatedAt = false;
    sql::Statement columns = DatabaseConnection->prepare("PRAGMA table_info(Folders);");
    while (columns.step()) {
        const QString column = columns.text(1);
        description = description || column.compare(QLatin1String("description"), Qt::CaseInsensitive) == 0;
        updatedAt = updatedAt || column.compare(QLatin1String("updated_at"), Qt::CaseInsensitive) == 0;
    }
    return description && updatedAt;
}

} // namespace ostrelle
