// Login to the list through the real windows, wired as the program wires them after its start,
// on the store of 10,000 records in 500 folders (bench_store_setup.h) in a temporary data folder.
// Off screen unless QT_QPA_PLATFORM says otherwise (QT_QPA_PLATFORM=xcb on a virtual screen
// times the real drawing path).
//
// Each login: the login window shown and settled, the master password typed, then, timed, from
// the click on Login until the main window has painted its list with the rows in it: the paint
// of the list's viewport with its rows has been delivered and the event processing that
// delivered it has returned, so that paint is on the window's surface. The two short waits of
// the way (the login wheel goes on screen before the unlock, the main window's post-construction
// step comes 10 ms after its construction) are in the wall time; they cost no processor time.
// The Argon2 derivations are timed where they run (derivation_clock.h) and taken off: the time
// is wall time beyond the derivations, cpu_ms the processor time of the whole process beyond
// theirs; "derivations" counts them per login.            goal < 60 ms beyond the derivations
//   /0 a first login: no "w", so the list shows the top level
//   /1 a later login: "w" names a record in a folder on the second level, so the folder opens
//      and the record comes into the form (its own derivation)
// Each figure is one login; the repetitions give the median. BM_FirstLogin is the first login
// of the process (the first main window, its pictures and fonts not yet loaded), as at every
// start of the program; run the executable a few times for its median:
//   build/bench/bench_login --benchmark_filter=FirstLogin
#include "app/app.h"
#include "bench_store_setup.h"
#include "browser/search_passwords_box.h"
#include "connect_windows.h"
#include "derivation_clock.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/application_quit.h"
#include "platform_gui/dialogs.h"
#include "unlock/login_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace ostrelle;

namespace {

// The folder of the last record in view for /1: on the second level (its parent is folder 11).
constexpr qint64 kOpenFolder = 250;

// Notes the first paint of a record list's viewport while the list holds rows.
class ListPaintWatch : public QObject {
public:
    bool painted = false;
    int rows = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted)
            return false;
        const auto *list = qobject_cast<const SearchPasswordsBox *>(watched->parent());
        if (list && list->viewport() == watched && list->rowCount() > 0) {
            painted = true;
            rows = list->rowCount();
        }
        return false;
    }
};

struct LoginFigures {
    double wallMs = 0;
    double cpuMs = 0;
    double derivationMs = 0;
    qint64 derivations = 0;
    int rows = 0;
    QString failure;
};

// The one visible main window, or nullptr.
PasswordsWindow *visibleMainWindow()
{
    PasswordsWindow *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<PasswordsWindow *>(widget);
        if (window && window->isVisible()) {
            if (found)
                return nullptr;
            found = window;
        }
    }
    return found;
}

class LoginBench {
    // First in, last out: the data folder outlives the application object that locks it.
    test::BuiltStore m_built;
    std::unique_ptr<App> m_app;
    ListPaintWatch m_watch;
    qint64 m_openRecord = 0;
    QStringList m_dialogs;

public:
    LoginBench()
    {
        if (!m_built.isBuilt())
            std::abort();
        {
            std::unique_ptr<Credential> store = m_built.unlock();
            if (!store->authenticated)
                std::abort();
            bench::fillStore(*store);
            sql::Statement query =
                store->database_connection->prepare("SELECT ID FROM Passwords WHERE folder_id = ? ORDER BY ID;");
            query.bind(1, kOpenFolder);
            if (!query.step())
                std::abort();
            m_openRecord = query.int64(0);
        }
        // A dialog would wait for an answer: each one is noted, and the login counts as failed.
        platform::Dialogs::setMessageHook(
            [this](const QString &text, const QString &explanation) { m_dialogs << text + explanation; });
        platform::Dialogs::setConfirmHook([this](const QString &, const QString &text, const QString &) {
            m_dialogs << text;
            return false;
        });
        platform::setQuitHook([this](int code) { m_dialogs << QStringLiteral("quit %1").arg(code); });
        // As main.cpp does, without the start-up decision: each login opens the login window itself.
        m_app = std::make_unique<App>(App::StartDecision::NotScheduled);
        m_app->installMenuBar();
        if (!m_app->checkDataFolder())
            std::abort();
        qApp->installEventFilter(&m_watch);
    }

    ~LoginBench()
    {
        qApp->removeEventFilter(&m_watch);
        m_app.reset();
        platform::setQuitHook({});
        platform::Dialogs::setConfirmHook({});
        platform::Dialogs::setMessageHook({});
    }

    LoginBench(const LoginBench &) = delete;
    LoginBench &operator=(const LoginBench &) = delete;

    LoginFigures login(bool lastRecordKnown)
    {
        prepareSettings(lastRecordKnown);
        LoginWindow *login = LoginWindow::instance();
        if (!QTest::qWaitForWindowExposed(login))
            return failed(QStringLiteral("the login window was not shown"));
        QTest::keyClicks(login->MasterPasswordInput, m_built.spec().masterPassword);
        QApplication::processEvents();

        m_watch.painted = false;
        m_dialogs.clear();
        // Wakes the wait below should the list never be painted.
        QTimer guard;
        guard.setSingleShot(true);
        guard.start(10000);

        bench::resetDerivationClock();
        const qint64 cpuBefore = bench::processCpuNanoseconds();
        QElapsedTimer wall;
        wall.start();
        QTest::mouseClick(login->LoginButton, Qt::LeftButton);
        // Waiting for the next event takes no processor time, as in the program's event loop.
        while (!m_watch.painted && guard.isActive())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 wallNs = wall.nsecsElapsed();
        const qint64 cpuNs = bench::processCpuNanoseconds() - cpuBefore;

        LoginFigures figures;
        figures.wallMs = double(wallNs - bench::derivationNanoseconds) / 1e6;
        figures.cpuMs = double(cpuNs - bench::derivationCpuNanoseconds) / 1e6;
        figures.derivationMs = double(bench::derivationNanoseconds) / 1e6;
        figures.derivations = bench::derivationCount;
        figures.rows = m_watch.rows;
        PasswordsWindow *main = visibleMainWindow();
        if (!m_watch.painted || !main)
            figures.failure = QStringLiteral("the list was not shown");
        else if (lastRecordKnown && main->CurrentRecordID != m_openRecord)
            figures.failure = QStringLiteral("the last record was not opened");
        if (!m_dialogs.isEmpty())
            figures.failure = m_dialogs.join(QLatin1Char('\n'));
        closeWindows(main);
        return figures;
    }

private:
    static LoginFigures failed(const QString &why)
    {
        LoginFigures figures;
        figures.failure = why;
        return figures;
    }

    // "w" as a previous session left it: none, or with the record last in view.
    void prepareSettings(bool lastRecordKnown) const
    {
        const QString file = PasswordsWindow::settings_file();
        QFile::remove(file);
        if (!lastRecordKnown)
            return;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        MainWindowSettings settings;
        settings.contentGeometry =
            QRect(area.topLeft() + QPoint(40, 60), QSize(qMin(900, area.width() - 80), qMin(600, area.height() - 120)));
        settings.lastRecordId = m_openRecord;
        settings.lastFolderId = kOpenFolder;
        writeMainWindowSettings(file, settings);
    }

    // The login window closes itself 10 ms after the unlock; then the main window is closed
    // as the user closes it, and both are gone before the next login.
    static void closeWindows(PasswordsWindow *main)
    {
        QElapsedTimer waited;
        waited.start();
        while (LoginWindow::current() && waited.elapsed() < 5000)
            QTest::qWait(5);
        if (main)
            main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

std::unique_ptr<LoginBench> g_bench;

LoginBench &loginBench()
{
    if (!g_bench)
        g_bench = std::make_unique<LoginBench>();
    return *g_bench;
}

void runLogins(benchmark::State &state, bool lastRecordKnown)
{
    LoginBench &bench = loginBench();
    LoginFigures sum;
    for (auto _ : state) {
        const LoginFigures figures = bench.login(lastRecordKnown);
        if (!figures.failure.isEmpty()) {
            state.SkipWithError(figures.failure.toStdString().c_str());
            break;
        }
        state.SetIterationTime(figures.wallMs / 1e3);
        sum.cpuMs += figures.cpuMs;
        sum.derivationMs += figures.derivationMs;
        sum.derivations += figures.derivations;
        sum.rows = figures.rows;
    }
    using benchmark::Counter;
    state.counters["cpu_ms"] = Counter(sum.cpuMs, Counter::kAvgIterations);
    state.counters["derivation_ms"] = Counter(sum.derivationMs, Counter::kAvgIterations);
    state.counters["derivations"] = Counter(double(sum.derivations), Counter::kAvgIterations);
    state.counters["rows"] = sum.rows;
}

// Registered first, so that it is the first login of the process.
void BM_FirstLogin(benchmark::State &state)
{
    const bool first = !g_bench;
    runLogins(state, false);
    if (!first)
        state.SetLabel("not the first login of the process");
}
BENCHMARK(BM_FirstLogin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoginToList(benchmark::State &state)
{
    runLogins(state, state.range(0) != 0);
    state.SetLabel(state.range(0) != 0 ? "last record in a folder on the second level" : "no \"w\": the top level");
}
BENCHMARK(BM_LoginToList)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(9)->DisplayAggregatesOnly(true)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    connectWindows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows, the application object and the data folder go before the QApplication.
    g_bench.reset();
    return 0;
}
