// Speed of the export and the import on the store of 10,000 records in 500 folders
// (bench_store_setup.h). Goal: each within 1.05 times the time of its record derivations
// alone. Every iteration times the operation, then the same number of record derivations on
// their own; "ratio" is the first over the second, "beyond_us_per_record" what the operation
// adds per record. One iteration each (the three take some 200,000 derivations with the set-up);
// --benchmark_repetitions=N gives more. Run on a quiet machine: Argon2 starts its threads anew
// for every derivation, so a loaded machine slows the derivations unevenly.
//   export            the sealed document written to a file; one derivation per record
//   import, update    read from the document text and merged into the same store; two per record
//                     (the store's save reads a record before it rewrites it)
//   import, create    the same into the emptied store; one per record
#include "bench_store_setup.h"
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

    double derivationSeconds(int count) const
    {
        double seconds = 0;
        for (int i = 0; i < count; ++i)
            seconds += bench::recordDerivationSeconds(m_built.spec());
        return seconds;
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

double seconds(const QElapsedTimer &timer)
{
    return elapsedMilliseconds(timer) / 1000.0;
}

// The operation's time and that of its derivations alone, summed over the iterations.
class Figures {
public:
    void add(benchmark::State &state, double total, double derivations)
    {
        state.SetIterationTime(total);
        m_total += total;
        m_derivations += derivations;
        ++m_iterations;
    }

    void report(benchmark::State &state) const
    {
        state.counters["ratio"] = m_total / m_derivations;
        state.counters["derivations_ms"] = m_derivations * 1e3 / m_iterations;
        state.counters["beyond_us_per_record"] = (m_total - m_derivations) * 1e6 / m_iterations / bench::recordCount;
    }

private:
    double m_total = 0;
    double m_derivations = 0;
    int m_iterations = 0;
};

void BM_Export(benchmark::State &state)
{
    TransferBench &bench = transferBench();
    const QString path = bench.files.filePath(QStringLiteral("passwords.ostx"));
    Figures figures;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        transfer::writeExportFile(path, transfer::sealedExport(*bench.store, exportKey));
        const double total = seconds(timer);
        figures.add(state, total, bench.derivationSeconds(bench::recordCount));
    }
    figures.report(state);
}
BENCHMARK(BM_Export)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double importDocument(TransferBench &bench, benchmark::State &state)
{
    QElapsedTimer timer;
    timer.start();
    const transfer::ImportEntries entries = transfer::readImportEntries(transfer::parsedJson(bench.document));
    const transfer::ImportResult result = transfer::importEntries(*bench.store, entries);
    const double total = seconds(timer);
    if (result.counts.recordsCreated + result.counts.recordsUpdated != bench::recordCount)
        state.SkipWithError("not every record was imported");
    return total;
}

void BM_ImportUpdate(benchmark::State &state)
{
    TransferBench &bench = transferBench();
    Figures figures;
    for (auto _ : state) {
        const double total = importDocument(bench, state);
        figures.add(state, total, bench.derivationSeconds(2 * bench::recordCount));
    }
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
        const double total = importDocument(bench, state);
        figures.add(state, total, bench.derivationSeconds(bench::recordCount));
    }
    figures.report(state);
}
BENCHMARK(BM_ImportCreate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
