#pragma once
// Writing a new or changed credential store from the setup window's values: the key-derivation
// settings "s", the credentials "y" under the master key, and a new database "d" when one is
// needed. No widgets here.
#include "store/json.h"
#include "unlock/replace_files.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace ostrelle::unlock {

// What the setup window's form holds when it is saved (the checks have passed).
struct SetupValues {
    QString masterPassword;
    qint64 masterTime = 0;
    qint64 masterMemory = 0;
    QString apiUrl;
    QString apiUser;
    QString apiPassword;
    bool apiEnabled = false;
    QString databaseKey;
    QString recordKey;
    qint64 recordTime = 0;
    qint64 recordMemory = 0;
};

// The three files of a store.
struct StoreFiles {
    QString settings;    // "s"
    QString credentials; // "y"
    QString database;    // "d"
    // The files in the data folder.
    static StoreFiles inDataFolder();
    // The mark whose existence commits a replacement of the three ("replacing", beside "s").
    QString replacementMark() const;
};

// A save that did not complete. The message says what failed, never a key or a password. The
// store's files are as they were before the save, unless `committed`: then the new files count
// already and the repair at the next start puts the rest of them in place.
class SetupSaveError : public std::runtime_error {
public:
    explicit SetupSaveError(const std::string &message, bool committed = false)
        : std::runtime_error(message)
        , m_committed(committed)
    {
    }
    bool committed() const { return m_committed; }

private:
    bool m_committed;
};

// A new 200-character salt for the master key from the character classes of the generator
// settings "o"; from all four classes when those settings switch none on.
QString drawMasterSalt();

Json keyDerivationSettingsJson(const SetupValues &values, const QString &salt);
Json credentialsJson(const SetupValues &values);

// Saves the store: derives the master key from the master password and `salt` with the master
// costs, prepares "s", "y" and, when "d" is missing or `dropDatabase` replaces it, a new empty
// database, and then puts all of them in place together. `afterStep` is called after each
// prepared file is written and after each step of replaceFilesTogether; one that throws
// anything but a std::exception stops the save there as a crash would, cleaning up nothing.
// Throws SetupSaveError.
void saveSetup(const SetupValues &values, const QString &salt, bool dropDatabase, const StoreFiles &files,
               const ReplaceStepHook &afterStep = {});

// Run at start-up before any window reads the store: completes a replacement of "s", "y" and
// "d" that a crash interrupted after its mark, or removes what one left behind before it. So
// one of the two master passwords always opens the store. Throws ReplaceFilesError.
void repairStoreFiles(const StoreFiles &files, const ReplaceStepHook &afterStep = {});

} // namespace ostrelle::unlock
