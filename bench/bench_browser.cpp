// Speed of the record browser's logic on a temporary store of 10,000 records in 500 folders,
// five levels deep, built at small Argon2 costs. Each figure includes its database reads.
//   folder view rebuild: read the folders into the tree, read every record row, build the rows
//     with the current folder five levels deep                          goal < 50 ms
//   title search: the query, the result tree and its rows (the folder tree as the last load
//     left it)                                                           goal < 10 ms
#include "../tests/store/store_builder.h"
#include "browser/folder_tree.h"
#include "browser/folder_view.h"
#include "browser/title_search.h"
#include "store/credential.h"
#include "store/sqlite.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

using namespace ostrelle;

namespace {

constexpr int recordCount = 10000;
// Folders per level, 500 in all; each folder's parent is on the level above.
constexpr std::array<int, 5> levelSizes{10, 40, 100, 150, 200};

class BenchStore {
    // First in, last out: the folder outlives the store's open connection.
    test::BuiltStore m_built;

public:
    BenchStore()
    {
        if (!m_built.isBuilt())
            std::abort();
        store = m_built.unlock();
        if (!store->authenticated)
            std::abort();
        sql::Connection &db = *store->database_connection;
        db.exec("BEGIN;");
        qint64 levelStart = 0;
        qint64 previousStart = 0;
        int previousSize = 0;
        for (int level = 0; level < static_cast<int>(levelSizes.size()); ++level) {
            for (int i = 0; i < levelSizes[level]; ++i) {
                const qint64 parent = level == 0 ? -1 : previousStart + i % previousSize;
                const QString description = i % 7 == 0 ? QStringLiteral("folder notes") : QString();
                const qint64 id = store->create_folder(QStringLiteral("Folder %1.%2").arg(level + 1).arg(i), description,
                                                       parent, i, std::nullopt, -1, std::nullopt);
                if (i == 0)
                    levelStart = id;
                deepestFolder = id;
            }
            previousStart = levelStart;
            previousSize = levelSizes[level];
        }
        const QString properties = QStringLiteral(
            "[{\"label\":\"login name\",\"value\":\"alice@example.org\",\"type\":\"name\"},"
            "{\"label\":\"password\",\"value\":\"Zq7-mR4k-Lp2x-Vn8w\",\"type\":\"password\"}]");
        for (int record = 1; record <= recordCount; ++record) {
            const auto saved = store->save_password(0, QStringLiteral("Record %1").arg(record), properties,
                                                    QStringLiteral("notes"), record % 500 + 1, -1, std::nullopt, -1,
                                                    std::nullopt);
            if (saved.success && record % 500 + 1 == deepestFolder)
                currentRecord = saved.id;
        }
        // The list's moves give positions; a new record has none.
        db.exec("UPDATE Passwords SET position = ID;");
        db.exec("COMMIT;");
        if (currentRecord < 1)
            std::abort();
    }

    sql::Connection &db() { return *store->database_connection; }

    std::unique_ptr<Credential> store;
    qint64 deepestFolder = 0;
    qint64 currentRecord = 0;
};

BenchStore &benchStore()
{
    static BenchStore instance;
    return instance;
}

void BM_FolderViewRebuild(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    qsizetype rows = 0;
    for (auto _ : state) {
        const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
        const QList<browser::ListRow> view = browser::folderViewRows(tree, browser::readRecordRows(bench.db()),
                                                                     bench.deepestFolder, bench.currentRecord);
        rows = view.size();
        benchmark::DoNotOptimize(view);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FolderViewRebuild)->Unit(benchmark::kMillisecond);

// Search terms by the number of hits: 111 ("Record 12": 12, 120-129, 1200-1299), 1,111
// ("Record 7") and all 10,000 ("Record").
void BM_TitleSearch(benchmark::State &state)
{
    static const QStringList terms{QStringLiteral("Record 12"), QStringLiteral("Record 7"), QStringLiteral("Record")};
    const QString term = terms.at(state.range(0));
    BenchStore &bench = benchStore();
    const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
    qsizetype rows = 0;
    for (auto _ : state) {
        const browser::SearchResult result = browser::buildSearchResult(tree, browser::searchTitles(bench.db(), term));
        const browser::SearchListing listing = browser::searchRows(tree, result, term);
        rows = listing.rows.size();
        benchmark::DoNotOptimize(listing);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(term.toStdString());
}
BENCHMARK(BM_TitleSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
