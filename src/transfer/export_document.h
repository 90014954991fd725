#pragma once
// The export: every record and folder of an unlocked store as one JSON document, sealed under a
// generated export key and written to the file the user chose. No widgets here; the export
// window asks for the master password and the file and calls these in turn.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ostrelle {
class Credential;
}

namespace ostrelle::transfer {

// An export that stopped: a record whose texts do not decrypt, a database error, a file that
// cannot be written. The message says what and which record id or file, never a value or a key.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A new export key: 24 letters and digits (at least one digit, no special character) in four
// groups of five and one of four joined by "-", 28 characters in all. Reads the generator
// settings "o" (or writes its defaults), whose stored choices have no say here.
QString generateExportKey();

// The compact document of `store` (an authenticated store): {"passwords":[...],"folders":[...]}
// with every record and folder whose title is not NULL, in ascending id. Each record costs one
// key derivation. NULL integers read 0 and NULL texts "". A record carries its properties as the
// record form shows them (readableProperties): the elements that can be read, "label", "value"
// and "type" as texts, so that the import takes back whatever the program opens. A record
// whose texts do not decrypt (to JSON properties and a hex description) is left out. Each
// record not exported whole is named in `leftOut`, when given, one sentence each: its title,
// its id and what was left out. Throws ExportError for a database error; nothing is left
// behind.
QByteArray buildExportDocument(Credential &store, QStringList *leftOut = nullptr);

// The content of an export file: the document of `store` sealed under `key`, then one line feed.
// Throws ExportError.
QByteArray sealedExport(Credential &store, const QString &key, QStringList *leftOut = nullptr);

// The explanation under "Not everything can be exported.": the first ten sentences of
// `leftOut`, how many more there are, and that the rest goes to the file chosen next.
QString leftOutExplanation(const QStringList &leftOut);

// "passwords-" + the date as yyyy-MM-dd + ".ostx"; the window passes the local date.
QString exportFileName(const QDate &date);

// Writes `content` to `path` through a temporary file that replaces the old one only once it is
// complete, so a failed write leaves no half file. The file is readable by its owner only (mode
// 0600), also when it replaces one of another mode. Throws ExportError naming the file.
void writeExportFile(const QString &path, const QByteArray &content);

// The page the key is printed on: "File: " and the path on a line of its own when a file has
// been written (`savedFile` not empty), then "encryption key: " and the key in double quotes.
QString printPageText(const QString &savedFile, const QString &key);

} // namespace ostrelle::transfer
