#pragma once
// Writing a new or changed credential store from the setup window's values: the key-derivation
// settings "s", the credentials "y" under the master key, and a new database "d" when one is
// needed. No widgets here.
#include "store/json.h"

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
};

// A save that did not complete. The message says what failed, never a key or a password; the
// store's files are as they were before the save.
class SetupSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new 200-character salt for the master key from the character classes of the generator
// settings "o"; from all four classes when those settings switch none on.
QString drawMasterSalt();

Json keyDerivationSettingsJson(const SetupValues &values, const QString &salt);
Json credentialsJson(const SetupValues &values);

// Saves the store: derives the master key from the master password and `salt` with the master
// costs, prepares "s", "y" and, when "d" is missing or `dropDatabase` replaces it, a new empty
// database, and then puts all of them in place together. Throws SetupSaveError, leaving every
// file as it was.
void saveSetup(const SetupValues &values, const QString &salt, bool dropDatabase, const StoreFiles &files);

} // namespace ostrelle::unlock
