#include "store/credential.h"

#include "platform/data_folder.h"
#include "platform/small_file.h"
#include "store/argon_limits.h"
#include "store/local_database.h"
#include "store/settings_envelope.h"
#include "store/store_messages.h"
#include "store/stored_numbers.h"
#include "store/text_codec.h"

#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <optional>

namespace ostrelle {

namespace {

const QString accessError = QStringLiteral("Error accessing file.");

// The records' memory cost is only shown, and kept by the setup, so it need not suit this
// machine: any the setup of some machine may choose (none chooses more than the work bound).
constexpr IntegerRange kAnySetupMemory{ArgonLimits::kMinMemory, ArgonLimits::kMaxWork};

// Reads the entries of one data file by name; a missing entry or one of another type ends the
// unlock with an error that names the file and the entry, never its value.
class Entries {
public:
    Entries(const Json &object, const QString &file) : m_object(object), m_file(file) {}

    qint64 integer(const char *key, IntegerRange range = {}) const
    {
        const std::optional<qint64> value = integerMember(m_object, key, range);
        if (!value)
            throw invalid(key);
        return *value;
    }

    bool boolean(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_boolean())
            throw invalid(key);
        return value.get<bool>();
    }

    QByteArray utf8(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_string())
            throw invalid(key);
        const auto &text = value.get_ref<const std::string &>();
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }

    QString text(const char *key) const { return QString::fromUtf8(utf8(key)); }

private:
    const Json &at(const char *key) const
    {
        const auto found = m_object.find(key);
        if (found == m_object.end())
            throw invalid(key);
        return *found;
    }

    UnlockError invalid(const char *key) const
    {
        return UnlockError(QStringLiteral("The file %1 has no valid \"%2\" entry.").arg(m_file, QLatin1String(key)));
    }

    const Json &m_object;
    QString m_file;
};

// The content of "s" or "y". A file that cannot be read shows "Error accessing file." and gives
// nothing; one that is no regular file or larger than any data file is damaged.
std::optional<QByteArray> readDataFile(const QString &path)
{
    try {
        return platform::readSmallFile(path);
    } catch (const platform::SmallFileError &error) {
        if (error.isDamage())
            throw UnlockError(QString::fromUtf8(error.what()));
    }
    showStoreMessage(accessError);
    return std::nullopt;
}

UnlockError damagedCredentials(const QString &file)
{
    return UnlockError(QStringLiteral("The credentials file %1 is damaged.").arg(file));
}

// The cipher has no integrity check: a wrong master key shows only in what it makes of "y". The
// right key gives the hex form of a JSON object; a wrong one gives random bytes, of which 22 in
// 256 are hex digits. So the first kProbeLength characters tell the two apart: under the right
// key at least half of them are hex digits even when a character of the file is changed (that
// spoils one or two bytes and the one or two blocks of 16 after them, 33 bytes at most), while
// random bytes reach half about once in 10^33 tries. No complete credentials text is that short:
// the names of its eight entries alone take 136 characters, 272 hex digits.
constexpr qsizetype kProbeLength = 128;
constexpr qsizetype kRightKeyHexDigits = kProbeLength / 2;

bool openedByTheRightKey(QByteArrayView decrypted)
{
    const auto probe = decrypted.first(kProbeLength);
    const auto hexDigits = std::count_if(probe.begin(), probe.end(), [](char c) { return std::isxdigit(uchar(c)); });
    return hexDigits >= kRightKeyHexDigits;
}

// The JSON text of "y" under `masterKey`, or nothing for a wrong master key. Throws UnlockError
// for a file that no key opens (not Base64, or too short to hold the credentials) and for one
// that the right key opens but whose text is no complete hex form of a JSON object (cut short,
// a byte changed, another JSON value).
std::optional<SecretBytes> credentialsText(const QByteArray &content, QByteArrayView masterKey, const QString &file)
{
    std::optional<QByteArray> decrypted = Credential::aesDecryptIfBase64(content, masterKey);
    if (!decrypted)
        throw damagedCredentials(file);
    const SecretBytes hex(std::move(*decrypted));
    if (hex.size() < kProbeLength)
        throw damagedCredentials(file);
    if (!openedByTheRightKey(hex))
        return std::nullopt;
    std::optional<QByteArray> decoded = fromHexText(hex);
    if (!decoded)
        throw damagedCredentials(file);
    SecretBytes text(std::move(*decoded));
    const QByteArrayView json = text;
    if (!json.startsWith('{') || !json.endsWith('}'))
        throw damagedCredentials(file);
    return text;
}

// The engine's messages end in ": <file>"; the message names the file once, in front.
UnlockError databaseNotOpened(const QString &file, QString reason)
{
    const QString named = QStringLiteral(": ") + file;
    if (reason.endsWith(named))
        reason.chop(named.size());
    return UnlockError(QStringLiteral("The database %1 could not be opened: %2").arg(file, reason));
}

UnlockError costsBeyondLimits(const QString &file)
{
    return UnlockError(QStringLiteral("The file %1 is damaged: its Argon2 costs lie outside what one derivation may "
                                      "take on this machine.")
                           .arg(file));
}

} // namespace

QString Credential::settings_file()
{
    return platform::DataFolder::filePath(QStringLiteral("s"));
}

QString Credential::credentials_file()
{
    return platform::DataFolder::filePath(QStringLiteral("y"));
}

Credential::Credential(const QString &masterPassword)
{
    if (masterPassword.isEmpty())
        return;

    QString settingsPath;
    QString credentialsPath;
    QString databasePath;
    try {
        settingsPath = settings_file();
        credentialsPath = credentials_file();
        databasePath = LocalDatabase::file();
    } catch (const platform::DataFolderError &error) {
        throw UnlockError(QString::fromUtf8(error.what()));
    }

    const std::optional<QByteArray> settingsContent = readDataFile(settingsPath);
    if (!settingsContent)
        return;
    const Json settings = parseEnvelopeContent(*settingsContent, settingsKey(), EnvelopeForm::Hex);
    if (settings.is_discarded())
        throw UnlockError(QStringLiteral("The key-derivation settings file %1 is damaged.").arg(settingsPath));
    const Entries derivation(settings, settingsPath);
    argon_calc_costs = derivation.integer("argon-calc-costs");
    argon_mem_costs = derivation.integer("argon-mem-costs");
    argon_salt = derivation.utf8("argon-salt");
    const ArgonLimits limits = machineArgonLimits();
    if (!limits.allows(argon_calc_costs, argon_mem_costs))
        throw costsBeyondLimits(settingsPath);

    const std::optional<QByteArray> content = readDataFile(credentialsPath);
    if (!content)
        return;

    SecretBytes masterKey;
    try {
        // In the store's own memory, which the record keys use next, at the same memory cost.
        masterKey = argon2_generate(SecretBytes(masterPassword.toUtf8()), argon_salt, argon_calc_costs,
                                    argon_mem_costs, m_derivationMemory)
                        .hash;
    } catch (const CryptoError &error) {
        throw UnlockError(QStringLiteral("The master key could not be derived with the settings of %1: %2")
                              .arg(settingsPath, QString::fromUtf8(error.what())));
    }

    const std::optional<SecretBytes> decoded = credentialsText(*content, masterKey, credentialsPath);
    if (!decoded)
        return;
    // The keys and the API password are read from it into the wiping type; its own texts are
    // wiped before it goes, also when an entry is missing.
    Json credentials = parseSecretJson(*decoded);
    const auto wipeCredentials = qScopeGuard([&credentials] { wipeTexts(credentials); });
    if (!credentials.is_object())
        throw damagedCredentials(credentialsPath);
    const Entries entries(credentials, credentialsPath);
    db_encryption_key = SecretBytes(entries.utf8("local-db-encryption-key"));
    api_enabled = entries.boolean("api-enabled");
    api_url = entries.text("api-url");
    api_user = entries.text("api-user");
    api_password = entries.text("api-password");
    local_db_record_encryption_key = SecretBytes(entries.utf8("local-db-record-encryption-key"));
    argon_record_calc_cost = entries.integer("argon-record-calc-costs");
    argon_record_memory_cost = entries.integer("argon-record-mem-costs", kAnySetupMemory);
    wipeTexts(credentials);
    credentials.clear();
    // Every record read derives with the records' time cost and the master's memory cost.
    if (!limits.allows(argon_record_calc_cost, argon_mem_costs))
        throw costsBeyondLimits(credentialsPath);

    ConnectResult connected;
    try {
        connected = LocalDatabase().connect(db_encryption_key, databasePath);
    } catch (const sql::DatabaseError &error) {
        // The key comes from the credentials that the master key has just opened, so a first
        // page that fails its check under it is damage, not a wrong key.
        if (error.isDamage())
            throw UnlockError(sql::Connection::damagedMessage(databasePath));
        throw databaseNotOpened(databasePath, error.message());
    }
    // A file error (missing, a folder, a FIFO, not readable): the user must learn which file.
    if (!connected.success)
        throw databaseNotOpened(databasePath, connected.message);
    database_connection = connected.db;
    authenticated = true;
}

} // namespace ostrelle
