// Speed of the record browser's logic on a temporary store of 10,000 records in 500 folders,
// five levels deep, built at small Argon2 costs. Each figure includes its database reads.
//   folder view rebuild: read the folders into the tree, read the record rows it shows, build the
//     rows with the current folder five levels deep                     goal < 50 ms
//   the same as the first rebuild on a freshly unlocked store           goal < 50 ms
//   title search: the query, the result tree and its rows (the folder tree as the last load
//     left it)                                                           goal < 10 ms
//   the same as the first search on a freshly unlocked store           goal < 50 ms
//   the same, split: the query alone, and the result tree with its rows alone
//   the list: the rows of a rebuild or a search put into the record list widget (offscreen),
//     and the whole search of a key release: query, rows and the list
//   a paint of the list with a title of 100,000 characters             goal < 10 ms
//   a rebuild with a chain of 1,000 to 4,000 nested folders beside them   goal: well under 1 s
//   a search for the record at the bottom of a chain of 100,000 or 300,000 folders, put into the
//     list and drawn; the deepest folder closed and opened again; a folder near the top closed;
//     and the folder view rebuilt with the whole chain open          goal: a few seconds each
//   the folders alone read into the tree, as after a record's save
#include "../tests/common/store_builder.h"
#include "browser/folder_tree.h"
#include "browser/find.h"
#include "browser/folder_view.h"
#include "browser/paint_plan.h"
#include "browser/search_passwords_box.h"
#include "browser/title_search.h"
#include "store/credential.h"
#include "store/sqlite.h"

#include <QApplication>
#include <QElapsedTimer>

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
    const test::BuiltStore &built() const { return m_built; }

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
        const QList<browser::ListRow> view = browser::folderViewRows(
            tree, browser::readFolderViewRecords(bench.db(), tree, bench.deepestFolder), bench.deepestFolder,
            bench.currentRecord);
        rows = view.size();
        benchmark::DoNotOptimize(view);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FolderViewRebuild)->Unit(benchmark::kMillisecond);

// The first rebuild on a freshly unlocked store: its connection's page cache is empty, so every
// page that the rebuild reads comes from the file and is decrypted. The unlock itself (its
// derivation) is not timed. /0 reads the records the view shows, /1 every record, for
// comparison.                                                         goal < 50 ms
void BM_FirstRebuildAfterUnlock(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Credential> store = bench.built().unlock();
        if (!store->authenticated)
            std::abort();
        sql::Connection &db = *store->database_connection;
        state.ResumeTiming();
        const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(db));
        const QList<browser::RecordRow> records = state.range(0) == 0
                                                      ? browser::readFolderViewRecords(db, tree, bench.deepestFolder)
                                                      : browser::readRecordRows(db);
        const QList<browser::ListRow> view =
            browser::folderViewRows(tree, records, bench.deepestFolder, bench.currentRecord);
        rows = view.size();
        benchmark::DoNotOptimize(view);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FirstRebuildAfterUnlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Search terms by the number of hits: 111 ("Record 12": 12, 120-129, 1200-1299), 1,111
// ("Record 7") and all 10,000 ("Record").
const QStringList kTerms{QStringLiteral("Record 12"), QStringLiteral("Record 7"), QStringLiteral("Record")};

void BM_TitleSearch(benchmark::State &state)
{
    const QString term = kTerms.at(state.range(0));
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

// The first title search on a freshly unlocked store, its page cache empty: the query, the
// result tree and its rows. The unlock and the folder tree (read by the login's rebuild before
// any search) are not timed.                                          goal < 50 ms
void BM_FirstSearchAfterUnlock(benchmark::State &state)
{
    const QString term = kTerms.at(state.range(0));
    BenchStore &bench = benchStore();
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Credential> store = bench.built().unlock();
        if (!store->authenticated)
            std::abort();
        sql::Connection &db = *store->database_connection;
        const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(db));
        state.ResumeTiming();
        const browser::SearchResult result = browser::buildSearchResult(tree, browser::searchTitles(db, term));
        const browser::SearchListing listing = browser::searchRows(tree, result, term);
        rows = listing.rows.size();
        benchmark::DoNotOptimize(listing);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel(term.toStdString());
}
BENCHMARK(BM_FirstSearchAfterUnlock)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TitleSearchQuery(benchmark::State &state)
{
    const QString term = kTerms.at(state.range(0));
    BenchStore &bench = benchStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(browser::searchTitles(bench.db(), term));
    state.SetLabel(term.toStdString());
}
BENCHMARK(BM_TitleSearchQuery)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TitleSearchRows(benchmark::State &state)
{
    const QString term = kTerms.at(state.range(0));
    BenchStore &bench = benchStore();
    const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
    const QList<browser::RecordRow> hits = browser::searchTitles(bench.db(), term);
    for (auto _ : state) {
        const browser::SearchResult result = browser::buildSearchResult(tree, hits);
        benchmark::DoNotOptimize(browser::searchRows(tree, result, term));
    }
    state.SetLabel(term.toStdString());
}
BENCHMARK(BM_TitleSearchRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The rows of a search (or, for -1, of the rebuild) put into an empty list.
void BM_ListInsert(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
    QList<browser::ListRow> rows;
    if (state.range(0) < 0) {
        rows = browser::folderViewRows(tree, browser::readFolderViewRecords(bench.db(), tree, bench.deepestFolder),
                                       bench.deepestFolder, bench.currentRecord);
        state.SetLabel("folder view");
    } else {
        const QString term = kTerms.at(state.range(0));
        rows = browser::searchRows(tree, browser::buildSearchResult(tree, browser::searchTitles(bench.db(), term)), term)
                   .rows;
        state.SetLabel(term.toStdString());
    }
    SearchPasswordsBox list(nullptr);
    list.resize(232, 433);
    for (auto _ : state) {
        list.removeAllRows();
        list.appendRows(rows);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ListInsert)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A key release in the search field: the query, the result tree, and the list emptied and filled.
void BM_SearchKeyRelease(benchmark::State &state)
{
    const QString term = kTerms.at(state.range(0));
    BenchStore &bench = benchStore();
    const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
    SearchPasswordsBox list(nullptr);
    list.resize(232, 433);
    for (auto _ : state) {
        list.removeAllRows();
        const browser::SearchResult result = browser::buildSearchResult(tree, browser::searchTitles(bench.db(), term));
        list.appendRows(browser::searchRows(tree, result, term).rows);
    }
    state.SetLabel(term.toStdString());
}
BENCHMARK(BM_SearchKeyRelease)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One paint of the list with one row whose title has 100,000 characters: a folder with a
// description (title cut and icon), a folder without one and a record (the list's own drawing),
// and a search hit (the pieces of its highlight, cut).                goal < 10 ms
void BM_PaintLongTitle(benchmark::State &state)
{
    const QString title = QStringLiteral("Imported ") + QString(100000, QLatin1Char('w'));
    const browser::FolderTree tree = browser::FolderTree::build(
        {{1, 0, 0, title, QStringLiteral("notes")}, {2, 0, 1, title, QString()}});
    browser::Find find(nullptr);
    SearchPasswordsBox list(nullptr);
    list.resize(232, 433);
    list.CellTextPaint = [&](const browser::CellContext &cell) { return browser::planCellPaint(cell, find, tree); };
    const qint64 kind = state.range(0);
    const browser::RowKind rowKind = kind <= 1 ? browser::RowKind::Folder : browser::RowKind::Password;
    list.appendRows({{title, kind == 0 ? 1 : 2, rowKind, 0}});
    if (kind == 3)
        find.StringFormat.insert(0, browser::Find::highlight_middle(title, QStringLiteral("port"), false));
    static const char *const labels[] = {"folder with a description", "folder", "record", "search hit"};
    for (auto _ : state)
        benchmark::DoNotOptimize(list.viewport()->grab());
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_PaintLongTitle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);


// --- The folders read again after a record's save --------------------------------------------------

// The folder tree read and built from the bench store's 500 folders: what the list's rebuild
// after a record's save adds, now that a save no longer keeps the tree (a record's derivation
// at a real cost takes 10 ms or more).
void BM_FolderTreeLoad(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(browser::FolderTree::build(browser::FolderTree::readRows(bench.db())));
}
BENCHMARK(BM_FolderTreeLoad)->Unit(benchmark::kMillisecond);

// --- A deep chain of folders ---------------------------------------------------------------------

// A folder chain `depth` deep (each folder inside the one before) with a record in the deepest,
// written beside the bench store's folders inside a savepoint that the benchmark rolls back.
class DeepChain {
public:
    DeepChain(sql::Connection &db, qint64 depth)
        : m_db(db)
    {
        m_db.exec("SAVEPOINT deep_chain;");
        sql::Statement top = m_db.prepare("SELECT COALESCE(MAX(ID), 0) FROM Folders;");
        top.step();
        const qint64 first = top.int64(0) + 1;
        deepest = first + depth - 1;
        m_db.prepare("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                     "INSERT INTO Folders (ID, parent_id, position, title) "
                     "SELECT ? + i, CASE WHEN i = 0 THEN NULL ELSE ? + i - 1 END, i, 'Level ' || i FROM n;")
            .bind(1, depth)
            .bind(2, first)
            .bind(3, first)
            .run();
        m_db.prepare("INSERT INTO Passwords (title, folder_id, position) VALUES ('At the bottom', ?, 0);")
            .bind(1, deepest)
            .run();
    }
    ~DeepChain() { m_db.exec("ROLLBACK TO deep_chain; RELEASE deep_chain;"); }

    qint64 deepest = 0;

private:
    sql::Connection &m_db;
};

// A rebuild of the folder view with a chain of /n folders beside the 500 of the bench store:
// the folders read into the tree and the rows built, /n/0 with no current folder, /n/1 with the
// deepest folder current (every folder of the chain open). goal: well under a second at 4,000
void BM_DeepChainRebuild(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    DeepChain chain(bench.db(), state.range(0));
    const qint64 current = state.range(1) == 0 ? 0 : chain.deepest;
    qsizetype rows = 0;
    for (auto _ : state) {
        const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
        const QList<browser::ListRow> view =
            browser::folderViewRows(tree, browser::readFolderViewRecords(bench.db(), tree, current), current, 0);
        rows = view.size();
        benchmark::DoNotOptimize(view);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DeepChainRebuild)
    ->ArgsProduct({{1000, 2000, 4000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The search of the record at the bottom of a chain /n deep, as the window runs it: the query,
// the result tree and its rows, the list emptied and filled and drawn. The counters give the
// time of each later step: the deepest folder closed and opened again with its rows, a folder
// near the top closed with every row beneath it, and the folder view of the whole chain open.
void BM_DeepChainSearch(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    DeepChain chain(bench.db(), state.range(0));
    const browser::FolderTree tree = browser::FolderTree::build(browser::FolderTree::readRows(bench.db()));
    const QString term = QStringLiteral("At the bottom");
    SearchPasswordsBox list(nullptr);
    list.resize(232, 433);
    int deepestRow = -1;
    list.ExpandRow = [&](int row) {
        if (row == deepestRow)
            list.insertChildRows(row, browser::expansionRows(tree, chain.deepest,
                                                             browser::readFolderChildren(bench.db(), chain.deepest),
                                                             list.rowDepth(row) + 1));
    };
    const auto seconds = [](QElapsedTimer &timer) { return static_cast<double>(timer.restart()) / 1e3; };
    double reopen = 0;
    double closeTop = 0;
    double folderView = 0;
    for (auto _ : state) {
        list.removeAllRows();
        const browser::SearchResult result = browser::buildSearchResult(tree, browser::searchTitles(bench.db(), term));
        list.appendRows(browser::searchRows(tree, result, term).rows);
        deepestRow = list.rowCount() - 2;
        list.selectRow(list.rowCount() - 1);
        benchmark::DoNotOptimize(list.viewport()->grab());
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        list.setRowExpanded(deepestRow, false);
        list.setRowExpanded(deepestRow, true);
        benchmark::DoNotOptimize(list.viewport()->grab());
        reopen = seconds(timer);
        list.setRowExpanded(1, false);
        benchmark::DoNotOptimize(list.viewport()->grab());
        closeTop = seconds(timer);
        list.removeAllRows();
        list.appendRows(browser::folderViewRows(tree, browser::readFolderViewRecords(bench.db(), tree, chain.deepest),
                                                chain.deepest, 0));
        benchmark::DoNotOptimize(list.viewport()->grab());
        folderView = seconds(timer);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(tree.size());
    state.counters["reopen_s"] = reopen;
    state.counters["close_top_s"] = closeTop;
    state.counters["folder_view_s"] = folderView;
}
BENCHMARK(BM_DeepChainSearch)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// The list needs an application; it runs offscreen unless told otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
