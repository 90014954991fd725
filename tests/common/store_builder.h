#pragma once
// Writes a complete store ("s", "y" and "d") into a folder at small Argon2 costs, the way the
// setup does, so that tests and benchmarks can unlock it.
#include "store/credential.h"
#include "store/local_database.h"
#include "store/settings_envelope.h"
#include "store/sqlite.h"
#include "temporary_data_folder.h"

#include <QString>

#include <memory>

namespace ostrelle::test {

struct StoreSpec {
    QString masterPassword = QStringLiteral("Master password 1");
    qint64 timeCost = 1;
    qint64 memoryCost = 32;
    QString salt = QStringLiteral("a master salt of some length");
    QString databaseKey = QStringLiteral("database key of at least twenty characters");
    QString recordKey = QStringLiteral("record key of some length");
    qint64 recordTimeCost = 1;
};

inline Json derivationSettings(const StoreSpec &spec)
{
    Json settings = Json::object();
    settings["argon-calc-costs"] = spec.timeCost;
    settings["argon-mem-costs"] = spec.memoryCost;
    settings["argon-salt"] = toStd(spec.salt);
    return settings;
}

inline Json credentials(const StoreSpec &spec)
{
    Json object = Json::object();
    object["api-url"] = "";
    object["api-user"] = "";
    object["api-password"] = "";
    object["api-enabled"] = false;
    object["local-db-encryption-key"] = toStd(spec.databaseKey);
    object["local-db-record-encryption-key"] = toStd(spec.recordKey);
    object["argon-record-calc-costs"] = spec.recordTimeCost;
    object["argon-record-mem-costs"] = spec.memoryCost;
    return object;
}

inline void writeDerivationSettings(const QString &folder, const Json &settings)
{
    writeSettingsEnvelope(folder + QStringLiteral("/s"), settings, settingsKey(), EnvelopeForm::Hex);
}

// The master key that `spec`'s password, salt and costs give.
inline QByteArray masterKey(const StoreSpec &spec)
{
    return QByteArrayView(Credential::argon2_generate(spec.masterPassword.toUtf8(), spec.salt.toUtf8(), spec.timeCost,
                                                      spec.memoryCost)
                              .hash)
        .toByteArray();
}

// "y" under the master key of `spec`.
inline void writeCredentials(const QString &folder, const StoreSpec &spec, const Json &object)
{
    writeSettingsEnvelope(folder + QStringLiteral("/y"), object, masterKey(spec), EnvelopeForm::Hex);
}

// "s", "y" and a new "d" in `folder`; false when the database could not be created.
inline bool buildStore(const QString &folder, const StoreSpec &spec = {})
{
    writeDerivationSettings(folder, derivationSettings(spec));
    writeCredentials(folder, spec, credentials(spec));
    return LocalDatabase()
        .create_database(SecretBytes(spec.databaseKey.toUtf8()), folder + QStringLiteral("/d"))
        .success;
}

// A store built in a temporary data folder of its own; the data folder points there for as long
// as this object lives.
class BuiltStore {
public:
    explicit BuiltStore(StoreSpec spec = {})
        : m_spec(std::move(spec))
        , m_built(m_folder.isValid() && buildStore(m_folder.path(), m_spec))
    {
    }

    bool isBuilt() const { return m_built; }
    const StoreSpec &spec() const { return m_spec; }
    QString path() const { return m_folder.path(); }
    // A new unlock with the right master password.
    std::unique_ptr<Credential> unlock() const { return std::make_unique<Credential>(m_spec.masterPassword); }

private:
    TemporaryDataFolder m_folder;
    StoreSpec m_spec;
    bool m_built;
};

// A built store unlocked once for a whole test class: opened in initTestCase, closed in
// cleanupTestCase, so that every test works on the same connection.
class OpenStore {
public:
    // Whether the store was built and the unlock succeeded.
    bool open()
    {
        m_built = std::make_unique<BuiltStore>();
        if (!m_built->isBuilt())
            return false;
        m_store = m_built->unlock();
        return m_store->authenticated;
    }
    void close()
    {
        m_store.reset();
        m_built.reset();
    }

    sql::Connection &db() { return *m_store->database_connection; }
    // Another unlock of the same store, with a connection of its own.
    std::unique_ptr<Credential> unlockAgain() const { return m_built->unlock(); }

private:
    std::unique_ptr<BuiltStore> m_built;
    std::unique_ptr<Credential> m_store;
};

} // namespace ostrelle::test
