// One check-in (scan of the full table plus the durable write of its record) and one suggestion
// search over 1000 slots.
#include "session/running_net.h"
#include "session/suggestion_search.h"
#include "stations/station_loader.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace corvalen;

// A full station file: 1000 stations, no end marker, all checked in recently.
struct FullFile {
    FullFile() {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        for (int n = 1; n <= stations::kMaxRecords; ++n) {
            const QString call = QStringLiteral("K%1%2%3")
                                     .arg(n % 10)
                                     .arg(QChar(u'A' + (n / 10) % 26))
                                     .arg(QChar(u'A' + n / 260));
            f.write(stations::encodeRecord({call, QStringLiteral("NAME"), QStringLiteral("1-2"), QString(),
                                            QStringLiteral("SOMEWHERE ST"), QStringLiteral("12/01/2026")}));
        }
        f.close();
        stations::loadStations(table, file, today, dir.path() + QStringLiteral("/"));
    }
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/qtx.dat");
    stations::StationFile file{path};
    stations::StationTable table;
    QDate today{2026, 12, 12};
};

void BM_CheckInLastSlot(benchmark::State& state) {
    FullFile f;
    const QString call = f.table.slot(stations::kMaxRecords).call;
    for (auto _ : state) {
        session::RunningNet net;
        const auto out = net.checkIn(call, f.table, f.file, f.today);
        if (!out.recordWritten)
            state.SkipWithError("record not written");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CheckInLastSlot)->Unit(benchmark::kMillisecond);

void BM_SuggestionSearch(benchmark::State& state) {
    FullFile f;
    const QString unknown = QStringLiteral("W0AB");
    for (auto _ : state)
        benchmark::DoNotOptimize(session::suggestionSearch(unknown, f.table));
    state.counters["suggested"] = static_cast<double>(session::suggestionSearch(unknown, f.table).size());
}
BENCHMARK(BM_SuggestionSearch)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
