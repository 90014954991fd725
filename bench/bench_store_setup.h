#pragma once
// The store the benchmarks measure: 10,000 records in 500 folders (20 at the top, the others
// below them), built at the small Argon2 costs of the test stores.
#include "../tests/common/store_builder.h"
#include "store/credential.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <QString>

namespace ostrelle::bench {

constexpr int recordCount = 10000;
constexpr int folderCount = 500;

inline const QString &recordProperties()
{
    static const QString properties = QStringLiteral(
        "[{\"label\":\"login name\",\"value\":\"alice@example.org\",\"type\":\"name\"},"
        "{\"label\":\"password\",\"value\":\"Zq7-mR4k-Lp2x-Vn8w\",\"type\":\"password\"},"
        "{\"label\":\"link\",\"value\":\"https://login.example.org/\",\"type\":\"url\"}]");
    return properties;
}

// Fills an unlocked, empty store; one transaction for the set-up only.
inline void fillStore(Credential &store)
{
    store.database_connection->exec("BEGIN;");
    for (int folder = 1; folder <= folderCount; ++folder)
        store.create_folder(QStringLiteral("Folder %1").arg(folder), QString(), folder > 20 ? folder % 20 + 1 : -1, -1,
                            std::nullopt, -1, std::nullopt);
    for (int record = 1; record <= recordCount; ++record)
        store.save_password(0, QStringLiteral("Record %1").arg(record), recordProperties(),
                            QStringLiteral("notes of record %1").arg(record), record % folderCount + 1, -1,
                            std::nullopt, -1, std::nullopt);
    store.database_connection->exec("COMMIT;");
}

// One Argon2 derivation at the records' costs of `spec`, timed alone, in seconds.
inline double recordDerivationSeconds(const test::StoreSpec &spec)
{
    static const QByteArray salt(80, 'x');
    return Credential::argon2_generate(spec.recordKey.toUtf8(), salt, spec.recordTimeCost, spec.memoryCost).milliseconds
        / 1000.0;
}

} // namespace ostrelle::bench
