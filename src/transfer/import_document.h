#pragma once
// Reading an opened export document on its way into the store: the form shown in the import
// window, the check for the members every entry needs, and the strict reading of every entry
// before anything is written. No widgets here.
#include "store/json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ostrelle::transfer {

// How deep the document is read: a record's properties stand three levels down in it (the
// document, its list of records, the record), and every record the program reads (its
// properties at most kMaxJsonDepth deep) must come back in from its export.
inline constexpr int kDocumentDepth = kMaxJsonDepth + 3;

// An import that cannot be done or was undone. The message names the entry (its place in the
// document and its id) or the database's error, never a title or a value.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The document in a text: the JSON object it holds, or an empty object when the text is blank,
// does not parse or holds something other than an object.
Json parsedJson(const QString &text);

// An opened export file as the window shows it: the document written out again with one member
// or element per line, when the opened text is a JSON object with "passwords"; std::nullopt for
// any other text, which the window shows as it is. Characters that a text area would give back
// changed (no-break space, line and paragraph separators) are written as \u escapes.
std::optional<QString> indentedDocument(const QByteArray &opened);

// The same with the document as parsed, so that a large one is parsed once on its way to the
// check and the import.
struct IndentedDocument {
    Json document;
    QString text;
};
std::optional<IndentedDocument> readIndentedDocument(const QByteArray &opened);

// How many texts the import has parsed as documents in this process: one reading serves the
// check and the import, which tests see here.
std::size_t documentParses();

// The outcome of the member check of the import window.
struct DocumentCheck {
    // The text to show from now on: the text given, or, when that did not parse as JSON, the
    // same with typographic double quotes (U+201C, U+201D) turned into ASCII ones.
    QString text;
    bool valid = false;
    // The members found missing, in the order found; empty when the document is valid, and also
    // when a list or an entry is not of the JSON kind it must be.
    QStringList missing;
    // "missing key: " and the names joined by ", "; empty when no member was found missing.
    QString message() const;
    // The first list or entry that is not of the JSON kind it must be, as in `"passwords" is not
    // a list` or `record 2 is not an object` (entries counted from 1); empty when there is none.
    QString wrongKind;
    // The document that was checked, parsed from `text`; an empty object when that is not a
    // JSON object.
    Json document = Json::object();
};

// Checks that every record has "title", "description", "properties", "folder_id",
// "remote_id", "synced_at" and "position" (the walk over the records ends at the first member
// missing), every property "label", "value" and "type" (the walk over one record's properties
// ends at the first missing), and every folder "title", "id", "parent_id", "position",
// "remote_id" and "synced_at" (the walk ends at the first missing); "passwords" and "folders"
// must be there. Only presence is checked here; readImportEntries checks the values.
DocumentCheck checkDocument(const QString &text);
// The same for a text whose parse is at hand: the document of readIndentedDocument for `text`.
DocumentCheck checkDocument(const QString &text, Json parsed);

// One record of the document, read and checked.
struct ImportRecord {
    qint64 id = 0;          // an id below 1 is always added
    QString title;
    QString properties;     // the properties list as compact JSON text
    QString description;
    qint64 folder_id = 0;
    qint64 remote_id = 0;
    qint64 position = 0;
    std::optional<QDateTime> synced_at;   // none when absent or ""
    std::optional<QDateTime> updated_at;  // none when absent or ""
};

// One folder of the document, read and checked. Its "remote_id" is not imported.
struct ImportFolder {
    qint64 id = 0;          // an id below 1 is added under a new id
    QString title;
    QString description;    // "" when absent
    qint64 parent_id = 0;
    qint64 position = 0;
    std::optional<QDateTime> synced_at;
    std::optional<QDateTime> updated_at;
};

struct ImportEntries {
    std::vector<ImportRecord> passwords;
    std::vector<ImportFolder> folders;
};

// Reads every entry of a document that checkDocument passed, in order, and checks each member
// it needs: ids and numbers are whole numbers, titles, descriptions and property members are
// texts, "properties" is a list of objects, dates are "" or yyyy-MM-dd HH:mm:ss (UTC), and no
// id of 1 or more appears twice in one list. Throws ImportError naming the first bad entry.
ImportEntries readImportEntries(const Json &document);

// A date-time as the store writes it: yyyy-MM-dd HH:mm:ss in UTC, exactly; std::nullopt for
// any other text.
std::optional<QDateTime> parseStoreDateTime(const QString &text);

} // namespace ostrelle::transfer
