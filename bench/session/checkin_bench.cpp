// One check-in (scan of the full table plus the durable write of its record) and one suggestion
// search over 1000 slots; the check-in again with the session journal written too, both ways it
// could be kept (a record appended, or the whole session through a temporary file and a rename).
#include "session/running_net.h"
#include "session/session_journal.h"
#include "session/suggestion_search.h"
#include "stations/station_loader.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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
    QDateTime now{today, QTime(7, 5)};
};

void BM_CheckInLastSlot(benchmark::State& state) {
    FullFile f;
    const QString call = f.table.slot(stations::kMaxRecords).call;
    for (auto _ : state) {
        session::RunningNet net;
        const auto out = net.checkIn(call, f.table, f.file, f.now);
        if (!out.recordWritten)
            state.SkipWithError("record not written");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_CheckInLastSlot)->Unit(benchmark::kMillisecond);

enum class JournalKind { None, AppendedRecord, WholeSession };

// A net thirty stations in, as a morning net stands when the crash matters most.
session::SessionState thirtyCheckIns(const stations::StationTable& table) {
    session::SessionState s;
    for (int n = 1; n <= 30; ++n) {
        s.lines.push_back(
            session::checkInLineOf(table.slot(n), n, QDateTime(QDate(2026, 12, 12), QTime(7, 0))));
    }
    return s;
}

// Times each check-in alone and reports the median, the figure the 10 ms budget is about.
void checkInWithJournal(benchmark::State& state, JournalKind kind) {
    FullFile f;
    const QString call = f.table.slot(stations::kMaxRecords).call;
    const QString journalPath = f.dir.path() + QStringLiteral("/session.journal");
    session::SessionJournal running(journalPath);
    std::vector<double> millis;
    for (auto _ : state) {
        session::RunningNet net;
        net.replaceSession(thirtyCheckIns(f.table));
        // A journal that has written once appends; a new one puts down the whole session.
        session::SessionJournal fresh(journalPath);
        session::SessionJournal& journal = kind == JournalKind::AppendedRecord ? running : fresh;
        bool journalled = true;
        if (kind != JournalKind::None)
            net.setChangeListener([&](const session::SessionChange& change) {
                journalled = journal.record(change, net.session()).ok();
            });
        const auto start = std::chrono::steady_clock::now();
        const auto out = net.checkIn(call, f.table, f.file, f.now);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!out.recordWritten || !journalled)
            state.SkipWithError("a durable write failed");
        state.SetIterationTime(took.count());
        millis.push_back(took.count() * 1000.0);
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty())
        state.counters["median_ms"] = millis[millis.size() / 2];
}
BENCHMARK_CAPTURE(checkInWithJournal, RecordOnly, JournalKind::None)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkInWithJournal, AppendedRecord, JournalKind::AppendedRecord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkInWithJournal, WholeSession, JournalKind::WholeSession)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
