// Time and memory of the import window showing an export file, off screen: from the click on
// "Select File, decrypt" until the sheet has painted the document (reading, opening, checking
// and showing it). Goal: within a few seconds for any file the window reads.
//   /N      an export of N records (about 300 bytes of document per record, like real exports)
//   long    one record whose value is a single line of 50,000,000 characters
//   wide    one record of 80,000 members (a 1.2 MB file): an object beyond any the format has
//           is refused as damaged, and the sheet shows the text as it is ("check_passed" 0)
// "rss_mb" is the process's resident memory once the document is shown; "peak_mb" the highest it
// has been (run one case at a time with --benchmark_filter for a peak of that case alone).
#include "store/json.h"
#include "transfer/export_import.h"
#include "transfer/import_window.h"
#include "transfer/transfer_sheets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace ostrelle;

namespace {

const QString exportKey = QStringLiteral("Kp7mn-QRstu-9wxyz-ABCDE-Fgh2");

// A compact export document of `records` records in one folder per twenty, each with two
// properties; the first record's password is `longValue` characters long when that is not 0.
QByteArray exportDocument(int records, qsizetype longValue)
{
    Json passwords = Json::array();
    for (int i = 1; i <= records; ++i) {
        const std::string n = std::to_string(i);
        Json properties = Json::array();
        properties.push_back({{"label", "password"},
                              {"value", i == 1 && longValue ? std::string(size_t(longValue), 'x') : "pw-" + n + "-x9"},
                              {"type", "password"}});
        properties.push_back({{"label", "link"}, {"value", "https://site" + n + ".example/login"}, {"type", "url"}});
        passwords.push_back({{"id", i},
                             {"title", "Record " + n},
                             {"folder_id", 1 + i / 20},
                             {"remote_id", 0},
                             {"position", i % 20},
                             {"synced_at", ""},
                             {"updated_at", "2026-01-02 03:04:05"},
                             {"description", ""},
                             {"properties", properties}});
    }
    Json folders = Json::array();
    for (int i = 1; i <= records / 20 + 1; ++i)
        folders.push_back({{"id", i},
                           {"title", "Folder " + std::to_string(i)},
                           {"description", ""},
                           {"parent_id", 0},
                           {"remote_id", 0},
                           {"position", i},
                           {"synced_at", ""},
                           {"updated_at", ""}});
    const Json document = {{"passwords", passwords}, {"folders", folders}};
    return QByteArray::fromStdString(document.dump());
}

long statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLong() / 1024;
    }
    return 0;
}

// The document of one record with `members` members more than its own.
QByteArray wideRecordDocument(int members)
{
    QByteArray text = exportDocument(1, 0);
    QByteArray extra;
    for (int i = 0; i < members; ++i)
        extra += ",\"m" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    const qsizetype end = text.indexOf("}],\"folders\"");
    return text.insert(end, extra);
}

void showDocument(benchmark::State &state, const QByteArray &document, bool mustPass)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("passwords.ostx"));
    {
        const QByteArray sealed = transfer::ExportImport::encrypt(exportKey, document) + '\n';
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sealed) != sealed.size())
            std::abort();
        state.counters["file_mb"] = double(sealed.size()) / 1e6;
    }
    transfer::TransferDialogs::setOpenHook([&path] { return path; });
    QWidget window;
    window.show();
    for (auto _ : state) {
        auto *sheet = new ImportWindow(&window);
        sheet->open();
        QApplication::processEvents();
        sheet->findChild<QLineEdit *>(QStringLiteral("EncryptionKeyInput"))->setText(exportKey);
        QElapsedTimer timer;
        timer.start();
        sheet->findChild<QPushButton *>(QStringLiteral("ReadFileButton"))->click();
        sheet->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rss_mb"] = double(statusMegabytes("VmRSS:"));
        state.counters["peak_mb"] = double(statusMegabytes("VmHWM:"));
        const bool passed = sheet->findChild<QWidget *>(QStringLiteral("MasterPasswordInput"))->isEnabled();
        state.counters["check_passed"] = passed;
        if (mustPass && !passed)
            state.SkipWithError("the document did not pass its check");
        delete sheet;
    }
    transfer::TransferDialogs::setOpenHook({});
}

void showFile(benchmark::State &state, int records, qsizetype longValue)
{
    showDocument(state, exportDocument(records, longValue), true);
}

void BM_ShowExportFile(benchmark::State &state)
{
    showFile(state, int(state.range(0)), 0);
}
BENCHMARK(BM_ShowExportFile)->Arg(10000)->Arg(180000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShowLongLine(benchmark::State &state)
{
    showFile(state, 1, 50'000'000);
}
BENCHMARK(BM_ShowLongLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShowWideRecord(benchmark::State &state)
{
    showDocument(state, wideRecordDocument(80000), false);
}
BENCHMARK(BM_ShowWideRecord)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
