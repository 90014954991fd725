/*
 * Builds the files of a store under prepared names and then swaps them in as one. The settings
 * file holds the salt and costs that lead to the master key, and the credentials file, encrypted
 * with that key, holds the database keys, so the files work only as a set. The save and the
 * start-up repair take the prepared names from the same helper, which is how a repair finds what
 * an interrupted save left.
 */
#include "unlock/setup_save.h"

#include "store/credential.h"
#include "store/local_database.h"
#include "store/password.h"
#include "store/settings_envelope.h"
#include "unlock/replace_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrelle::unlock {

namespace {

// Every file of the store with its prepared name, in the order they are put in place.
QList<PreparedFile> preparedStoreFiles(const StoreFiles &files)
{
    // saveSetup relies on this order: it takes settings as 0, credentials as 1 and database as 2,
    // and drops the last entry when the database stays.
    QList<PreparedFile> prepared;
    for (const QString &target : {files.settings, files.credentials, files.database})
        prepared.append({preparedPath(target), target});
    return prepared;
}

} // namespace

QString drawMasterSalt()
{
    constexpr qint64 kSaltLength = 200;
    const Password generator;
    const bool anyClass =
        generator.lower_chars || generator.upper_chars || generator.numbers || generator.special_chars;
    // Without a class the generator answers "?", which Argon2 refuses as a salt.
    return generator.generate_password(kSaltLength, 0, true, true, true, true, !anyClass);
}

StoreFiles StoreFiles::inDataFolder()
{
    return {Credential::settings_file(), Credential::credentials_file(), LocalDatabase::file()};
}

QString StoreFiles::replacementMark() const
{
    return QFileInfo(settings).absoluteDir().filePath(QStringLiteral("replacing"));
}

Json keyDerivationSettingsJson(const SetupValues &values, const QString &salt)
{
    Json object = Json::object();
    object["argon-calc-costs"] = values.masterTime;
    object["argon-mem-costs"] = values.masterMemory;
    object["argon-salt"] = toStd(salt);
    return object;
}

Json credentialsJson(const SetupValues &values)
{
    Json object = Json::object();
    object["api-url"] = toStd(values.apiUrl);
    object["api-user"] = toStd(values.apiUser);
    object["api-password"] = toStd(values.apiPassword);
    object["api-enabled"] = values.apiEnabled;
    object["local-db-encryption-key"] = toStd(values.databaseKey);
    object["local-db-record-encryption-key"] = toStd(values.recordKey);
    object["argon-record-calc-costs"] = values.recordTime;
    object["argon-record-mem-costs"] = values.recordMemory;
    return object;
}

void saveSetup(const SetupValues &values, const QString &salt, bool dropDatabase, const StoreFiles &files,
               const ReplaceStepHook &afterStep)
{
    // An earlier replacement is finished or undone first: prepared files are always new, and
    // no mark from before may commit them half-written.
    try {
        repairStoreFiles(files);
    } catch (const ReplaceFilesError &error) {
        throw SetupSaveError(error.what());
    }
    QList<PreparedFile> prepared = preparedStoreFiles(files);
    // Asked only after the repair, which may just have put a database in place. Without a new one
    // the entry leaves the list, so neither the cleanup nor the replacement touches the existing
    // file.
    const bool newDatabase = dropDatabase || !QFile::exists(files.database);
    if (!newDatabase)
        prepared.removeLast();

    try {
        // Derived before the first write, so a failure here leaves no prepared file behind.
        const SecretBytes masterKey = Credential::argon2_generate(SecretBytes(values.masterPassword.toUtf8()),
                                                                  salt.toUtf8(), values.masterTime,
                                                                  values.masterMemory)
                                          .hash;
        const auto written = [&](const PreparedFile &file) {
            if (afterStep)
                afterStep(QStringLiteral("wrote ") + file.prepared);
        };
        // Encrypted with settingsKey() and not with the master key: the salt and costs inside are
        // needed to derive that key, so they must be readable before it exists.
        writeSettingsEnvelope(prepared[0].prepared, keyDerivationSettingsJson(values, salt), settingsKey(),
                              EnvelopeForm::Hex);
        written(prepared[0]);
        writeSettingsEnvelope(prepared[1].prepared, credentialsJson(values), masterKey, EnvelopeForm::Hex);
        written(prepared[1]);
        if (newDatabase) {
            // Wiped once the file is made; the text stays where the setup window shows it.
            const CreateDatabaseResult created =
                LocalDatabase().create_database(SecretBytes(values.databaseKey.toUtf8()), prepared[2].prepared);
            // A failed creation comes back as a result; throwing here sends it through the same
            // cleanup as the other failures.
            if (!created.success)
                throw SetupSaveError(created.message.isEmpty()
                                         ? "The database could not be created."
                                         : created.message.toStdString());
            written(prepared[2]);
        }
    } catch (const std::exception &error) {
        removePreparedFiles(prepared);
        if (dynamic_cast<const SetupSaveError *>(&error))
            throw;
        throw SetupSaveError(error.what());
    }

    // Kept out of the try block above: once the mark is written, the prepared files are the new
    // store, and removing them as that cleanup does would lose what the repair still has to
    // rename.
    try {
        replaceFilesTogether(prepared, files.replacementMark(), afterStep);
    } catch (const ReplaceFilesError &error) {
        throw SetupSaveError(error.what(), error.committed());
    }
}

void repairStoreFiles(const StoreFiles &files, const ReplaceStepHook &afterStep)
{
    // Passes all three names even if the interrupted save prepared only two, since nothing here
    // tells which kind of save it was; the repair works with the prepared files it finds.
    completeInterruptedReplacement(preparedStoreFiles(files), files.replacementMark(), afterStep);
}

} // namespace ostrelle::unlock
