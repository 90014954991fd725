// Speed of the export and the import on the store of 10,000 records in 500 folders
// (bench_store_setup.h). Goal: each within 1.03 times the time of its record derivations
// alone.
//   export            the sealed document written to a file; one derivation per record
//   import, update    read from the document text and merged into the same store; two per record
//                     (the store's save reads a record before it rewrites it)
//   import, create    the same into the emptied store; one per record
// The derivations are timed where they run (derivation_clock.h). "ratio" is the operation's time
// over the time of its derivations, "beyond_us_per_record" what it adds per record,
// "derivations" how many it ran.
//   wide objects      a document of one folder and one record with one property, where the
//                     property, the record, the folder or the document holds N members (another
//                     program's), checked and imported into an empty store, its record opened
//                     and the store exported. Goal: time in proportion to N.
#include "bench_store_setup.h"
#include "derivation_clock.h"
#include "store/stopwatch.h"
#include "transfer/export_document.h"
#include "transfer/import_document.h"
#include "transfer/import_merge.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace ostrelle;

namespace {

const QString exportKey = QStringLiteral("Kp7mn-QRstu-9wxyz-ABCDE-Fgh2");

class TransferBench {
    test::BuiltStore m_built;

public:
    TransferBench()
    {
        if (!m_built.isBuilt())
            std::abort();
        // The import's closing line on every run is of no interest here.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        store = m_built.unlock();
        if (!store->authenticated)
            std::abort();
        bench::fillStore(*store);
        document = QString::fromUtf8(transfer::buildExportDocument(*store));
    }

    std::unique_ptr<Credential> store;
    QString document; // the export of the full store, as the import window holds it
    QTemporaryDir files;
};

TransferBench &transferBench()
{
    static TransferBench instance;
    return instance;
}

// Times `operation` and the derivations it runs, summed over the iterations.
class Figures {
public:
    template<typename Operation>
    void time(benchmark::State &state, Operation operation)
    {
        bench::resetDerivationClock();
        QElapsedTimer timer;
        timer.start();
        operation();
        const qint64 total = timer.nsecsElapsed();
        state.SetIterationTime(static_cast<double>(total) / 1e9);
        m_total += total;
        m_derivations += bench::derivationNanoseconds;
        m_count += bench::derivationCount;
        ++m_iterations;
    }

    void report(benchmark::State &state) const
    {
        state.counters["ratio"] = static_cast<double>(m_total) / static_cast<double>(m_derivations);
        state.counters["derivations"] = static_cast<double>(m_count) / m_iterations;
        state.counters["derivations_ms"] = static_cast<double>(m_derivations) / 1e6 / m_iterations;
        state.counters["beyond_us_per_record"] =
            static_cast<double>(m_total - m_derivations) / 1e3 / m_iterations / bench::recordCount;
    }

private:
    qint64 m_total = 0;
    qint64 m_derivations = 0;
    qint64 m_count = 0;
    int m_iterations = 0;
};

void BM_Export(benchmark::State &state)
{
    TransferBench &bench = transferBench();
    const QString path = bench.files.filePath(QStringLiteral("passwords.ostx"));
    Figures figures;
    for (auto _ : state)
        figures.time(state, [&] { transfer::writeExportFile(path, transfer::sealedExport(*bench.store, exportKey)); });
    figures.report(state);
}
BENCHMARK(BM_Export)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void importDocument(TransferBench &bench, benchmark::State &state)
{
    const transfer::ImportEntries entries = transfer::readImportEntries(transfer::parsedJson(bench.document));
    const transfer::ImportResult result = transfer::importEntries(*bench.store, entries);
    if (result.counts.recordsCreated + result.counts.recordsUpdated != bench::recordCount)
        state.SkipWithError("not every record was imported");
}

void BM_ImportUpdate(benchmark::State &state)
{
    TransferBench &bench = transferBench();
    Figures figures;
    for (auto _ : state)
        figures.time(state, [&] { importDocument(bench, state); });
    figures.report(state);
}
BENCHMARK(BM_ImportUpdate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportCreate(benchmark::State &state)
{
    TransferBench &bench = transferBench();
    Figures figures;
    for (auto _ : state) {
        bench.store->database_connection->exec("DELETE FROM Passwords;");
        bench.store->database_connection->exec("DELETE FROM Folders;");
        figures.time(state, [&] { importDocument(bench, state); });
    }
    figures.report(state);
}
BENCHMARK(BM_ImportCreate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WideObjects(benchmark::State &state)
{
    const int place = static_cast<int>(state.range(0)); // property, record, folder, document
    const auto members = static_cast<std::size_t>(state.range(1));
    Json property{{"label", "l"}, {"value", "v"}, {"type", "password"}};
    Json record{{"id", 1},         {"title", "R"},           {"folder_id", 1},  {"remote_id", 0},
                {"position", 0},   {"synced_at", ""},        {"updated_at", ""}, {"description", ""},
                {"properties", Json::array()}};
    Json folder{{"id", 1},        {"title", "F"},     {"description", ""}, {"parent_id", 0},
                {"remote_id", 0}, {"position", 0},    {"synced_at", ""},   {"updated_at", ""}};
    Json document = Json::object();
    Json &wide = place == 0 ? property : place == 1 ? record : place == 2 ? folder : document;
    for (std::size_t extra = 0; wide.size() + (place == 3 ? 2 : 0) < members; ++extra)
        wide["x" + std::to_string(extra)] = extra;
    record["properties"].push_back(property);
    document["passwords"] = Json::array({record});
    document["folders"] = Json::array({folder});
    const QByteArray text = compactJson(document);

    for (auto _ : state) {
        state.PauseTiming();
        test::BuiltStore built;
        if (!built.isBuilt())
            std::abort();
        const std::unique_ptr<Credential> store = built.unlock();
        state.ResumeTiming();
        std::optional<transfer::IndentedDocument> read = transfer::readIndentedDocument(text);
        const transfer::DocumentCheck check = transfer::checkDocument(read->text, std::move(read->document));
        if (!check.valid)
            std::abort();
        transfer::importEntries(*store, transfer::readImportEntries(check.document));
        benchmark::DoNotOptimize(store->find_password(1));
        benchmark::DoNotOptimize(transfer::buildExportDocument(*store));
    }
    state.counters["text_mb"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_WideObjects)
    ->ArgsProduct({{0, 1, 2, 3}, {17, 100, 100000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
