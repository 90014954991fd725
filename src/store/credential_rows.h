#pragma once
// What the store's record and folder operations return, and the errors its unlock and lookups
// raise. Messages name files or ids, never a key, a password or a record value.
#include "store/json.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace ostrelle {

// An error that ends an unlock: a damaged data file, a missing entry in it, a master key that
// cannot be derived, a database that its key does not open. The message names the file.
class UnlockError : public std::runtime_error {
public:
    explicit UnlockError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A stored record whose texts do not decrypt to its properties JSON and hex description (a
// record key or cost that changed since it was saved). The message names the record's id.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Result of Credential::save_password.
// The error of an update refused because the stored properties could not all be read.
inline constexpr char kPropertiesNotAllRead[] = "its stored properties could not all be read";

struct SavePasswordResult {
    bool success = false;
    QString action;  // "created" or "updated"; empty on failure
    qint64 id = 0;   // the new row's id, or the id that was updated
    QString error;   // "could not create record" when the insert was refused, "the record no
                     // longer exists" when no row has the id of an update, kPropertiesNotAllRead
    QString message; // the database's own message of a refused insert
};

// The row behind a lookup: the update of a save writes back to it by its id.
struct PasswordRowset {
    bool exists = false;  // false when no row has the id
    qint64 id = 0;
};

// How much of a record's description Credential::find_password reads: all of it while its
// stored text is at most `wholeUpTo` bytes (-1: always), otherwise no more than the first
// `startBytes` bytes of that text. Opening a record whose description runs to tens of megabytes
// then costs what its start costs.
struct DescriptionRead {
    qint64 wholeUpTo = -1;
    qint64 startBytes = 0;
};

// Of a description read only in part: the UTF-8 bytes of its start as stored, and how many
// bytes follow them, give or take one (and at least one).
struct DescriptionStart {
    QByteArray bytes;
    qint64 restBytes = 0;
};

// Result of Credential::find_password. A lookup of an id that no row has gives id 0,
// folder_id 0, empty texts and an empty properties array.
struct FoundPassword {
    QString title;
    qint64 id = 0;
    qint64 folder_id = 0;                // 0 when the record is in no folder
    Json properties = Json::array();     // the parsed properties JSON
    // Empty, or why the stored properties are not read at all: JSON nested deeper than the
    // program reads (propertiesNestedTooDeep()). `properties` is then the empty list.
    QString propertiesUnread;
    QString description;                 // decrypted and decoded from its hex form
    std::optional<DescriptionStart> descriptionStart; // set when `description` is only its start
    PasswordRowset rowset;
};

// Result of Credential::find_folder. NULL columns and a missing folder read as "" and 0.
struct FoundFolder {
    QString title;
    QString description;
    qint64 id = 0;
    qint64 parent_id = 0;
};

} // namespace ostrelle
