// Importing ten years of daily nets: 3,650 session files of 27 check-ins each (98,550 check-ins)
// into a new history database, and importing the same folder again (nothing to add).
#include "history/attendance.h"
#include "history/history_report.h"
#include "history/session_import.h"
#include "session/session_file.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace corvalen;

constexpr int kNets = 3650;
constexpr int kCheckIns = 27;

void writeFolder(const QString& folder) {
    QDir().mkpath(folder);
    for (int n = 0; n < kNets; ++n) {
        session::SessionState s;
        s.traffic = n % 4;
        for (int k = 0; k < kCheckIns; ++k) {
            session::CheckInLine line;
            line.call = QStringLiteral("K%1A%2").arg(k % 10).arg(QChar(u'A' + (k + n) % 26));
            line.name = QStringLiteral("NAME%1").arg(k);
            line.city = QStringLiteral("SALEM OR");
            s.lines.push_back(line);
        }
        const QDate day = QDate(2015, 1, 1).addDays(n);
        QFile file(folder + QLatin1Char('/') + session::sessionFileNameOf(day));
        if (!file.open(QIODevice::WriteOnly) || file.write(session::encodeSessionFile(s, day)) < 0)
            qFatal("cannot write the session folder");
    }
}

// Runs the import task to its end on this thread's event loop; its wall time in seconds.
double importOnce(const QString& db, const QString& folder, history::ImportResult& result) {
    history::SessionImportTask task(db, folder, std::chrono::hours(1));
    QEventLoop loop; // the benchmark's own thread: no window waits on it
    QObject::connect(&task, &history::SessionImportTask::finished, [&](const history::ImportResult& r) {
        result = r;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    task.start();
    loop.exec();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_ImportTenYearsOfNets(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    writeFolder(folder);
    history::ImportResult first;
    history::ImportResult second;
    int run = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("h%1.sqlite").arg(++run));
        auto db = history::HistoryDatabase::open(path).value();
        state.SetIterationTime(importOnce(path, folder, first));
        state.PauseTiming();
        state.counters["again_s"] = importOnce(path, folder, second);
        state.counters["checkins"] = db->checkInCount().value_or(-1);
        state.ResumeTiming();
    }
    state.counters["added"] = first.added;
    state.counters["added_again"] = second.added;
}
BENCHMARK(BM_ImportTenYearsOfNets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A history of ten years of daily nets in `dir`, imported from their session files.
std::unique_ptr<history::HistoryDatabase> tenYearsImported(const QTemporaryDir& dir) {
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    writeFolder(folder);
    auto db = history::HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
    history::ImportResult imported;
    importOnce(dir.filePath(QStringLiteral("h.sqlite")), folder, imported);
    return db;
}

// What the history window reads when it opens on ten years: every net with its check-ins, and
// each station's attendance.
void BM_AttendanceOverTenYears(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = tenYearsImported(dir);
    for (auto _ : state) {
        auto stations = history::attendance(*db, QDate(2015, 1, 1), QDate(2025, 12, 31));
        benchmark::DoNotOptimize(stations);
        state.counters["stations"] = static_cast<double>(stations.value().size());
    }
}
BENCHMARK(BM_AttendanceOverTenYears)->Unit(benchmark::kMillisecond);

// Everything the history window reads for ten years: each net's check-ins and traffic, the
// months, the stations' attendance.
void BM_HistoryReportOverTenYears(benchmark::State& state) {
    QTemporaryDir dir;
    auto db = tenYearsImported(dir);
    for (auto _ : state) {
        auto report = history::readHistoryReport(*db, QDate(2015, 1, 1), QDate(2025, 12, 31));
        benchmark::DoNotOptimize(report);
        state.counters["nets"] = static_cast<double>(report.value().nets.size());
    }
}
BENCHMARK(BM_HistoryReportOverTenYears)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
