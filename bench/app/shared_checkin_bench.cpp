// What a check-in costs the operator with the net shared through a broker on loopback, against the
// same check-in with sharing off: the check-in itself (the station's record written, the journal
// kept) and everything it leaves for the window thread's event loop afterwards (the merged list
// applied). Each round checks in 40 stations of a full station file, then the list starts afresh
// (not timed); rounds with sharing on and off take turns. Prints the medians and on / off. Usage:
// shared_checkin_bench [rounds]
#include "bench_position.h"
#include "support/mosquitto_broker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <vector>

namespace {

using namespace corvalen;
using Clock = std::chrono::steady_clock;

constexpr int kLinesPerRound = 40;

using Position = bench::BenchPosition;
using bench::callOf;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Times one round of check-ins into `micros`.
void timeRound(Position& p, std::vector<double>& micros) {
    int& next = p.next;
    {
        for (int i = 0; i < kLinesPerRound; ++i) {
            p.clock.set(p.clock.now().addMSecs(1));
            const auto start = Clock::now();
            const session::CheckInOutcome out = p.ws.checkIn(callOf(next++));
            QCoreApplication::processEvents(); // what the check-in left for the window thread
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (out.kind != session::CheckInOutcome::Kind::Logged || !out.recordWritten)
                std::abort();
            if (next > stations::kMaxRecords)
                next = 1;
        }
        p.ws.net().restartList();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    testing::MosquittoBroker broker;
    if (const QString problem = broker.start(); !problem.isEmpty()) {
        std::fprintf(stderr, "no broker: %s\n", qPrintable(problem));
        return 1;
    }
    Position off(0, QStringLiteral("A"));
    Position on(broker.port(), QStringLiteral("A"));
    std::vector<double> offTimes;
    std::vector<double> onTimes;
    timeRound(off, offTimes); // warm both up
    timeRound(on, onTimes);
    offTimes.clear();
    onTimes.clear();
    // Rounds taken in turns, so what the machine does meanwhile falls on both alike.
    for (int r = 0; r < rounds; ++r) {
        timeRound(off, offTimes);
        timeRound(on, onTimes);
    }
    const double offUs = median(offTimes);
    const double onUs = median(onTimes);
    std::printf("check-in, sharing off: %.1f us (median of %d)\n", offUs, rounds * kLinesPerRound);
    std::printf("check-in, sharing on:  %.1f us\n", onUs);
    std::printf("on / off: %.2f\n", onUs / offUs);
    return 0;
}
