// What a check-in costs the operator with the net shared through a broker on loopback, against the
// same check-in with sharing off: the check-in itself (the station's record written, the journal
// kept) and everything it leaves for the window thread's event loop afterwards (the merged list
// applied). Each round checks in 40 stations of a full station file, then the list starts afresh
// (not timed); rounds with sharing on and off take turns. Prints the medians and on / off. Usage:
// shared_checkin_bench [rounds]
#include "app/workspace/shared_net.h"
#include "platform/prompts.h"
#include "settings/catalogue.h"
#include "support/mosquitto_broker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <vector>

namespace {

using namespace corvalen;
using Clock = std::chrono::steady_clock;

constexpr int kLinesPerRound = 40;

platform::Folders foldersUnder(const QString& home) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    platform::Folders f = platform::Folders::fromEnvironment(env, home + QStringLiteral("/media"));
    for (const QString& folder :
         {f.programFolder, f.systemFolder, f.versionFolder, f.dataFolder, f.mediaFolder})
        QDir().mkpath(folder);
    return f;
}

QString callOf(int n) {
    return QStringLiteral("K%1%2%3").arg(n % 10).arg(QChar(u'A' + (n / 10) % 26)).arg(QChar(u'A' + n / 260));
}

// One position over a full station file; shared when `port` is not 0.
struct Position {
    explicit Position(int port) {
        QFile f(folders.stationFile());
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        for (int n = 1; n <= stations::kMaxRecords; ++n)
            f.write(
                stations::encodeRecord({callOf(n), QStringLiteral("NAME"), QStringLiteral("1-2"), QString(),
                                        QStringLiteral("SOMEWHERE ST"), QStringLiteral("12/01/2026")}));
        f.close();
        (void)settings::write(store, settings::kDisableAutoInsert, true);
        (void)app::markFirstRunOver(store);
        (void)ws.loadSettings();
        ws.takeTodaysRoster();
        (void)ws.loadStations();
        (void)ws.restoreUnfinishedSession();
        if (port == 0)
            return;
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        auto client = std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("BENCH"), clock.today(), QStringLiteral("A"),
                                      folders.programFolder + QStringLiteral("share.kept")});
        if (!client->start())
            std::abort();
        shared = std::make_unique<app::SharedNet>(ws, clock, std::move(client));
        while (!shared->client().status().connected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir dir;
    platform::Folders folders = foldersUnder(dir.path());
    platform::MemorySettingsStore store;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(7, 0))};
    platform::ScriptedPrompts prompts;
    app::NetWorkspace ws{{folders, store, clock, prompts}};
    std::unique_ptr<app::SharedNet> shared;
    int next = 1; // the next station to check in
};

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
    Position off(0);
    Position on(broker.port());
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
