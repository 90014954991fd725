// Speed of the store on a temporary store of 10,000 records in 500 folders, built at small
// Argon2 costs. Each figure is the operation's own time beyond its Argon2 derivations: the
// derivations are timed alone in the same iteration and taken off (manual time).
//   unlock         beyond its master-key derivation      goal < 20 ms
//   find_password  beyond its record derivation          goal < 1 ms
//   save_password  beyond its derivations (1 on insert, 2 on update)   goal < 3 ms
//   passwords_count                                      goal < 5 ms
//     (and once more as the first statement on a new connection, before its page cache fills)
#include "bench_store_setup.h"
#include "store/credential.h"
#include "store/password.h"
#include "store/sqlite.h"
#include "store/stopwatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

using ostrelle::Credential;

namespace {

using ostrelle::bench::recordCount;

const QString &properties = ostrelle::bench::recordProperties();

class BenchStore {
    // First in, last out: the folder outlives the store's open connection.
    ostrelle::test::BuiltStore m_built;

public:
    BenchStore()
    {
        if (!m_built.isBuilt())
            std::abort();
        store = m_built.unlock();
        if (!store->authenticated)
            std::abort();
        // The measured operations commit one by one.
        ostrelle::bench::fillStore(*store);
    }

    // One Argon2 derivation at the records' costs, timed alone.
    double recordDerivationSeconds() const { return ostrelle::bench::recordDerivationSeconds(spec); }

    double masterDerivationSeconds() const
    {
        return Credential::argon2_generate(spec.masterPassword.toUtf8(), spec.salt.toUtf8(), spec.timeCost,
                                           spec.memoryCost)
                   .milliseconds
            / 1000.0;
    }

    qint64 randomId() { return std::uniform_int_distribution<qint64>(1, recordCount)(m_random); }

    const ostrelle::test::StoreSpec &spec = m_built.spec();
    std::unique_ptr<Credential> store;

private:
    std::mt19937_64 m_random{42};
};

BenchStore &benchStore()
{
    static BenchStore instance;
    return instance;
}

double seconds(const QElapsedTimer &timer)
{
    return ostrelle::elapsedMilliseconds(timer) / 1000.0;
}

void report(benchmark::State &state, double total, double derivations)
{
    state.SetIterationTime(std::max(0.0, total - derivations));
}

void BM_Unlock(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Credential unlocked(bench.spec.masterPassword);
        const double total = seconds(timer);
        if (!unlocked.authenticated)
            state.SkipWithError("the unlock failed");
        report(state, total, bench.masterDerivationSeconds());
    }
}
BENCHMARK(BM_Unlock)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindPassword(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        const qint64 id = bench.randomId();
        QElapsedTimer timer;
        timer.start();
        const auto found = bench.store->find_password(id);
        const double total = seconds(timer);
        benchmark::DoNotOptimize(found);
        report(state, total, bench.recordDerivationSeconds());
    }
}
BENCHMARK(BM_FindPassword)->UseManualTime()->Unit(benchmark::kMillisecond);

// The record editor's save of a loaded record: a lookup and a new encryption, two derivations.
void BM_SavePasswordUpdate(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        const qint64 id = bench.randomId();
        QElapsedTimer timer;
        timer.start();
        const auto saved = bench.store->save_password(id, QStringLiteral("Updated"), properties,
                                                      QStringLiteral("new notes"), -1, -1, std::nullopt, -1,
                                                      std::nullopt);
        const double total = seconds(timer);
        if (!saved.success)
            state.SkipWithError("the update failed");
        report(state, total, bench.recordDerivationSeconds() + bench.recordDerivationSeconds());
    }
}
BENCHMARK(BM_SavePasswordUpdate)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SavePasswordInsert(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const auto saved = bench.store->save_password(0, QStringLiteral("New"), properties, QStringLiteral("notes"),
                                                      7, -1, std::nullopt, -1, std::nullopt);
        const double total = seconds(timer);
        if (!saved.success)
            state.SkipWithError("the insert failed");
        report(state, total, bench.recordDerivationSeconds());
    }
}
BENCHMARK(BM_SavePasswordInsert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PasswordsCount(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        const qint64 count = bench.store->passwords_count();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PasswordsCount)->Unit(benchmark::kMillisecond);

// The first count on a newly opened connection, whose page cache is still empty: every page
// of the table is read and decrypted once.
void BM_PasswordsCountFirstAfterUnlock(benchmark::State &state)
{
    BenchStore &bench = benchStore();
    for (auto _ : state) {
        Credential unlocked(bench.spec.masterPassword);
        QElapsedTimer timer;
        timer.start();
        const qint64 count = unlocked.passwords_count();
        state.SetIterationTime(seconds(timer));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PasswordsCountFirstAfterUnlock)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
