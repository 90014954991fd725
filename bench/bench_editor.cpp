// Speed of the record form in the real main window (off screen) on the store of 10,000 records in
// 500 folders (bench_store_setup.h). Each figure is the form's own time beyond its Argon2
// derivations, which are timed where they run (derivation_clock.h) and taken off (manual time);
// "derivations" counts them per operation.
//   open a record into the form (load_record: one derivation)          goal < 2 ms beyond it
//   save an edited record (Save: the store reads the record, then writes it under a new row
//   key: two derivations)                                              goal < 2 ms beyond them
//     /1 as the program saves, the commit flushed to the disk; /0 the same with the flush left
//     out (PRAGMA synchronous = OFF), which shows the form's own share beside the disk's
#include "bench_store_setup.h"
#include "derivation_clock.h"
#include "mainwindow/passwords_window.h"
#include "store/stopwatch.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

using namespace ostrelle;

namespace {

class BenchWindow {
    // First in, last out: the folder outlives the window and its store.
    test::BuiltStore m_built;

public:
    BenchWindow()
    {
        if (!m_built.isBuilt())
            std::abort();
        std::unique_ptr<Credential> store = m_built.unlock();
        if (!store->authenticated)
            std::abort();
        bench::fillStore(*store);
        window = new PasswordsWindow(std::move(store));
        window->show();
        // The post-construction step, 10 ms after the construction.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50)
            QApplication::processEvents();
    }

    qint64 randomId() { return std::uniform_int_distribution<qint64>(1, bench::recordCount)(m_random); }

    PasswordsWindow *window = nullptr;

private:
    std::mt19937_64 m_random{42};
};

BenchWindow &benchWindow()
{
    static BenchWindow instance;
    return instance;
}

// Runs one operation and reports its time beyond the derivations it ran.
template<typename Operation>
void timeBeyondDerivations(benchmark::State &state, qint64 &derivations, Operation operation)
{
    bench::resetDerivationClock();
    QElapsedTimer timer;
    timer.start();
    operation();
    const qint64 total = timer.nsecsElapsed();
    state.SetIterationTime(static_cast<double>(std::max<qint64>(0, total - bench::derivationNanoseconds)) / 1e9);
    derivations += bench::derivationCount;
}

void BM_OpenRecordIntoForm(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    qint64 derivations = 0;
    for (auto _ : state) {
        const qint64 id = bench.randomId();
        timeBeyondDerivations(state, derivations, [&] { w.load_record(id); });
        if (w.CurrentRecordID != id || w.PropertiesOrder.size() != 3)
            state.SkipWithError("the record did not load");
        // The deferred calls of the load run outside the measured time.
        QApplication::processEvents();
    }
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenRecordIntoForm)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveEditedRecord(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const bool flushed = state.range(0) != 0;
    w.LocalDBConnection->exec(flushed ? "PRAGMA synchronous = FULL;" : "PRAGMA synchronous = OFF;");
    qint64 derivations = 0;
    for (auto _ : state) {
        w.load_record(bench.randomId());
        w.EditButton->click();
        w.TitleInput->setText(w.TitleInput->text() + QStringLiteral(" edited"));
        w.form_status_changed();
        timeBeyondDerivations(state, derivations, [&] { w.SaveButton->click(); });
        if (w.CancelButton->isEnabled())
            state.SkipWithError("the save failed");
        QApplication::processEvents();
    }
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveEditedRecord)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
