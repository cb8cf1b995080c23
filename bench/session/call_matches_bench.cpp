// The type-ahead list's search, once per keystroke, over a full table of 1000 stations: a first
// letter that nearly every call holds (the most to rank), and a suffix heard first.
#include "session/call_matches.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvalen;

stations::StationTable fullTable() {
    stations::StationTable table;
    for (int n = 1; n <= stations::kMaxRecords; ++n) {
        const QChar prefix = QLatin1Char("KWN"[n % 3]);
        table.slot(n).call = QStringLiteral("%1%2%3%4%5")
                                 .arg(prefix)
                                 .arg(n % 10)
                                 .arg(QChar(u'A' + (n / 10) % 26))
                                 .arg(QChar(u'A' + (n / 260) % 26))
                                 .arg(QChar(u'A' + n % 26));
    }
    table.setEndSlot(stations::kMaxRecords + 1);
    return table;
}

void BM_CallMatches(benchmark::State& state, const char* typed) {
    const stations::StationTable table = fullTable();
    const QString text = QLatin1String(typed);
    for (auto _ : state)
        benchmark::DoNotOptimize(session::callMatches(text, table));
}
BENCHMARK_CAPTURE(BM_CallMatches, CommonLetter, "K")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CallMatches, Suffix, "BAB")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CallMatches, WholeCall, "K1BAB")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
