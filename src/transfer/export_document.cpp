#include "transfer/export_document.h"

#include "store/credential.h"
#include "store/json.h"
#include "store/password.h"
#include "store/record_properties.h"
#include "store/row_support.h"
#include "store/text_codec.h"
#include "transfer/export_import.h"

#include <QSaveFile>

#include <optional>

namespace ostrelle::transfer {

namespace {

std::string stdString(const QByteArray &bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The record as the user knows it: its title in quotes, cut short when long, and its id.
QString recordName(qint64 id, const QByteArray &titleBytes)
{
    constexpr qsizetype kShownCharacters = 40;
    QString title = QString::fromUtf8(titleBytes);
    if (title.size() > kShownCharacters) {
        const qsizetype cut = title.at(kShownCharacters - 1).isHighSurrogate() ? kShownCharacters - 1 : kShownCharacters;
        title = title.left(cut) + QChar(0x2026);
    }
    return QStringLiteral("\"%1\" (record %2)").arg(title).arg(id);
}

// One record object from a row of the query in records(), members in the order written, with
// the properties that can be read; nothing for a record whose texts do not decrypt. Each record
// not taken whole is named in `leftOut`.
std::optional<Json> recordObject(const Credential &store, const sql::Statement &row, QStringList &leftOut)
{
    const qint64 id = row.int64(0);
    const QString name = recordName(id, row.bytes(1));
    const auto notTaken = [&](const QString &reason) {
        leftOut.append(QStringLiteral("%1 was not exported: %2.").arg(name, reason));
        return std::nullopt;
    };
    RecordPlainTexts plain;
    try {
        plain = store.argon_decrypt_record(row.bytes(8), QByteArray(), row.bytes(9), -1, -1, row.bytes(7));
    } catch (const CryptoError &error) {
        return notTaken(QStringLiteral("its texts could not be decrypted (%1)").arg(QString::fromUtf8(error.what())));
    }
    // A record saved without properties has none, as when the record form opens it.
    const std::optional<StoredProperties> parsed = parseStoredProperties(plain.data);
    if (!parsed)
        return notTaken(QStringLiteral("its properties are not JSON"));
    QStringList unread;
    if (parsed->tooDeep)
        unread.append(propertiesNestedTooDeep());
    const std::optional<QByteArray> description = fromHexText(plain.data2);
    if (!description)
        return notTaken(QStringLiteral("its description is not in hex form"));
    // The properties as the record form shows them, which the import takes back.
    ReadableProperties properties = readableProperties(parsed->value);
    unread.append(properties.unread);
    if (!unread.isEmpty())
        leftOut.append(QStringLiteral("%1 was exported without the properties that could not be read: %2.")
                           .arg(name, unread.join(QStringLiteral("; "))));

    Json record = Json::object();
    record.get_ref<Json::object_t &>().reserve(9);
    record["id"] = id;
    record["title"] = stdString(row.bytes(1));
    record["folder_id"] = row.int64(2);
    record["remote_id"] = row.int64(3);
    record["position"] = row.int64(4);
    record["synced_at"] = stdString(row.bytes(5));
    record["updated_at"] = stdString(row.bytes(6));
    record["description"] = stdString(*description);
    record["properties"] = std::move(properties.list);
    return record;
}

void appendCompact(std::string &text, const Json &value)
{
    text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends the list of records in its compact form, one record at a time: the same text as the
// list dumped whole, without holding thousands of parsed records at once.
void appendRecords(std::string &text, Credential &store, sql::Connection &db, QStringList &leftOut)
{
    sql::Statement query = db.prepare(
        "SELECT ID, title, folder_id, remote_id, position, synced_at, updated_at, description, properties, salt "
        "FROM Passwords WHERE title IS NOT NULL ORDER BY ID;");
    text += '[';
    bool first = true;
    while (query.step()) {
        const std::optional<Json> record = recordObject(store, query, leftOut);
        if (!record)
            continue;
        if (!first)
            text += ',';
        first = false;
        appendCompact(text, *record);
    }
    text += ']';
}

Json folders(sql::Connection &db)
{
    Json list = Json::array();
    sql::Statement query = db.prepare(
        "SELECT ID, title, description, parent_id, remote_id, position, synced_at, updated_at "
        "FROM Folders WHERE title IS NOT NULL ORDER BY ID;");
    while (query.step()) {
        Json folder = Json::object();
        folder["id"] = query.int64(0);
        folder["title"] = stdString(query.bytes(1));
        folder["description"] = stdString(query.bytes(2));
        folder["parent_id"] = query.int64(3);
        folder["remote_id"] = query.int64(4);
        folder["position"] = query.int64(5);
        folder["synced_at"] = stdString(query.bytes(6));
        folder["updated_at"] = stdString(query.bytes(7));
        list.push_back(std::move(folder));
    }
    return list;
}

} // namespace

QString generateExportKey()
{
    return Password().generate_password(24, 6, false, true, true, true, true);
}

QByteArray buildExportDocument(Credential &store, QStringList *leftOut)
{
    // {"passwords":[...],"folders":[...]} as compactJson writes it.
    std::string text = "{\"passwords\":";
    QStringList named;
    try {
        sql::Connection &db = openConnection(store.database_connection);
        appendRecords(text, store, db, named);
        text += ",\"folders\":";
        appendCompact(text, folders(db));
    } catch (const sql::DatabaseError &error) {
        if (error.isDamage())
            throw ExportError(error.message() + QStringLiteral(" Nothing was exported."));
        throw ExportError(QStringLiteral("The records could not be read: %1. Nothing was exported.")
                              .arg(error.message()));
    }
    text += '}';
    if (leftOut)
        *leftOut = std::move(named);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray sealedExport(Credential &store, const QString &key, QStringList *leftOut)
{
    const QByteArray document = buildExportDocument(store, leftOut);
    QByteArray sealed;
    try {
        sealed = ExportImport::encrypt(key, document);
    } catch (const CryptoError &error) {
        throw ExportError(QStringLiteral("The export file could not be sealed. %1 Nothing was exported.")
                              .arg(QString::fromUtf8(error.what())));
    }
    if (sealed.isEmpty())
        throw ExportError(QStringLiteral("The export key could not be used. Nothing was exported."));
    sealed.append('\n');
    return sealed;
}

QString leftOutExplanation(const QStringList &leftOut)
{
    constexpr qsizetype kNamed = 10;
    QStringList lines = leftOut.mid(0, kNamed);
    if (leftOut.size() > kNamed)
        lines.append(QStringLiteral("And %1 more records.").arg(leftOut.size() - kNamed));
    lines.append(QString());
    lines.append(QStringLiteral("Everything else is exported to the file you choose next."));
    return lines.join(QLatin1Char('\n'));
}

QString exportFileName(const QDate &date)
{
    return QStringLiteral("passwords-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".ostx");
}

void writeExportFile(const QString &path, const QByteArray &content)
{
    // The file holds every record in the clear once opened with its key: only its owner may read
    // it, whatever the umask or the mode of a file it replaces.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(content) != content.size() || !file.commit()) {
        const QString message =
            QStringLiteral("The export file could not be written: %1 (%2)").arg(path, file.errorString());
        file.cancelWriting();
        throw ExportError(message);
    }
}

QString printPageText(const QString &savedFile, const QString &key)
{
    QString text;
    if (!savedFile.isEmpty())
        text = QStringLiteral("File: ") + savedFile + QLatin1Char('\n');
    return text + QStringLiteral("encryption key: \"") + key + QLatin1Char('"');
}

} // namespace ostrelle::transfer
