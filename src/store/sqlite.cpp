#include "store/sqlite.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ostrelle::sql {

DatabaseError::DatabaseError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code & 0xff)
{
}

bool DatabaseError::isFileError() const
{
    switch (m_code) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

bool DatabaseError::isDamage() const
{
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB;
}

QString Connection::damagedMessage(const QString &path)
{
    return QStringLiteral("The database %1 is damaged.").arg(path);
}

Connection::Connection(const QString &path, OpenMode mode, QByteArrayView key)
    : m_path(path)
{
    // Opening a FIFO would wait for a writer that never comes, and a device is no store: only a
    // regular file (also behind a link) or, when creating, no file at all is opened.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("not a regular file: ") + path);
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (opened != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                     : QString::fromUtf8(sqlite3_errstr(opened));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseError(opened, message + QStringLiteral(": ") + path);
    }
    try {
        // Another connection (an export, an import, a second instance) may hold a read for a
        // moment; a write waits for it instead of failing with "database is locked".
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        const int keyed = sqlite3_key(m_db, key.constData(), static_cast<int>(key.size()));
        if (keyed != SQLITE_OK)
            fail(keyed);
        // The key is checked only when a page is read; a wrong one must fail now, not on the
        // first write, where it would turn into a second, empty database.
        exec("SELECT count(*) FROM sqlite_master;");
        Statement version = prepare("PRAGMA cipher_version;");
        if (!version.step() || version.text(0).isEmpty())
            throw DatabaseError(SQLITE_MISUSE, QStringLiteral("the database engine has no encryption (not SQLCipher)"));
        m_opened = true;
    } catch (const DatabaseError &error) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseError(error.code(), error.message() + QStringLiteral(": ") + path);
    }
}

Connection::~Connection()
{
    for (const auto &[text, cached] : m_cached)
        sqlite3_finalize(cached.statement);
    sqlite3_close_v2(m_db);
}

void Connection::fail(int code)
{
    const DatabaseError error(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (m_opened && (error.isDamage() || failedPageCheck(code)))
        failDamaged();
    throw error;
}

// SQLCipher reports a page that fails its check under the key by setting the bare SQLITE_ERROR on
// the connection, with no message of its own, and hands the page on as zeros. The engine finds
// most such pages malformed at once; a page that zeros leave valid (the last page of a long
// value, a free page) passes, and the bare error comes with the step that read it or the next
// one. Errors of the SQL itself (a syntax error, a missing table or column, a failed constraint)
// always carry their own message or code, so a bare SQLITE_ERROR, on a file that has already been
// read under its key, is a damaged page.
bool Connection::failedPageCheck(int code) const
{
    return code == SQLITE_ERROR && sqlite3_extended_errcode(m_db) == SQLITE_ERROR
        && std::strcmp(sqlite3_errmsg(m_db), sqlite3_errstr(SQLITE_ERROR)) == 0;
}

void Connection::failDamaged()
{
    m_damaged = true;
    throw DatabaseError(SQLITE_CORRUPT, damagedMessage(m_path));
}

Statement Connection::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(code);
    }
    return Statement(*this, statement);
}

Statement Connection::prepareCached(const char *sql)
{
    const auto found = m_cached.find(sql);
    if (found != m_cached.end()) {
        if (found->second.inUse)
            return prepare(sql);
        found->second.inUse = true;
        return Statement(*this, found->second.statement, &found->second.inUse);
    }
    Statement prepared = prepare(sql);
    sqlite3_stmt *statement = std::exchange(prepared.m_statement, nullptr);
    CachedStatement &cached = m_cached.emplace(sql, CachedStatement{statement, true}).first->second;
    return Statement(*this, statement, &cached.inUse);
}

void Connection::exec(const char *sql)
{
    Statement statement = prepare(sql);
    while (statement.step()) {
    }
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

std::optional<ContentMark> Connection::contentMark()
{
    if (sqlite3_get_autocommit(m_db) == 0)
        return std::nullopt;
    Statement dataVersion = prepare("PRAGMA data_version;");
    Statement schemaVersion = prepare("PRAGMA schema_version;");
    if (!dataVersion.step() || !schemaVersion.step())
        return std::nullopt;
    return ContentMark{sqlite3_total_changes(m_db), dataVersion.int64(0), schemaVersion.int64(0)};
}

Statement::Statement(Connection &connection, sqlite3_stmt *statement, bool *cachedInUse)
    : m_connection(&connection)
    , m_statement(statement)
    , m_cachedInUse(cachedInUse)
{
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_cachedInUse(std::exchange(other.m_cachedInUse, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_cachedInUse = std::exchange(other.m_cachedInUse, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release() noexcept
{
    if (!m_cachedInUse) {
        sqlite3_finalize(m_statement);
        return;
    }
    // The next user finds it as a fresh one: no row pending, no read lock held, no values bound
    // (the reset repeats the error of a failed step, which has been reported already).
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    *m_cachedInUse = false;
    m_cachedInUse = nullptr;
}

void Statement::check(int code)
{
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

Statement &Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    return bindUtf8(index, value.toUtf8());
}

Statement &Statement::bindUtf8(int index, const QByteArray &value)
{
    check(sqlite3_bind_text64(m_statement, index, value.constData(), static_cast<sqlite3_uint64>(value.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_statement, index));
    return *this;
}

Statement &Statement::bind(int index, const std::optional<QString> &value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement &Statement::bind(int index, std::optional<qint64> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

bool Statement::step()
{
    if (m_connection->m_damaged && !sqlite3_stmt_readonly(m_statement))
        m_connection->failDamaged();
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // sqlite3_step reports the generic code; the connection holds the specific one.
    m_connection->fail(sqlite3_errcode(m_connection->m_db));
}

void Statement::run()
{
    while (step()) {
    }
}

Statement &Statement::reset()
{
    // The code repeats the last step's error, which that step has reported already.
    sqlite3_reset(m_statement);
    return *this;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::text(int column) const
{
    return QString::fromUtf8(bytes(column));
}

QByteArray Statement::bytes(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray(data, size) : QByteArray();
}

QByteArray Statement::bytesInPlace(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QByteArray::fromRawData(data, size) : QByteArray();
}

ValueReader::ValueReader(Connection &connection, const char *table, const char *column, qint64 rowid)
    : m_connection(connection)
{
    const int opened = sqlite3_blob_open(connection.m_db, "main", table, column, rowid, 0, &m_blob);
    if (opened != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        connection.fail(opened);
    }
}

ValueReader::~ValueReader()
{
    sqlite3_blob_close(m_blob);
}

qint64 ValueReader::size() const
{
    return sqlite3_blob_bytes(m_blob);
}

QByteArray ValueReader::start(qint64 count) const
{
    const int bytes = static_cast<int>(std::clamp<qint64>(count, 0, size()));
    QByteArray read(bytes, Qt::Uninitialized);
    const int done = sqlite3_blob_read(m_blob, read.data(), bytes, 0);
    if (done != SQLITE_OK)
        m_connection.fail(done);
    return read;
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.exec("BEGIN IMMEDIATE;");
}

Transaction::~Transaction()
{
    if (m_committed)
        return;
    try {
        m_connection.exec("ROLLBACK;");
    } catch (const std::exception &) {
        // The engine may have rolled back already (a full disk, an I/O error); nothing is left
        // to undo then.
    }
}

void Transaction::commit()
{
    m_connection.exec("COMMIT;");
    m_committed = true;
}

} // namespace ostrelle::sql
