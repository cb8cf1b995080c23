// Start-up load of a full station file, and the one durable record write behind every check-in.
#include "platform/short_date.h"
#include "stations/station_file.h"
#include "stations/station_loader.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvalen::stations;

namespace {

const QDate kToday(2026, 3, 14);

struct FullStationFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("qtx.dat"));
    QString pictures = dir.filePath(QStringLiteral("System/"));

    // 1000 stations, no end marker, all heard recently with their dates already in file form, so a
    // load reads everything and writes nothing.
    FullStationFile() {
        QDir().mkpath(pictures);
        QByteArray bytes;
        for (int n = 1; n <= kMaxRecords; ++n) {
            StationRecord r;
            r.call = QStringLiteral("W%1").arg(n, 5, 10, QLatin1Char('0'));
            r.name = QStringLiteral("OPERATOR");
            r.birthday = QStringLiteral("%1-%2").arg(n % 12 + 1).arg(n % 28 + 1);
            r.status = (n % 7 == 0) ? QStringLiteral("SAT") : QString();
            r.city = QStringLiteral("SPRINGFIELD MA");
            r.lastCheckIn = corvalen::platform::paddedDate(kToday.addDays(-(n % 700)));
            bytes += encodeRecord(r);
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark station file");
    }
};

void LoadFullStationFile(benchmark::State& state) {
    const FullStationFile file;
    auto table = std::make_unique<StationTable>();
    for (auto _ : state) {
        const LoadReport report = loadStations(*table, StationFile(file.path), kToday, file.pictures);
        benchmark::DoNotOptimize(report);
        if (table->endSlot() != kMaxRecords + 1 || table->memberCount() != kMaxRecords)
            state.SkipWithError("the load did not read 1000 stations");
    }
}
BENCHMARK(LoadFullStationFile)->Unit(benchmark::kMillisecond);

void WriteOneRecordDurably(benchmark::State& state) {
    const FullStationFile file;
    const StationFile stations(file.path);
    StationRecord r;
    r.call = QStringLiteral("W1AW");
    r.name = QStringLiteral("BOB");
    r.city = QStringLiteral("NEWINGTON CT");
    r.lastCheckIn = corvalen::platform::shortDate(kToday);
    for (auto _ : state) {
        if (!stations.writeRecord(500, r))
            state.SkipWithError("the record write failed");
    }
}
BENCHMARK(WriteOneRecordDurably)->Unit(benchmark::kMillisecond);

} // namespace
