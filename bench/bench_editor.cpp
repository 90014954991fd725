// Speed of the record form in the real main window (off screen) on the store of 10,000 records in
// 500 folders (bench_store_setup.h). Each figure is the form's own time beyond its Argon2
// derivations, which are timed where they run (derivation_clock.h) and taken off (manual time);
// "derivations" counts them per operation.
//   open a record into the form (load_record: one derivation)          goal < 2 ms beyond it
//   save an edited record (Save: the store reads the record, then writes it under a new row
//   key: two derivations)                                              goal < 2 ms beyond them
//     /1 as the program saves, the commit flushed to the disk; /0 the same with the flush left
//     out (PRAGMA synchronous = OFF), which shows the form's own share beside the disk's
//   open a record of 500 .. 10,000 properties                         goal < 1 s
//     first_ms: the first open, which makes the rows' controls; later_ms: the later ones
//   scroll a record of 10,000 properties from its top to its bottom, one sight's height a step,
//   each step painted: the mean and the slowest step; rows far from sight get their controls
//   as they come near it                                              goal a few ms a step
//   open a record of three in a window that showed 10,000 rows before goal < 2 ms beyond it
//   open a record with one 10 MB value (/0 a name row, /1 a password row): the text's own cost
//   paint the whole window while that value shows, in view mode    goal a few ms
//   in edit mode click into that value, press End, type a character: each step until the window
//     has answered it (the iteration's time is the slowest step)    goal < 1 s each
//   open a record whose description is 50,000,000 characters, on one line (/0) or in lines of 80
//     (/1), until it is painted; then a click into it and a typed character in edit mode
//                                                                      goal < 1 s each
//   in edit mode paste 10,000,000 characters into a value (/0) or 50,000,000 into the description
//     (/1), then type a character: each until the window has answered it, and the highest
//     resident memory meanwhile (peak_MB)                             goal < 1 s each
//   open 500 records in a row in a fresh window: the mean of the first and of the last ten
//     opens, the widgets and the resident memory after 10 and after 500 opens
//                                                                      goal last within 10% of first,
//                                                                      RSS within 5 MB
//   a whole record open at a real record cost (one pass over 25 MiB), its derivation included:
//     the first open of a session and the later ones, beside the derivation alone, warm; the
//     resident memory after the first open and after 100 more
//                                                                      goal later open within 5 ms
//                                                                      of the warm derivation, the
//                                                                      first within 15 ms; RSS
//                                                                      within 5 MB
#include "bench_store_setup.h"
#include "derivation_clock.h"
#include "mainwindow/form_scroll.h"
#include "mainwindow/passwords_window.h"
#include "store/stopwatch.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

using namespace ostrelle;

namespace {

// The window's deferred calls run meanwhile, such as its post-construction step, 10 ms after the
// construction.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QApplication::processEvents();
}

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
        settle();
    }

    qint64 randomId() { return std::uniform_int_distribution<qint64>(1, bench::recordCount)(m_random); }

    // A second window on the same store, as a fresh start would make it.
    std::unique_ptr<PasswordsWindow> freshWindow()
    {
        auto fresh = std::make_unique<PasswordsWindow>(m_built.unlock());
        fresh->show();
        settle();
        return fresh;
    }

    // Stores one more record with these properties; its id.
    qint64 addRecord(const QString &properties)
    {
        return window->CredentialInstance
            ->save_password(0, QStringLiteral("Large record"), properties, QString(), -1, -1, std::nullopt, -1,
                            std::nullopt)
            .id;
    }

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
        w.TitleInput->setWholeText(w.TitleInput->wholeText() + QStringLiteral(" edited"));
        w.form_status_changed();
        timeBeyondDerivations(state, derivations, [&] { w.SaveButton->click(); });
        if (w.CancelButton->isEnabled())
            state.SkipWithError("the save failed");
        QApplication::processEvents();
    }
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveEditedRecord)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// A properties array of `count` rows, the kinds mixed as records hold them.
QString manyProperties(int count)
{
    static const char *const types[] = {"name", "password", "url", "separator", "shell"};
    QString json = QStringLiteral("[");
    for (int row = 0; row < count; ++row) {
        if (row > 0)
            json += QLatin1Char(',');
        json += QStringLiteral("{\"label\":\"label %1\",\"value\":\"value of row %1\",\"type\":\"%2\"}")
                    .arg(row)
                    .arg(QLatin1String(types[row % 5]));
    }
    return json + QLatin1Char(']');
}

void BM_OpenManyProperties(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const int count = int(state.range(0));
    const qint64 id = bench.addRecord(manyProperties(count));
    qint64 derivations = 0;
    std::vector<double> times;
    for (auto _ : state) {
        w.clear_form();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        timeBeyondDerivations(state, derivations, [&] {
            w.load_record(id);
            QApplication::processEvents();
        });
        times.push_back(double(std::max<qint64>(0, timer.nsecsElapsed() - bench::derivationNanoseconds)) / 1e6);
        if (w.PropertiesOrder.size() != count)
            state.SkipWithError("the record did not load");
    }
    w.clear_form();
    QApplication::processEvents();
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
    // The first open makes the rows' controls; the later ones find them kept from the one before.
    if (!times.empty()) {
        state.counters["first_ms"] = times.front();
        double later = 0;
        for (size_t i = 1; i < times.size(); ++i)
            later += times[i];
        state.counters["later_ms"] = times.size() > 1 ? later / double(times.size() - 1) : 0;
    }
}
BENCHMARK(BM_OpenManyProperties)->Arg(500)->Arg(1000)->Arg(2000)->Arg(10000)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScrollManyProperties(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const qint64 id = bench.addRecord(manyProperties(int(state.range(0))));
    for (auto _ : state) {
        w.clear_form();
        w.load_record(id);
        settle();
        FormScroll &scroll = *w.formScroll();
        const int step = std::max(1, scroll.height());
        double total = 0;
        double slowest = 0;
        int steps = 0;
        for (int offset = step; offset - step < scroll.maximum(); offset += step) {
            QElapsedTimer timer;
            timer.start();
            scroll.scrollTo(std::min(offset, scroll.maximum()));
            w.repaint();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            total += ms;
            slowest = std::max(slowest, ms);
            ++steps;
        }
        state.SetIterationTime(total / 1e3 / std::max(1, steps));
        state.counters["steps"] = steps;
        state.counters["slowest_ms"] = slowest;
    }
    w.clear_form();
    QApplication::processEvents();
}
BENCHMARK(BM_ScrollManyProperties)->Arg(10000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening a record of three rows in a window that showed a record of `count` rows before, and
// keeps its rows' controls for later rows.
void BM_OpenRecordAfterManyProperties(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    w.load_record(bench.addRecord(manyProperties(int(state.range(0)))));
    QApplication::processEvents();
    w.clear_form();
    QApplication::processEvents();
    qint64 derivations = 0;
    for (auto _ : state) {
        const qint64 id = bench.randomId();
        timeBeyondDerivations(state, derivations, [&] { w.load_record(id); });
        if (w.CurrentRecordID != id || w.PropertiesOrder.size() != 3)
            state.SkipWithError("the record did not load");
        QApplication::processEvents();
    }
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenRecordAfterManyProperties)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A record with one 10 MB value in a name row (0) or a password row (1); its id.
qint64 addLongValueRecord(BenchWindow &bench, qint64 kind)
{
    const QString type = kind != 0 ? QStringLiteral("password") : QStringLiteral("name");
    const QString value(10 * 1000 * 1000, QLatin1Char('v'));
    return bench.addRecord(QStringLiteral("[{\"label\":\"long\",\"value\":\"%1\",\"type\":\"%2\"}]").arg(value, type));
}

void BM_OpenLongValue(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const qint64 id = addLongValueRecord(bench, state.range(0));
    qint64 derivations = 0;
    for (auto _ : state) {
        w.clear_form();
        QApplication::processEvents();
        timeBeyondDerivations(state, derivations, [&] {
            w.load_record(id);
            // The deferred calls of the load and the first paint belong to the open here.
            QApplication::processEvents();
        });
        if (w.PropertiesOrder.size() != 1)
            state.SkipWithError("the record did not load");
    }
    w.clear_form();
    QApplication::processEvents();
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenLongValue)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintWithLongValue(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    w.load_record(addLongValueRecord(bench, state.range(0)));
    QApplication::processEvents();
    for (auto _ : state)
        w.repaint();
    if (w.PropertiesOrder.size() != 1)
        state.SkipWithError("the record did not load");
    w.clear_form();
    QApplication::processEvents();
}
BENCHMARK(BM_PaintWithLongValue)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// The time of one step of the user's, until the window has answered it and painted.
template<typename Step>
double stepMilliseconds(QWidget &window, Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    window.repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

// In edit mode, the user clicks into the 10 MB value, presses End and types a character; each
// step's time until the window has answered it, and the largest as the iteration's.
void BM_TypeIntoLongValue(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const qint64 id = addLongValueRecord(bench, state.range(0));
    for (auto _ : state) {
        w.load_record(id);
        w.EditButton->click();
        QApplication::processEvents();
        DesignTextField *field = w.PropertyValueInput[w.PropertiesOrder.value(0)];
        if (!field) {
            state.SkipWithError("the record did not load");
            break;
        }
        const double click = stepMilliseconds(w, [&] { QTest::mouseClick(field, Qt::LeftButton, {}, {20, 10}); });
        const double end = stepMilliseconds(w, [&] { QTest::keyClick(field, Qt::Key_End); });
        const double type = stepMilliseconds(w, [&] { QTest::keyClick(field, Qt::Key_X); });
        state.SetIterationTime(std::max({click, end, type}) / 1e3);
        state.counters["click_ms"] = click;
        state.counters["end_ms"] = end;
        state.counters["type_ms"] = type;
        if (!w.SaveButton->isEnabled() || w.properties_json().size() < 10'000'000)
            state.SkipWithError("the typed character did not count");
        w.CancelButton->click();
        w.clear_form();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TypeIntoLongValue)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// A record whose description is 50,000,000 characters on one line (0) or in lines of 80 (1): its
// open until it is painted, beyond the derivation, then a click into the description in edit
// mode, a typed character and the save, each until the window has answered it.
void BM_ShowLongDescription(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    QString description(50 * 1000 * 1000, QLatin1Char('d'));
    if (state.range(0) != 0) {
        for (qsizetype at = 79; at < description.size(); at += 80)
            description[at] = u'\n';
    }
    const qint64 id = w.CredentialInstance
                          ->save_password(0, QStringLiteral("Long description"), QStringLiteral("[]"), description,
                                          -1, -1, std::nullopt, -1, std::nullopt)
                          .id;
    description.clear();
    qint64 derivations = 0;
    for (auto _ : state) {
        w.clear_form();
        QApplication::processEvents();
        timeBeyondDerivations(state, derivations, [&] {
            w.load_record(id);
            QApplication::processEvents();
            w.repaint();
        });
        w.EditButton->click();
        QApplication::processEvents();
        const double click = stepMilliseconds(
            w, [&] { QTest::mouseClick(w.DescriptionInput->viewport(), Qt::LeftButton, {}, {20, 10}); });
        const double type = stepMilliseconds(w, [&] { QTest::keyClick(w.DescriptionInput, Qt::Key_X); });
        state.counters["click_ms"] = click;
        state.counters["type_ms"] = type;
        if (!w.SaveButton->isEnabled())
            state.SkipWithError("the typed character did not count");
        // The save reads the stored description whole and writes it anew: two derivations.
        bench::resetDerivationClock();
        const double save = stepMilliseconds(w, [&] { w.SaveButton->click(); });
        state.counters["save_ms"] = save - double(bench::derivationNanoseconds) / 1e6;
        if (w.SaveButton->isVisible())
            state.SkipWithError("the save did not end the edit");
    }
    w.clear_form();
    QApplication::processEvents();
    state.counters["derivations"] = benchmark::Counter(double(derivations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShowLongDescription)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The process's highest resident memory since the last reset, in MiB.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// In edit mode the user pastes 10,000,000 characters into a short value (0) or 50,000,000 into
// the description (1), in lines of 80, then types a character: each step until the window has
// answered it, the paste's as the iteration's time, and the highest resident memory meanwhile.
void BM_PasteLongText(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    PasswordsWindow &w = *bench.window;
    const bool description = state.range(0) != 0;
    const qint64 id = bench.addRecord(QStringLiteral(R"([{"label":"name","value":"short","type":"name"}])"));
    QString pasted((description ? 50 : 10) * 1000 * 1000, QLatin1Char('p'));
    for (qsizetype at = 79; at < pasted.size(); at += 80)
        pasted[at] = u'\n';
    for (auto _ : state) {
        w.load_record(id);
        w.EditButton->click();
        QApplication::processEvents();
        QWidget *control = description ? static_cast<QWidget *>(w.DescriptionInput)
                                       : w.PropertyValueInput[w.PropertiesOrder.value(0)];
        if (!control) {
            state.SkipWithError("the record did not load");
            break;
        }
        control->setFocus();
        QApplication::clipboard()->setText(pasted);
        QApplication::processEvents();
        resetPeakMemory();
        const double paste = stepMilliseconds(w, [&] { QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier); });
        const double type = stepMilliseconds(w, [&] { QTest::keyClick(control, Qt::Key_X); });
        state.SetIterationTime(paste / 1e3);
        state.counters["paste_ms"] = paste;
        state.counters["type_ms"] = type;
        state.counters["peak_MB"] = peakMegabytes();
        const qsizetype held = description ? w.DescriptionInput->wholeText().size() : w.properties_json().size();
        if (held < pasted.size())
            state.SkipWithError("the paste was not held whole");
        w.CancelButton->click();
        w.clear_form();
        QApplication::clipboard()->clear();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PasteLongText)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

// One iteration opens 500 records one after another in a new window; the counters tell the first
// ten opens from the last ten. The iteration's time is the mean open.
void BM_OpenManyRecordsInOneWindow(benchmark::State &state)
{
    BenchWindow &bench = benchWindow();
    constexpr int opens = 500;
    for (auto _ : state) {
        std::unique_ptr<PasswordsWindow> w = bench.freshWindow();
        std::vector<double> times;
        double widgets10 = 0, rss10 = 0;
        qint64 derivations = 0;
        for (int open = 1; open <= opens; ++open) {
            const qint64 id = bench.randomId();
            bench::resetDerivationClock();
            QElapsedTimer timer;
            timer.start();
            w->load_record(id);
            times.push_back(double(std::max<qint64>(0, timer.nsecsElapsed() - bench::derivationNanoseconds)) / 1e6);
            derivations += bench::derivationCount;
            QApplication::processEvents();
            if (open == 10) {
                widgets10 = double(QApplication::allWidgets().size());
                rss10 = residentMegabytes();
            }
        }
        const auto mean = [&](int from, int to) {
            double sum = 0;
            for (int i = from; i < to; ++i)
                sum += times[size_t(i)];
            return sum / (to - from);
        };
        state.SetIterationTime(mean(0, opens) / 1e3);
        state.counters["first10_ms"] = mean(0, 10);
        state.counters["last10_ms"] = mean(opens - 10, opens);
        state.counters["widgets10"] = widgets10;
        state.counters["widgets500"] = double(QApplication::allWidgets().size());
        state.counters["rss10_MB"] = rss10;
        state.counters["rss500_MB"] = residentMegabytes();
        state.counters["derivations"] = double(derivations) / opens;
    }
}
BENCHMARK(BM_OpenManyRecordsInOneWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A store whose records are derived at a real cost: one pass over 25 MiB, the memory of the
// master key. Its few records are all the benchmarks below open.
class RecordCostSession {
    test::BuiltStore m_built{test::StoreSpec{.memoryCost = 25 * 1024}};

public:
    static constexpr int records = 40;

    RecordCostSession()
    {
        if (!m_built.isBuilt())
            std::abort();
        std::unique_ptr<Credential> store = m_built.unlock();
        if (!store || !store->authenticated)
            std::abort();
        store->database_connection->exec("BEGIN;");
        for (int record = 1; record <= records; ++record)
            store->save_password(0, QStringLiteral("Record %1").arg(record), bench::recordProperties(),
                                 QStringLiteral("notes of record %1").arg(record), -1, -1, std::nullopt, -1,
                                 std::nullopt);
        store->database_connection->exec("COMMIT;");
    }

    // A new session: the unlock and the main window, as after a login.
    std::unique_ptr<PasswordsWindow> login()
    {
        auto window = std::make_unique<PasswordsWindow>(m_built.unlock());
        window->show();
        settle();
        return window;
    }

    qint64 randomId() { return std::uniform_int_distribution<qint64>(1, records)(m_random); }

private:
    std::mt19937_64 m_random{7};
};

RecordCostSession &recordCostSession()
{
    static RecordCostSession instance;
    return instance;
}

// One iteration is one session: a login, its first record open, then 100 more opens. The time is
// the whole open, its derivation included, as the user waits for it: the mean later open is the
// iteration's time; the counters hold the first open of a session (first_ms), the derivation's
// share of a later open (derivation_ms) and the resident memory of the process's first session
// after its first open and after the 100 others.                        goal: later open within 5 ms of BM_RecordDerivationWarm,
//                                        the first within 15 ms; rss101_MB within 5 MB of rss1_MB
void BM_WholeOpenAtRecordCost(benchmark::State &state)
{
    RecordCostSession &session = recordCostSession();
    constexpr int laterOpens = 100;
    double firstOpens = 0;
    double derivations = 0;
    bool firstSession = true;
    for (auto _ : state) {
        std::unique_ptr<PasswordsWindow> w = session.login();
        const auto open = [&] {
            const qint64 id = session.randomId();
            QElapsedTimer timer;
            timer.start();
            w->load_record(id);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (w->CurrentRecordID != id)
                state.SkipWithError("the record did not load");
            QApplication::processEvents();
            return ms;
        };
        firstOpens += open();
        if (firstSession)
            state.counters["rss1_MB"] = residentMegabytes();
        double later = 0;
        bench::resetDerivationClock();
        for (int i = 0; i < laterOpens; ++i)
            later += open();
        derivations += double(bench::derivationNanoseconds) / 1e6 / laterOpens;
        if (firstSession)
            state.counters["rss101_MB"] = residentMegabytes();
        firstSession = false;
        state.SetIterationTime(later / laterOpens / 1e3);
    }
    state.counters["first_ms"] = benchmark::Counter(firstOpens, benchmark::Counter::kAvgIterations);
    state.counters["derivation_ms"] = benchmark::Counter(derivations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeOpenAtRecordCost)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The record derivation alone at the same cost, in the memory that the session's derivations
// use, warm from the derivation before it.
void BM_RecordDerivationWarm(benchmark::State &state)
{
    RecordCostSession &session = recordCostSession();
    std::unique_ptr<PasswordsWindow> w = session.login();
    Credential &store = *w->CredentialInstance;
    const QByteArray salt(80, 'x');
    const QByteArray text = Credential::aes_encrypt(bench::recordProperties().toUtf8(), QByteArray(32, 'k'));
    store.argon_decrypt_record(text, QByteArray(), salt, -1, -1, QByteArray());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.argon_decrypt_record(text, QByteArray(), salt, -1, -1, QByteArray()));
}
BENCHMARK(BM_RecordDerivationWarm)->Unit(benchmark::kMillisecond);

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
