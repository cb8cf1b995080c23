// How long a check-in at one position takes to show at another, through a Mosquitto broker on
// loopback: from the check-in at A to B's merged list applied (its `linesMerged`) with the line in
// it. Also split in two: to B's client having merged the change (the broker's round trip, A's and
// B's network threads) and from there to the list applied (B's queued apply). Both positions run
// in this one process and share its event loop, so A's own work after its check-in is in the
// figures too. Every 50 check-ins the list starts afresh (not timed), as nets are about that long.
// Prints the median and the 99th percentile of each. Usage: share_latency_bench [check-ins]
#include "bench_position.h"
#include "support/mosquitto_broker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <vector>

namespace {

using namespace corvalen;
using Clock = std::chrono::steady_clock;

constexpr int kLinesPerList = 50;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

double millisSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void print(const char* what, const std::vector<double>& ms) {
    std::printf("%-32s median %7.2f ms   99th percentile %7.2f ms\n", what, percentile(ms, 0.5),
                percentile(ms, 0.99));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int checkIns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    testing::MosquittoBroker broker;
    if (const QString problem = broker.start(); !problem.isEmpty()) {
        std::fprintf(stderr, "no broker: %s\n", qPrintable(problem));
        return 1;
    }
    bench::BenchPosition a(broker.port(), QStringLiteral("A"));
    bench::BenchPosition b(broker.port(), QStringLiteral("B"));

    QString awaited; // the call B is to show
    Clock::time_point merged;
    Clock::time_point shown;
    bool seen = false;
    QObject::connect(&b.shared->client(), &share::ShareClient::mergedChanged, [&] {
        const auto& lines = b.shared->client().merged().lines;
        if (!lines.empty() && lines.back().line.call == awaited && merged == Clock::time_point())
            merged = Clock::now();
    });
    QObject::connect(b.shared.get(), &app::SharedNet::linesMerged, [&] {
        const int n = b.ws.net().lineCount();
        if (n > 0 && b.ws.net().line(n).call == awaited) {
            shown = Clock::now();
            seen = true;
        }
    });
    const auto waitFor = [](const std::function<bool()>& done) {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    waitFor([&] { return b.shared->client().status().positions == 2; });

    std::vector<double> toShown;
    std::vector<double> toMerged;
    std::vector<double> toApplied;
    for (int i = 0; i < checkIns; ++i) {
        if (i > 0 && i % kLinesPerList == 0) {
            a.ws.net().restartList();
            waitFor([&] { return b.ws.net().lineCount() == 0 && a.shared->client().status().waiting == 0; });
        }
        a.clock.set(a.clock.now().addSecs(1));
        awaited = bench::callOf(a.next++);
        seen = false;
        merged = {};
        const auto start = Clock::now();
        if (a.ws.checkIn(awaited).kind != session::CheckInOutcome::Kind::Logged)
            std::abort();
        waitFor([&] { return seen; });
        toShown.push_back(millisSince(start, shown));
        toMerged.push_back(millisSince(start, merged));
        toApplied.push_back(millisSince(merged, shown));
    }
    std::printf("%d check-ins at A, shown at B:\n", checkIns);
    print("check-in to B's list", toShown);
    print("  to B's client merged", toMerged);
    print("  then to B's list applied", toApplied);
    return 0;
}
