// Start-up load of a full station file, with and without dates to normalise, and the one durable
// record write behind every check-in.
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

    // 1000 stations, no end marker, all heard recently. With their dates in file form a load reads
    // everything and writes nothing; in the short form ("3/5/2026") every record is rewritten.
    explicit FullStationFile(bool shortDates = false) {
        QDir().mkpath(pictures);
        QByteArray bytes;
        for (int n = 1; n <= kMaxRecords; ++n) {
            StationRecord r;
            r.call = QStringLiteral("W%1").arg(n, 5, 10, QLatin1Char('0'));
            r.name = QStringLiteral("OPERATOR");
            r.birthday = QStringLiteral("%1-%2").arg(n % 12 + 1).arg(n % 28 + 1);
            r.status = (n % 7 == 0) ? QStringLiteral("SAT") : QString();
            r.city = QStringLiteral("SPRINGFIELD MA");
            if (shortDates && n < kMaxRecords) // one-digit month and day: "3/5/2025"
                r.lastCheckIn = corvalen::platform::shortDate(QDate(2025, n % 9 + 1, n % 7 + 1));
            else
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

// The first start after a version that wrote short dates: 999 records to rewrite (one station's
// date is already ten characters long). Each iteration loads a fresh copy of the file.
void LoadWith999DatesToNormalise(benchmark::State& state) {
    const FullStationFile original(true);
    const QString copy = original.dir.filePath(QStringLiteral("copy.dat"));
    auto table = std::make_unique<StationTable>();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        if (!QFile::copy(original.path, copy))
            state.SkipWithError("cannot copy the station file");
        state.ResumeTiming();
        const LoadReport report = loadStations(*table, StationFile(copy), kToday, original.pictures);
        benchmark::DoNotOptimize(report);
        if (!report.writeFailures.isEmpty() || table->slot(1).lastCheckIn.size() != kLastCheckInWidth)
            state.SkipWithError("the load did not normalise the dates");
    }
}
BENCHMARK(LoadWith999DatesToNormalise)->Unit(benchmark::kMillisecond);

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
