#pragma once
// A small RAII layer over SQLCipher's C API: one connection, prepared statements with bound
// parameters, stepping and column access. Statement texts are always fixed; every value enters
// a statement as a bound parameter.
#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ostrelle::sql {

// An error of the database engine. The message is the engine's own text, followed by the file's
// path when the opening failed; keys reach the engine only through sqlite3_key, so no
// message ever holds one.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString &message);

    // The engine's primary result code (SQLITE_CANTOPEN, SQLITE_NOTADB, SQLITE_CONSTRAINT, ...).
    int code() const { return m_code; }
    // The file could not be opened, read or written (as opposed to a wrong key or bad SQL).
    bool isFileError() const;
    // The engine found the file damaged: a malformed page, or one that fails its check under the
    // key (on the first page that is also what a wrong key gives).
    bool isDamage() const;
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

class Statement;

// What a connection sees of its database's content. Two equal marks of one connection mean that
// between them no row was written through it, no other connection committed a change to the
// file and no table was altered, so every read gives what it gave before.
struct ContentMark {
    qint64 changes = 0;       // rows written through this connection
    qint64 dataVersion = 0;   // moves with every commit of another connection
    qint64 schemaVersion = 0; // moves with every change to a table's or index's definition
    friend bool operator==(const ContentMark &, const ContentMark &) = default;
};

class Connection {
public:
    enum class OpenMode { ReadWrite, ReadWriteCreate };

    // How long a statement waits for a lock that another connection holds.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens `path` and keys it with `key`, the key in the form sqlite3_key takes. Right after
    // keying, sqlite_master is read once so that a wrong key fails here, and the engine must
    // answer PRAGMA cipher_version: a plain SQLite engine would write the file in the clear.
    // ReadWrite never creates a missing file. Throws DatabaseError.
    //
    // Once opened, a damaged page that any statement meets gives a DatabaseError with
    // damagedMessage(path), and from then on the connection writes nothing more: every statement
    // that would write throws that error too, so that a damaged file stays as it was found.
    Connection(const QString &path, OpenMode mode, QByteArrayView key);
    ~Connection();

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Prepares a fixed statement text. Throws DatabaseError.
    Statement prepare(const char *sql);
    // The same, for a statement that runs once per record of a long loop (an import writes
    // thousands): the connection prepares each text once and hands the same statement out
    // again, reset and with its parameters cleared, when the Statement given before is gone.
    // While that one is still alive, a statement of its own is prepared as by prepare().
    Statement prepareCached(const char *sql);
    // Runs a fixed statement that takes no parameters; rows it yields are skipped.
    void exec(const char *sql);

    qint64 lastInsertRowId() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    int changes() const;
    // The mark of the content as it stands; none while a transaction is open, whose writes may
    // still be rolled back. Throws DatabaseError.
    std::optional<ContentMark> contentMark();
    QString path() const { return m_path; }
    // Whether a statement has met a damaged page of the file.
    bool isDamaged() const { return m_damaged; }
    // The message of a damaged database file, naming it.
    static QString damagedMessage(const QString &path);

private:
    friend class Statement;
    friend class ValueReader;
    [[noreturn]] void fail(int code);
    bool failedPageCheck(int code) const;
    [[noreturn]] void failDamaged();

    struct CachedStatement {
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };

    sqlite3 *m_db = nullptr;
    QString m_path;
    // Until the constructor has read the file under the key, a page that fails its check may
    // mean a wrong key, and the engine's own message stands.
    bool m_opened = false;
    bool m_damaged = false;
    // Keyed by the statement's text; finalized before the connection closes.
    std::unordered_map<std::string, CachedStatement> m_cached;
};

class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters are numbered from 1, as in the engine.
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, const QString &value);
    Statement &bindNull(int index);
    // UTF-8 bytes bound as text.
    Statement &bindUtf8(int index, const QByteArray &value);
    // An absent value binds NULL.
    Statement &bind(int index, const std::optional<QString> &value);
    Statement &bind(int index, std::optional<qint64> value);

    // Advances to the next row: true when a row is ready, false when there are no more.
    bool step();
    // Steps to the end, for statements that yield no rows.
    void run();
    // Rewinds the statement, so that it runs again from its first row; the bound values stay
    // (new ones may be bound now).
    Statement &reset();

    // Columns are numbered from 0. NULL reads as 0 or the empty text.
    int columnCount() const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    // The column's text as its UTF-8 bytes.
    QByteArray bytes(int column) const;
    // The same bytes where SQLite holds them, not copied (a record's text can be a hundred
    // megabytes): valid only until the statement steps, is reset or is gone.
    QByteArray bytesInPlace(int column) const;

private:
    friend class Connection;
    Statement(Connection &connection, sqlite3_stmt *statement, bool *cachedInUse = nullptr);
    void check(int code);
    // Finalizes the statement, or hands a cached one back to its connection.
    void release() noexcept;

    Connection *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool *m_cachedInUse = nullptr; // set for a statement of Connection::prepareCached
};

// Reads one stored text or blob in pieces, without the pages of what is not asked for: a
// record's text can be a hundred megabytes. While a statement of the same connection holds the
// value's row, the reader sees what that statement sees.
class ValueReader {
public:
    // Throws DatabaseError, also when the row is missing or the value is NULL or a number.
    ValueReader(Connection &connection, const char *table, const char *column, qint64 rowid);
    ~ValueReader();

    ValueReader(const ValueReader &) = delete;
    ValueReader &operator=(const ValueReader &) = delete;

    // The value's size in bytes.
    qint64 size() const;
    // The first `count` bytes, or all of them when the value is shorter. Throws DatabaseError.
    QByteArray start(qint64 count) const;

private:
    Connection &m_connection;
    sqlite3_blob *m_blob = nullptr;
};

// One write transaction on a connection: BEGIN IMMEDIATE takes the write lock at once, so a
// second writer fails here rather than halfway through. Everything the connection writes until
// commit() is kept or dropped as one; a transaction that is not committed (an exception, an
// early return) is rolled back by the destructor.
class Transaction {
public:
    // Throws DatabaseError, for instance when the connection has a transaction open already.
    explicit Transaction(Connection &connection);
    // Rolls back unless committed; never throws.
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws DatabaseError; the transaction then stays open and the destructor rolls it back.
    void commit();

private:
    Connection &m_connection;
    bool m_committed = false;
};

} // namespace ostrelle::sql
