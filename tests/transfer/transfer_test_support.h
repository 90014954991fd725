#pragma once
// Shared by the transfer tests: the export fixture, a store-basic copy to unlock, and whole
// table contents to compare a store before and after.
#include "store_builder.h"
#include "store_test_support.h"
#include "store/credential.h"
#include "store/sqlite.h"
#include "test_registry.h"

#include <QStringList>

#include <memory>

namespace ostrelle::test {

const QString exportFixtureKey = QStringLiteral("Kp7mn-QRstu-9wxyz-ABCDE-Fgh2");

inline QByteArray exportFixtureFile()
{
    return fileBytes(fixturePath(QStringLiteral("export-basic/passwords-2026-12-16.ostx")));
}

inline QByteArray exportFixtureDocument()
{
    return fileBytes(fixturePath(QStringLiteral("export-basic/document.json")));
}

inline QString storeBasicMasterPassword()
{
    return fromStd(storeBasicExpected().at("master_password").get<std::string>());
}

// A copy of store-basic in a data folder of its own, unlocked.
class StoreBasic {
public:
    StoreBasic()
    {
        if (copyFixture(QStringLiteral("store-basic"), m_folder.path()))
            store = std::make_unique<Credential>(storeBasicMasterPassword());
    }
    bool isOpen() const { return store && store->authenticated; }
    sql::Connection &db() { return *store->database_connection; }

private:
    TemporaryDataFolder m_folder;

public:
    std::unique_ptr<Credential> store;
};

// The message of the `Error` that `operation` throws; empty when it throws none.
template<typename Error, typename Operation>
QString errorMessageOf(Operation operation)
{
    try {
        operation();
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

// Every row of the three tables the import may touch, column by column, in id order.
inline QStringList tableContents(sql::Connection &db)
{
    QStringList rows;
    for (const char *sql : {"SELECT * FROM Passwords ORDER BY ID;", "SELECT * FROM Folders ORDER BY ID;",
                            "SELECT * FROM DeletedPasswords ORDER BY ID;"}) {
        auto query = db.prepare(sql);
        while (query.step()) {
            QStringList columns;
            for (int column = 0; column < query.columnCount(); ++column)
                columns.append(query.isNull(column) ? QStringLiteral("<null>") : query.text(column));
            rows.append(columns.join(QLatin1Char('|')));
        }
    }
    return rows;
}

} // namespace ostrelle::test
