#pragma once
// The credential store: the keys and costs of one unlocked store and the cryptographic
// operations that every window uses.
#include "store/credential_rows.h"
#include "store/derivation_memory.h"
#include "store/secret_bytes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ostrelle {

namespace sql {
class Connection;
}

// A failure of the cipher or of Argon2, or costs and a salt that Argon2 must not be run with.
// The message never holds a key, a password or any plain text.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Result of Credential::argon2_generate.
struct Argon2Result {
    SecretBytes hash;         // the 32 raw bytes of the Argon2 output
    double milliseconds = 0;  // the time the derivation took, fraction included
};

// Result of Credential::argon_encrypt_record.
struct RecordCipherTexts {
    double milliseconds = 0;  // the derivation of the row key and the first encryption
    QByteArray encr_string2;  // cipher text of the second text; empty when that text is empty
    QByteArray encr_string;   // cipher text of the first text
};

// Result of Credential::argon_decrypt_record.
struct RecordPlainTexts {
    double milliseconds = 0;  // the derivation of the row key and the first decryption
    QByteArray data;          // plain bytes of the first cipher text (UTF-8 under the right key)
    QByteArray data2;         // plain bytes of the second cipher text; empty when that is empty
};

// One credential store. Built with the default constructor (the empty master password) it reads
// no file, holds no keys and is not authenticated: it then serves only for the cipher and the
// key derivation, which use none of its fields. The unlock from a master password fills the
// fields below and opens the database.
//
// Text arguments of the cryptographic operations are raw bytes: a text is passed as its UTF-8
// bytes, a key or an Argon2 hash as it is.
class Credential {
public:
    // The empty master password: reads no file, authenticated stays false. (The unlock from a
    // master password is a constructor of its own, which takes this path for the empty text.)
    Credential();
    // The unlock: reads "s", derives the master key, decrypts "y" and opens "d". Ends with
    // authenticated true, or false for a wrong master password or when "s" or "y" cannot be
    // read as files (showing "Error accessing file." then). The empty text reads nothing.
    // Throws UnlockError (naming the file) for a damaged file (also one that is no regular file
    // or larger than 1 MiB, and stored numbers beyond their ranges: costs beyond
    // machineArgonLimits), a missing entry, a master key that cannot be derived, and a database
    // that cannot be opened as a file (missing, a folder, a FIFO, not readable), that its key
    // does not open or that lacks the store's tables.
    //
    // A wrong master password and a damaged "y" are told apart by what the master key gives,
    // the cipher having no integrity check: random bytes under a wrong key, where the right one
    // gives mostly hex digits even from a damaged file (see credential_unlock.cpp). So "y" is
    // damaged when the right key gives no complete hex form of a JSON object, and whatever the
    // key when it is not Base64 or too short to hold the credentials; a wrong master password
    // shows nothing.
    explicit Credential(const QString &masterPassword);
    ~Credential();
    Credential(const Credential &) = delete;
    Credential &operator=(const Credential &) = delete;

    // --- The text cipher and the key derivation -------------------------------------------

    // AES-256-CFB128 of `plain` under the first 32 bytes of `keyText` (the settings key has 43,
    // an Argon2 hash exactly 32), with the fixed vector of sixteen zero bytes; the result is
    // Base64 in lines of 76 characters (toBase64Lines). Equal input gives equal output; the
    // empty text gives the empty text. Throws CryptoError for a key text shorter than 32 bytes.
    static QByteArray aes_encrypt(QByteArrayView plain, QByteArrayView keyText);

    // The inverse of aes_encrypt. Under another key it returns other bytes of the same length
    // and raises nothing: the cipher has no integrity check. Throws CryptoError when the text is
    // not Base64 (line breaks are skipped) or the key text is shorter than 32 bytes.
    static QByteArray aes_decrypt(const QByteArray &cipherText, QByteArrayView keyText);

    // aes_decrypt of a text read from a file, which may not be Base64 at all: std::nullopt then,
    // where aes_decrypt raises. Throws CryptoError for a key text shorter than 32 bytes.
    static std::optional<QByteArray> aesDecryptIfBase64(const QByteArray &cipherText, QByteArrayView keyText);

    // Argon2i (version 0x13, 4 lanes, 4 threads, no secret, no associated data) of `password`
    // and `salt`; `timeCost` passes, `memoryCost` in KiB. Throws CryptoError, before running,
    // for a salt shorter than 8 bytes, a time cost below 1, a memory cost below 32 KiB or costs
    // beyond the bound of this machine (machineArgonLimits), and afterwards for any error
    // Argon2 reports.
    // Its memory is mapped for the derivation alone and unmapped afterwards.
    static Argon2Result argon2_generate(QByteArrayView password, const QByteArray &salt,
                                        qint64 timeCost, qint64 memoryCost);
    // The same in `memory`, which keeps its mapping for the next derivation.
    static Argon2Result argon2_generate(QByteArrayView password, const QByteArray &salt,
                                        qint64 timeCost, qint64 memoryCost, DerivationMemory &memory);

    // The milliseconds that one aes_encrypt of the arguments takes; the cipher text is dropped.
    static double check_aes_encode(QByteArrayView plain, QByteArrayView keyText);

    // --- Per-record encryption (the row key derived from the record key and the row's salt) --

    // Derives the row key with argon2_generate(password, salt, calcCost, memoryCost) and
    // encrypts `text` and, when not empty, `text2` under it. Substitutions: an empty `password`
    // stands for local_db_record_encryption_key, a `calcCost` of exactly -1 for
    // argon_record_calc_cost, a `memoryCost` of exactly -1 for argon_mem_costs; every other value
    // goes to Argon2 as it is. Throws CryptoError like argon2_generate.
    RecordCipherTexts argon_encrypt_record(const QByteArray &text, QByteArrayView password,
                                           const QByteArray &salt, qint64 calcCost,
                                           qint64 memoryCost, const QByteArray &text2) const;

    // The inverse of argon_encrypt_record, with the same substitutions; an empty `text2` gives
    // an empty data2 without a cipher step. Wrong keys or costs give other bytes, no error.
    RecordPlainTexts argon_decrypt_record(const QByteArray &text, QByteArrayView password,
                                          const QByteArray &salt, qint64 calcCost,
                                          qint64 memoryCost, const QByteArray &text2) const;

    // 150 random characters from the lower-case, upper-case and digit classes of Password, at
    // least one a digit; the salt that prefills the encryption test. Creates a Password, so it
    // reads "o" (or writes the defaults when it is missing); the stored settings have no say.
    static QString argon_random_salt();

    // --- Fields: the keys and costs loaded by the unlock (the file each comes from) ----------

    qint64 argon_calc_costs = 0;           // Argon2 time cost of the master key ("s")
    qint64 argon_mem_costs = 0;            // Argon2 memory cost of the master key in KiB ("s");
                                           // the records are derived with it too
    QByteArray argon_salt;                 // the master key's salt, UTF-8 ("s")
    SecretBytes db_encryption_key;         // the key of the database "d" ("y")
    bool authenticated = false;            // true once the unlock has succeeded
    // The open connection to "d", set together with `authenticated`. Shared, so that the main
    // window can hold the connection it works on while it owns this store. The unlock leaves
    // this store its only owner; the connection closes with its last owner.
    std::shared_ptr<sql::Connection> database_connection;
    bool api_enabled = false;              // remote-database switch ("y")
    QString api_url;                       // remote-database address ("y")
    QString api_user;                      // remote-database user name ("y")
    QString api_password;                  // remote-database password ("y")
    SecretBytes local_db_record_encryption_key; // the password of every row key ("y")
    qint64 argon_record_calc_cost = 0;     // Argon2 time cost of records ("y")
    qint64 argon_record_memory_cost = 0;   // records' memory cost, shown only by the setup ("y")

    // --- The data files of the unlock ---------------------------------------------------------

    static QString settings_file();     // "s" in the data folder
    static QString credentials_file();  // "y" in the data folder

    // --- Record rows (table Passwords) ----------------------------------------------------------
    // These need an authenticated store; without its connection they throw sql::DatabaseError.
    // Optional arguments: a folder_id, remote_id or position of 0 or less, and an absent
    // date-time, are not written (NULL on insert, unchanged on update).

    // Inserts (id 0 or less) or updates the record under a new 80-character salt. A refused
    // insert gives success false, error "could not create record" and the database's message
    // (a locked file: "database is locked"); an update of an id that no row has gives success
    // false and error "the record no longer exists"; an update of a record whose stored
    // properties cannot all be read (readableProperties, or nested deeper than the program
    // reads) gives success false and error kPropertiesNotAllRead, since it would drop the part
    // that was not read. Other database errors of the update, and a
    // damaged file met by the insert, throw; nothing is written then either.
    // `storedStart`, for an update of a record whose description was read in part, is the start
    // it was read as (DescriptionStart::bytes): `description` then takes its place and the rest
    // of the stored description follows unchanged. A stored description that no longer begins
    // with it gives success false and error "the record changed since it was opened".
    SavePasswordResult save_password(qint64 id, const QString &title, const QString &properties,
                                     const QString &description, qint64 folder_id, qint64 remote_id,
                                     const std::optional<QDateTime> &synced_at, qint64 position,
                                     const std::optional<QDateTime> &updated_at,
                                     const QByteArray *storedStart = nullptr);
    // Reads and decrypts one record; a missing row derives no key. Throws RecordError when the
    // row's salt or texts cannot be used or do not decrypt to JSON and hex. Properties that are
    // JSON nested deeper than the program reads are not read: the record comes with none and
    // says so (FoundPassword::propertiesUnread). A description read in
    // part is checked only as far as it is read; a save reads it whole.
    FoundPassword find_password(qint64 id, const DescriptionRead &read = {});
    // The folder_id of one record, read from its row without decrypting it: 0 when the column
    // is NULL, std::nullopt when no row has the id. The same folder that find_password gives,
    // without its key derivation.
    std::optional<qint64> record_folder_id(qint64 id);
    // Notes a record about to be deleted; a database error shows "DB Error: ..." and gives false.
    bool add_deleted_password_record(qint64 id, const QString &title);
    // Removes one record; an id of 0 or less shows "ERROR". False when nothing was removed.
    bool delete_password(qint64 id);
    // The deletion as the record editor makes it: the entry of add_deleted_password_record, then
    // delete_password, in one transaction, so that the entry and the removal are stored together
    // or not at all. False, with nothing written, when delete_password gives false. Throws
    // sql::DatabaseError, with nothing written, for every database error: an entry that cannot
    // be written as "DB Error: " and the message (shown by the caller, not by the store), a
    // damaged page as it is, and a transaction that cannot begin or commit.
    bool deleteRecordNoted(qint64 id, const QString &title);
    qint64 passwords_count();

    // --- Folder rows (table Folders) -------------------------------------------------------------

    // The new folder's id, or -1 when the database refused the insert. parent_id below 1, a
    // position below 0 and an id below 1 (the database assigns one) are not written.
    qint64 create_folder(const QString &title, const QString &description, qint64 parent_id,
                         qint64 position, const std::optional<QDateTime> &synced_at, qint64 id,
                         const std::optional<QDateTime> &updated_at);
    // Selects by parent_id when that is 1 or more (the first child), otherwise by id.
    FoundFolder find_folder(qint64 id, qint64 parent_id);
    // Changes the folder `id`; parent_id and position below 0 are left unchanged. False when no
    // row has the id; database errors throw.
    bool update_folder(qint64 id, const QString &title, const QString &description, qint64 parent_id,
                       qint64 position, const std::optional<QDateTime> &synced_at,
                       const std::optional<QDateTime> &updated_at);

    // The memory of this store's derivations (the master key's and every row key's, all of one
    // memory cost), kept for as long as the store is open.
    const DerivationMemory &derivationMemory() const { return m_derivationMemory; }

private:
    mutable DerivationMemory m_derivationMemory;

    // The row key's inputs after the substitutions of argon_encrypt_record.
    QByteArrayView rowPassword(QByteArrayView password) const;
    qint64 rowCalcCost(qint64 calcCost) const;
    qint64 rowMemoryCost(qint64 memoryCost) const;
};

} // namespace ostrelle
