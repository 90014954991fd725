#include "store/credential.h"

#include "platform/data_folder.h"
#include "platform/small_file.h"
#include "store/argon_limits.h"
#include "store/local_database.h"
#include "store/settings_envelope.h"
#include "store/store_messages.h"

#include <openssl/crypto.h>

#include <optional>

namespace ostrelle {

namespace {

const QString accessError = QStringLiteral("Error accessing file.");

// Wipes a buffer that held a key or decrypted credentials once it is no longer needed.
class Wiped {
public:
    explicit Wiped(QByteArray &bytes) : m_bytes(bytes) {}
    ~Wiped() { OPENSSL_cleanse(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    Wiped(const Wiped &) = delete;
    Wiped &operator=(const Wiped &) = delete;

private:
    QByteArray &m_bytes;
};

// Reads the entries of one data file by name; a missing entry or one of another type ends the
// unlock with an error that names the file and the entry, never its value.
class Entries {
public:
    Entries(const Json &object, const QString &file) : m_object(object), m_file(file) {}

    qint64 integer(const char *key) const
    {
        const Json &value = at(key);
        if (!value.is_number_integer())
            throw invalid(key);
        return value.get<qint64>();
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

    QByteArray masterKey;
    try {
        // In the store's own memory, which the record keys use next, at the same memory cost.
        masterKey = argon2_generate(masterPassword.toUtf8(), argon_salt, argon_calc_costs, argon_mem_costs,
                                    m_derivationMemory)
                        .hash;
    } catch (const CryptoError &error) {
        throw UnlockError(QStringLiteral("The master key could not be derived with the settings of %1: %2")
                              .arg(settingsPath, QString::fromUtf8(error.what())));
    }
    const Wiped wipeKey(masterKey);

    // Not a hex form (what a wrong master key gives) or not even Base64: a wrong master password.
    std::optional<QByteArray> decoded = decryptEnvelopeContent(*content, masterKey, EnvelopeForm::Hex);
    if (!decoded)
        return;
    const Wiped wipeDecoded(*decoded);
    // The only test of the master password: under another key the text is no JSON object.
    if (!decoded->startsWith('{') || !decoded->endsWith('}'))
        return;
    Json credentials = parseJson(*decoded);
    if (!credentials.is_object())
        throw UnlockError(QStringLiteral("The credentials file %1 is damaged.").arg(credentialsPath));
    const Entries entries(credentials, credentialsPath);
    db_encryption_key = entries.utf8("local-db-encryption-key");
    api_enabled = entries.boolean("api-enabled");
    api_url = entries.text("api-url");
    api_user = entries.text("api-user");
    api_password = entries.text("api-password");
    local_db_record_encryption_key = entries.utf8("local-db-record-encryption-key");
    argon_record_calc_cost = entries.integer("argon-record-calc-costs");
    argon_record_memory_cost = entries.integer("argon-record-mem-costs");
    credentials.clear();
    // Every record read derives with the records' time cost and the master's memory cost.
    if (!limits.allows(argon_record_calc_cost, argon_mem_costs))
        throw costsBeyondLimits(credentialsPath);

    ConnectResult connected;
    try {
        connected = LocalDatabase().connect(QString::fromUtf8(db_encryption_key), databasePath);
    } catch (const sql::DatabaseError &error) {
        throw UnlockError(QStringLiteral("The database %1 could not be opened: %2").arg(databasePath, error.message()));
    }
    if (connected.success) {
        database_connection = connected.db;
        authenticated = true;
    }
}

} // namespace ostrelle
