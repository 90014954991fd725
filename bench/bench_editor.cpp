// Speed of the record form in the real main window (off screen) on a temporary store of 10,000
// records in 500 folders, built at small Argon2 costs. Each figure is the form's own time beyond
// its Argon2 derivations: the derivations are timed alone in the same iteration and taken off
// (manual time).
//   open a record into the form (load_record: one derivation)       goal < 2 ms beyond it
//   save an edited record (Save: the store's update, two derivations) goal < 2 ms beyond them
#include "../tests/store/store_builder.h"
#include "mainwindow/passwords_window.h"
#include "store/credential.h"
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

constexpr int recordCount = 10000;
constexpr int folderCount = 500;

// A record of the size users keep: login, password, address, a separator and a command.
const QString properties = QStringLiteral(
    "[{\"label\":\"login name\",\"value\":\"alice@example.org\",\"type\":\"name\"},"
    "{\"label\":\"password\",\"value\":\"Zq7-mR4k-Lp2x-Vn8w\",\"type\":\"password\"},"
    "{\"label\":\"link\",\"value\":\"https://login.example.org/\",\"type\":\"url\"},"
    "{\"label\":\"\",\"value\":\"\",\"type\":\"separator\"},"
    "{\"label\":\"ssh\",\"value\":\"ssh alice@host.example.org\",\"type\":\"shell\"}]");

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
        store->database_connection->exec("BEGIN;");
        for (int folder = 1; folder <= folderCount; ++folder)
            store->create_folder(QStringLiteral("Folder %1").arg(folder), QString(), folder > 20 ? folder % 20 + 1 : -1,
                                 -1, std::nullopt, -1, std::nullopt);
        for (int record = 1; record <= recordCount; ++record)
            store->save_password(0, QStringLiteral("Record %1").arg(record), properties,
                                 QStringLiteral("notes of record %1").arg(record), record % folderCount + 1, -1,
                                 std::nullopt, -1, std::nullopt);
        store->database_connection->exec("COMMIT;");
        window = new PasswordsWindow(std::move(store));
        window->show();
        // The post-construction step, 10 ms after the construction.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50)
            QApplication::processEvents();
    }

    // One Argon2 derivation at the records' costs, timed alone.
    double recordDerivationSeconds() const
    {
        const test::StoreSpec &spec = m_built.spec();
        return Credential::argon2_generate(spec.recordKey.toUtf8(), salt, spec.recordTimeCost, spec.memoryCost)
                   .milliseconds
            / 1000.0;
    }

    qint64 randomId() { return std::uniform_int_distribution<qint64>(1, recordCount)(m_random); }

    PasswordsWindow *window = nullptr;

private:
    std::mt19937_64 m_random{42};
    const QByteArray salt = QByteArray(80, 'x');
};

BenchWindow &benchWindow()
{
    static BenchWindow instance;
    return instance;
}

double seconds(const QElapsedTimer &timer)
{
    return elapsedMilliseconds(timer) / 1000.0;
}

void report(benchmark::State &state, double total, double derivations)
{
    state.SetIterationTime(std::max(0.0, total - derivations));
}

void BM_OpenRecordIntoForm(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    for (auto _ : state) {
        const qint64 id = bench.randomId();
        QElapsedTimer timer;
        timer.start();
        w.load_record(id);
        const double total = seconds(timer);
        if (w.CurrentRecordID != id || w.PropertiesOrder.size() != 5)
            state.SkipWithError("the record did not load");
        report(state, total, bench.recordDerivationSeconds());
        // The deferred calls of the load run outside the measured time.
        QApplication::processEvents();
    }
    state.counters["rows made"] = static_cast<double>(w.PropertyLabelInput.nextIndex() - 1);
}
BENCHMARK(BM_OpenRecordIntoForm)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveEditedRecord(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    for (auto _ : state) {
        w.load_record(bench.randomId());
        w.EditButton->click();
        w.TitleInput->setText(w.TitleInput->text() + QStringLiteral(" edited"));
        w.form_status_changed();
        QElapsedTimer timer;
        timer.start();
        w.SaveButton->click();
        const double total = seconds(timer);
        if (w.CancelButton->isEnabled())
            state.SkipWithError("the save failed");
        report(state, total, bench.recordDerivationSeconds() + bench.recordDerivationSeconds());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SaveEditedRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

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
