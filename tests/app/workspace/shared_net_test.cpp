// Workspaces as logging positions of one net, through a real Mosquitto broker on loopback.
#include "shared_net_fixture.h"
#include "support/tcp_relay.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <random>

namespace corvalen::app {
namespace {

TEST_F(SharedNetTest, PositionsConvergeAfterCheckInsTakeBackTrafficAndRestart) {
    Position& a = position("A");
    Position& b = position("B");
    // C has no N3QRS in its database: the line is shown all the same, naming no station there.
    Position& c = position("C", {kStations[0], kStations[1]});
    ASSERT_TRUE(waitUntil([&] {
        return a.shared->client().status().positions == 3 && c.shared->client().status().positions == 3;
    }));

    b.at(7, 2);
    ASSERT_EQ(b.checkIn("W2XYZ"), session::CheckInOutcome::Kind::Logged);
    a.at(7, 1);
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    a.at(7, 3);
    ASSERT_EQ(a.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    const QStringList all{QStringLiteral("K1ABC"), QStringLiteral("W2XYZ"), QStringLiteral("N3QRS")};
    ASSERT_TRUE(waitUntil([&] { return converged(all, 0); }));
    EXPECT_EQ(c.ws.net().line(3).slot, 0);
    // ... and stands in its unknown list, as a typed unknown call would, once.
    EXPECT_EQ(c.ws.net().unknownCalls(), QStringList{QStringLiteral("N3QRS")});
    EXPECT_TRUE(a.ws.net().unknownCalls().isEmpty());
    EXPECT_EQ(a.shared->originOf(2).position, QStringLiteral("B"));
    EXPECT_EQ(c.shared->originOf(1), a.shared->originOf(1));
    // A call logged elsewhere is already in: a second check-in here is a duplicate.
    EXPECT_EQ(c.checkIn("K1ABC"), session::CheckInOutcome::Kind::Duplicate);
    // W2XYZ's record carries today's date at every position, though only B logged it.
    for (const auto& p : positions)
        EXPECT_EQ(p->record(2), b.record(2)) << qPrintable(p->shared->client().seat().position);
    EXPECT_NE(b.record(2), testing::recordsOf({kStations[1]}));

    // C takes back B's line and counts traffic twice; A takes one count back.
    c.at(7, 4);
    ASSERT_TRUE(c.ws.net().takeBackLine(c.lineOf(QStringLiteral("W2XYZ")), c.ws.table(), c.ws.file()));
    c.ws.net().countTraffic();
    c.ws.net().countTraffic();
    const QStringList afterTakeBack{QStringLiteral("K1ABC"), QStringLiteral("N3QRS")};
    ASSERT_TRUE(waitUntil([&] { return converged(afterTakeBack, 2); }));
    a.at(7, 5);
    a.ws.net().takeBackTraffic();
    ASSERT_TRUE(waitUntil([&] { return converged(afterTakeBack, 1); }));
    // The station taken back has its start-up date again everywhere.
    for (const auto& p : positions)
        EXPECT_EQ(p->record(2), testing::recordsOf({kStations[1]}))
            << qPrintable(p->shared->client().seat().position);

    // B restarts the list (a new net control) and logs W2XYZ as its first line; traffic stays.
    b.at(7, 6);
    b.prompts.answers = {platform::Answer::No};
    ASSERT_TRUE(b.ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false}));
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("W2XYZ")}, 1); }));
    EXPECT_EQ(a.shared->originOf(1).position, QStringLiteral("B"));
    // Lines ended by the restart keep today's date: they did check in.
    EXPECT_EQ(c.record(1), a.record(1));
    EXPECT_NE(c.record(1), testing::recordsOf({kStations[0]}));
}

// How many random nets the convergence test runs: a few here, more for a long run by hand:
// CORVALEN_SHARE_SEEDS=300 (and CORVALEN_SHARE_FIRST_SEED to start elsewhere, for one that failed).
unsigned environmentNumber(const char* name, unsigned otherwise) {
    bool ok = false;
    const unsigned n = qEnvironmentVariable(name).toUInt(&ok);
    return ok && n > 0 ? n : otherwise;
}

// Random check-ins, take-backs, traffic counts and list restarts at three positions; the broker is
// stopped (forgetting every retained change) and started twice, and position C crashes in the
// middle (its connection cut without a goodbye, its workspace gone, its files left) and starts
// again from its files. Every position ends with the same list, the same traffic and the same
// dates in its station file, and nothing was dropped: C numbered on above its earlier changes.
TEST_F(SharedNetTest, RandomChangesWithTheBrokerGoneAndACrashConvergeEverywhere) {
    const unsigned first = environmentNumber("CORVALEN_SHARE_FIRST_SEED", 1);
    const unsigned seeds = environmentNumber("CORVALEN_SHARE_SEEDS", 20);
    for (unsigned seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE(seed);
        positions.clear();
        broker.stop(); // and with it the last net's retained changes
        ASSERT_EQ(broker.start(), QString());
        // C reaches the broker through a relay that can cut it off as its crash would.
        testing::TcpRelay relay(broker.port());
        ASSERT_EQ(relay.start(), QString());
        position("A");
        position("B");
        positions.push_back(std::make_unique<Position>(QStringLiteral("C"), relay.port(), kStations));
        ASSERT_TRUE(waitUntil([&] { return positions[0]->shared->client().status().positions == 3; }));

        std::mt19937 random(seed);
        const int crashAt = 4 + int(random() % 30);
        const int restartAt = crashAt + 1 + int(random() % 5);
        std::shared_ptr<testing::TempHome> crashedHome;
        const char* calls[] = {"K1ABC", "W2XYZ", "N3QRS"};
        for (int i = 0; i < 40; ++i) {
            if (i == 8 || i == 24) {
                broker.stop();
                ASSERT_TRUE(waitUntil([&] {
                    return std::ranges::all_of(positions, [](const auto& p) {
                        return !p || !p->shared->client().status().connected;
                    });
                }));
            }
            if (i == 14 || i == 30) {
                ASSERT_EQ(broker.start(), QString());
            }
            if (i == crashAt) {
                crashedHome = positions[2]->home;
                relay.cut();
                positions[2].reset();
            }
            if (i == restartAt)
                positions[2] =
                    std::make_unique<Position>(QStringLiteral("C"), broker.port(), kStations, crashedHome);
            Position* p = nullptr;
            while (!p)
                p = positions[random() % 3].get();
            p->at(7, 1 + i);
            const unsigned roll = random() % 12;
            if (roll < 6) {
                (void)p->checkIn(calls[random() % 3]);
            } else if (roll < 8 && p->ws.net().lineCount() > 0) {
                const int line = 1 + int(random() % unsigned(p->ws.net().lineCount()));
                (void)p->ws.net().takeBackLine(line, p->ws.table(), p->ws.file());
            } else if (roll < 11) {
                if (random() % 2)
                    p->ws.net().countTraffic();
                else
                    p->ws.net().takeBackTraffic();
            } else {
                p->ws.net().restartList();
            }
            // Some changes cross on the way; others are taken in before the next one is made.
            for (unsigned k = random() % 3; k > 0; --k)
                QCoreApplication::processEvents();
        }
        // Every station file ends the same, C's included: a station C had given today's date
        // before its crash gets back its date from before the net (kept in C's journal) when it is
        // taken back after it.
        const Position& a = *positions[0];
        const bool same = waitUntil([&] {
            for (const auto& p : positions) {
                if (p->calls() != a.calls() || p->ws.net().traffic() != a.ws.net().traffic() ||
                    p->shared->client().status().waiting != 0 ||
                    p->shared->client().log().messages().size() != a.shared->client().log().messages().size())
                    return false;
                // The station dates follow the merged list from the event loop, a moment after it.
                for (int n = 1; n <= 3; ++n)
                    if (p->record(n) != a.record(n))
                        return false;
            }
            return true;
        });
        for (const auto& p : positions) {
            const std::string name = p->shared->client().seat().position.toStdString();
            EXPECT_EQ(p->calls(), a.calls())
                << name << " connected " << p->shared->client().status().connected << " missing "
                << p->shared->client().status().missing << " whole " << p->shared->client().holdsWholeDay()
                << " protocol " << p->shared->client().protocolVersion();
            EXPECT_EQ(p->ws.net().traffic(), a.ws.net().traffic()) << name;
            EXPECT_EQ(p->shared->client().drops().total(), 0) << name;
            EXPECT_EQ(p->shared->client().status().waiting, 0) << name;
            EXPECT_EQ(p->shared->client().log().messages().size(), a.shared->client().log().messages().size())
                << name;
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(p->record(n), a.record(n)) << name << " record " << n;
        }
        if (!same)
            for (const auto& p : positions) {
                std::string ids;
                for (const auto& [id, m] : p->shared->client().log().messages())
                    ids += id.first.toStdString() + std::to_string(id.second) + " ";
                std::string sums;
                for (const auto& [pos, sm] : p->shared->client().log().summaries())
                    sums += pos.toStdString() + ":" + std::to_string(sm.last) + "/" + std::to_string(sm.rev) +
                            " ";
                std::cerr << p->shared->client().seat().position.toStdString() << " holds " << ids << " | "
                          << sums << " connected " << p->shared->client().status().connected << " whole "
                          << p->shared->client().holdsWholeDay() << "\n";
            }
        ASSERT_TRUE(same);
    }
}

// A position that joins late, or starts again after a crash, receives the net so far.
TEST_F(SharedNetTest, APositionJoiningLateShowsTheNetSoFar) {
    Position& a = position("A");
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().status().connected; }));
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    a.ws.net().countTraffic();
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("K1ABC")}, 1); }));

    Position& late = position("B");
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("K1ABC")}, 1); }));
    EXPECT_EQ(late.record(1), a.record(1));
}

// The broker goes away and comes back (without the retained changes): the operator logs on
// meanwhile, the indicator says so, and what waited reaches the broker once it is back.
TEST_F(SharedNetTest, TheIndicatorFollowsTheBrokerAndWaitingChangesAreSentOnItsReturn) {
    Position& a = position("A");
    QString shown;
    QObject::connect(a.shared.get(), &SharedNet::indicatorChanged,
                     [&](const QString& text, const QString&) { shown = text; });
    ASSERT_TRUE(waitUntil([&] { return shown == QStringLiteral("SHARED: 1 POSITIONS"); }));

    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return shown == QStringLiteral("SHARE OFFLINE - 0 WAITING"); }));
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    a.ws.net().countTraffic();
    EXPECT_EQ(a.calls(), QStringList{QStringLiteral("K1ABC")});
    ASSERT_TRUE(waitUntil([&] { return shown == QStringLiteral("SHARE OFFLINE - 1 WAITING"); }));

    ASSERT_EQ(broker.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return shown == QStringLiteral("SHARED: 1 POSITIONS"); }));
    (void)position("B");
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("K1ABC")}, 1); }));
    EXPECT_TRUE(waitUntil([&] { return shown == QStringLiteral("SHARED: 2 POSITIONS"); }));
}

// Started again after a crash while the broker is away, a position shows its restored list and
// adds to it: its own kept changes alone are not the net.
TEST_F(SharedNetTest, ARestoredListStandsUntilTheBrokerIsBack) {
    Position& a = position("A");
    Position& b = position("B");
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().status().positions == 2; }));
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    b.at(7, 1);
    ASSERT_EQ(b.checkIn("W2XYZ"), session::CheckInOutcome::Kind::Logged);
    const QStringList both{QStringLiteral("K1ABC"), QStringLiteral("W2XYZ")};
    ASSERT_TRUE(waitUntil([&] { return converged(both, 0); }));

    broker.stop();
    const std::shared_ptr<testing::TempHome> home = a.home;
    positions.erase(positions.begin()); // A's program ends without a word to anyone
    positions.push_back(std::make_unique<Position>(QStringLiteral("A"), broker.port(), kStations, home));
    Position& again = *positions.back();
    again.at(7, 2);
    EXPECT_EQ(again.calls(), both);
    ASSERT_EQ(again.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents(); // whatever the check-in left to apply
    const QStringList all{QStringLiteral("K1ABC"), QStringLiteral("W2XYZ"), QStringLiteral("N3QRS")};
    EXPECT_EQ(again.calls(), all);

    ASSERT_EQ(broker.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return converged(all, 0); }));
}

} // namespace
} // namespace corvalen::app
