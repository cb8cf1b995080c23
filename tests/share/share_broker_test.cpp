// Positions sharing one net through a real Mosquitto broker on loopback.
#include "share/mosquitto_library.h"
#include "share/share_client.h"
#include "share_samples.h"
#include "support/mosquitto_broker.h"
#include "support/slow_proxy.h"
#include "support/wait.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <map>
#include <QDir>
#include <QElapsedTimer>
#include <random>

namespace corvalen {
namespace {

using namespace corvalen::testing;
using share::ShareChange;

class ShareBrokerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(broker.start(), QString()); }

    share::ShareClient& position(const QString& name, int port = 0, QDate day = kShareDay) {
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port != 0 ? port : broker.port();
        clients.push_back(std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("MORNING"), day, name, QString(), {}}));
        EXPECT_TRUE(clients.back()->start().ok());
        return *clients.back();
    }

    static bool connected(const share::ShareClient& c, int positions) {
        return c.status().connected && c.status().positions == positions;
    }

    // Every client has every change of the net (`changes` of them) and the same list.
    bool converged(std::size_t changes) const {
        for (const auto& c : clients) {
            if (c->log().messages().size() != changes || c->merged() != clients.front()->merged() ||
                c->status().waiting != 0)
                return false;
        }
        return true;
    }

    MosquittoBroker broker;
    std::vector<std::unique_ptr<share::ShareClient>> clients;
};

TEST_F(ShareBrokerTest, ThreePositionsMakingRandomChangesEndWithOneList) {
    share::ShareClient& a = position(QStringLiteral("A"));
    share::ShareClient& b = position(QStringLiteral("B"));
    share::ShareClient& c = position(QStringLiteral("C"));
    ASSERT_TRUE(waitUntil([&] { return connected(a, 3) && connected(b, 3) && connected(c, 3); }));

    const QStringList calls{QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N0CALL"),
                            QStringLiteral("KD2XYZ"), QStringLiteral("AB1CD")};
    std::mt19937 random(7);
    std::size_t made = 0;
    for (int i = 0; i < 60; ++i) {
        share::ShareClient& at = *clients[random() % 3];
        const qint64 time = shareTime(7, 0) + i * 1000;
        const auto& lines = at.merged().lines;
        const unsigned roll = random() % 10;
        if (roll < 2 && !lines.empty()) {
            const share::MergedLine& l = lines[random() % lines.size()];
            at.publish(takeBackOf(l.position, l.seq), time);
        } else if (roll == 2) {
            at.addTraffic(1);
            continue; // a count, not a change
        } else if (i == 30) {
            at.publish(restartOf(), time);
        } else {
            at.publish(checkInOf(calls[int(random() % calls.size())]), time);
        }
        ++made;
    }
    ASSERT_TRUE(waitUntil([&] { return converged(made); }));
    EXPECT_FALSE(a.merged().lines.empty());
    EXPECT_EQ(a.drops().total() + b.drops().total() + c.drops().total(), 0);
}

// Ten positions on one broker, a hundred check-ins each, made in turns while the changes of the
// others arrive. Calls come from a pool smaller than the check-ins, so many are logged at two
// positions: each appears once, as logged first.
TEST_F(ShareBrokerTest, TenPositionsOfAHundredCheckInsEachEndWithOneList) {
    constexpr int kPositions = 10;
    constexpr int kRounds = 100;
    for (int p = 0; p < kPositions; ++p)
        position(QStringLiteral("P%1").arg(p));
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(clients, [](const auto& c) { return connected(*c, kPositions); });
    }));

    std::mt19937 random(10);
    std::map<QString, qint64> first; // call -> when it was first logged
    for (int r = 0; r < kRounds; ++r) {
        for (int p = 0; p < kPositions; ++p) {
            const QString call = QStringLiteral("K%1A%2").arg(p % 3).arg(QChar(u'A' + int(random() % 26)));
            const qint64 time = shareTime(7, 0) + r * 100 + p;
            clients[std::size_t(p)]->publish(checkInOf(call + QChar(u'A' + r % 20)), time);
            first.try_emplace(call + QChar(u'A' + r % 20), time);
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return converged(kPositions * kRounds); }));
    const share::MergedNet& net = clients.front()->merged();
    ASSERT_EQ(net.lines.size(), first.size());
    EXPECT_LT(first.size(), std::size_t(kPositions * kRounds)); // the pool made duplicates
    for (const share::MergedLine& l : net.lines)
        EXPECT_EQ(l.line.loggedAt.toMSecsSinceEpoch(), first.at(l.line.call)) << qPrintable(l.line.call);
    for (const auto& c : clients)
        EXPECT_EQ(c->drops().total(), 0);
}

TEST_F(ShareBrokerTest, ChangesMadeWhileTheBrokerIsAwayAreSentWhenItIsBack) {
    broker.stop();
    // Missing at start: the position works all the same and says what is happening.
    share::ShareClient& a = position(QStringLiteral("A"));
    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    EXPECT_EQ(callsOf(a.merged()), QStringList{QStringLiteral("K1ABC")}); // at once, no broker needed
    EXPECT_FALSE(a.status().connected);
    EXPECT_EQ(a.status().waiting, 1);

    ASSERT_EQ(broker.start(), QString());
    share::ShareClient& b = position(QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return connected(a, 2) && connected(b, 2) && converged(1); }));

    // Stopped in the middle of the net: both go on logging, then catch up.
    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return !a.status().connected && !b.status().connected; }));
    a.publish(checkInOf(QStringLiteral("W1AW")), shareTime(7, 2));
    a.addTraffic(1);
    b.publish(checkInOf(QStringLiteral("N0CALL")), shareTime(7, 4));
    EXPECT_EQ(a.status().waiting, 1);
    EXPECT_EQ(b.status().waiting, 1);
    EXPECT_EQ(callsOf(b.merged()), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("N0CALL")}));

    ASSERT_EQ(broker.start(), QString());
    ASSERT_TRUE(waitUntil([&] { return converged(3) && b.merged().traffic == 1; }));
    EXPECT_EQ(callsOf(b.merged()),
              (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N0CALL")}));
    EXPECT_EQ(b.merged().traffic, 1);
}

TEST_F(ShareBrokerTest, APositionThatStartsLateOrAgainReceivesTheNetSoFar) {
    {
        share::ShareClient& a = position(QStringLiteral("A"));
        a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
        a.publish(checkInOf(QStringLiteral("W1AW")), shareTime(7, 2));
        a.publish(takeBackOf(QStringLiteral("A"), 1), shareTime(7, 3));
        ASSERT_TRUE(waitUntil([&] { return a.status().waiting == 0; }));
        a.stop();
        clients.clear(); // A's program ends
    }
    share::ShareClient& late = position(QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return late.log().messages().size() == 3; }));
    EXPECT_EQ(callsOf(late.merged()), QStringList{QStringLiteral("W1AW")});

    // A starts again after a crash: it has its own changes back and numbers on after them.
    share::ShareClient& again = position(QStringLiteral("A"));
    ASSERT_TRUE(waitUntil([&] { return again.log().messages().size() == 3; }));
    const share::ShareMessage next = again.publish(checkInOf(QStringLiteral("N0CALL")), shareTime(7, 2, 30));
    EXPECT_EQ(next.seq, 4);
    EXPECT_GT(next.orderMs, shareTime(7, 3)); // after what it had seen, though its clock says earlier
    ASSERT_TRUE(waitUntil([&] { return converged(4); }));
    EXPECT_EQ(callsOf(late.merged()), (QStringList{QStringLiteral("W1AW"), QStringLiteral("N0CALL")}));
}

TEST_F(ShareBrokerTest, ASlowBrokerNeverHoldsUpACheckIn) {
    share::ShareClient& near = position(QStringLiteral("B"));
    const int delayMs = 2000; // every byte, either way, two seconds late
    SlowProxy slow(broker.port(), delayMs);
    ASSERT_EQ(slow.error(), QString());
    share::ShareClient& far = position(QStringLiteral("A"), slow.port());

    // While the connect crawls the position logs on, each check-in at once, and says it is offline.
    const QStringList calls{QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N0CALL")};
    for (int i = 0; i < calls.size(); ++i) {
        QElapsedTimer clock;
        clock.start();
        far.publish(checkInOf(calls[i]), shareTime(7, i + 1));
        EXPECT_LT(clock.elapsed(), delayMs / 4) << calls[i].toStdString(); // a wait would be the delay
    }
    EXPECT_EQ(callsOf(far.merged()), calls);
    EXPECT_FALSE(far.status().connected);
    EXPECT_EQ(far.status().waiting, 3);

    // Then it is shared, and the lines reach the other position in the end.
    ASSERT_TRUE(waitUntil([&] { return far.status().connected; }));
    ASSERT_TRUE(waitUntil([&] { return converged(3); }));
    EXPECT_EQ(callsOf(near.merged()), calls);
    ASSERT_TRUE(waitUntil([&] { return connected(far, 2) && connected(near, 2); }));

    // Connected and still slow: a check-in is still the operator's at once.
    QElapsedTimer clock;
    clock.start();
    far.publish(checkInOf(QStringLiteral("KD2XYZ")), shareTime(7, 5));
    EXPECT_LT(clock.elapsed(), delayMs / 4);
    EXPECT_EQ(far.status().waiting, 1);
    ASSERT_TRUE(waitUntil([&] { return converged(4); }));
}

TEST_F(ShareBrokerTest, HostileMessagesAreDroppedAndCountedAndChangeNothing) {
    share::ShareClient& a = position(QStringLiteral("A"));
    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return a.status().connected && a.status().waiting == 0; }));
    const share::MergedNet before = a.merged();

    const QString topicOfX = QStringLiteral("corvalen/MORNING/X/2026-03-05/5");
    const share::ShareMessage fromX =
        shareMessage(QStringLiteral("X"), 5, shareTime(7, 2), checkInOf(QStringLiteral("W1AW")));
    share::ShareMessage otherNet = fromX;
    otherNet.net = QStringLiteral("EVENING");
    const share::ShareMessage fromY =
        shareMessage(QStringLiteral("Y"), 5, shareTime(7, 2), checkInOf(QStringLiteral("W1AW")));
    ASSERT_EQ(broker.publish(topicOfX, QByteArray("\x00\xff{garbage", 10)), QString());
    ASSERT_EQ(broker.publish(topicOfX, QByteArray(10 * 1024 * 1024, '{')), QString());
    ASSERT_EQ(broker.publish(topicOfX, share::encodeMessage(otherNet)), QString());
    ASSERT_EQ(broker.publish(topicOfX, share::encodeMessage(fromY)), QString()); // X claiming to be Y
    // Well formed, but it names a line nobody logged: taken in, and the list stays as it was.
    const share::ShareMessage unknownTakeBack =
        shareMessage(QStringLiteral("X"), 6, shareTime(7, 3), takeBackOf(QStringLiteral("A"), 99));
    ASSERT_EQ(broker.publish(QStringLiteral("corvalen/MORNING/X/2026-03-05/6"),
                             share::encodeMessage(unknownTakeBack)),
              QString());

    ASSERT_TRUE(waitUntil([&] { return a.log().contains(QStringLiteral("X"), 6); }));
    ASSERT_TRUE(waitUntil([&] { return a.drops().total() == 4; }));
    EXPECT_EQ(a.drops().of(share::DropReason::Malformed), 1);
    EXPECT_EQ(a.drops().of(share::DropReason::Oversize), 1);
    EXPECT_EQ(a.drops().of(share::DropReason::OtherNet), 1);
    EXPECT_EQ(a.drops().of(share::DropReason::WrongPosition), 1);
    EXPECT_EQ(a.merged(), before);
    EXPECT_TRUE(a.status().connected);
}

// Yesterday's changes stay retained until their position shares again: it clears its own (it may
// publish under no other name), and another position's stay.
TEST_F(ShareBrokerTest, APositionClearsItsOwnChangesOfEarlierDaysFromTheBroker) {
    const QDate yesterday = kShareDay.addDays(-1);
    const auto yesterdays = [&](const QString& position, qint64 seq) {
        share::ShareMessage m = shareMessage(position, seq, shareTime(7, 0) - 86'400'000,
                                             checkInOf(QStringLiteral("K%1A").arg(seq)));
        m.date = yesterday;
        return m;
    };
    for (const share::ShareMessage& m :
         {yesterdays(QStringLiteral("A"), 1), yesterdays(QStringLiteral("A"), 2),
          yesterdays(QStringLiteral("B"), 1)})
        ASSERT_EQ(broker.publish(share::topicOf(m), share::encodeMessage(m), true), QString());
    for (const auto& [position, last] :
         {std::pair{QStringLiteral("A"), 2}, std::pair{QStringLiteral("B"), 1}}) {
        share::ShareSummary s = summaryOf(position, last, 0);
        s.date = yesterday;
        ASSERT_EQ(
            broker.publish(share::summaryTopicOf(s.net, position, yesterday), share::encodeSummary(s), true),
            QString());
    }

    share::ShareClient& a = position(QStringLiteral("A"));
    ASSERT_TRUE(waitUntil([&] { return a.oldChangesCleared() == 2; }));
    EXPECT_TRUE(a.log().messages().empty()); // not today's: not in the net
    EXPECT_EQ(a.drops().total(), 0);

    // A position still on yesterday's net finds only B's change there.
    share::ShareClient& late = position(QStringLiteral("C"), 0, yesterday);
    ASSERT_TRUE(
        waitUntil([&] { return late.log().contains(QStringLiteral("B"), 1) && late.holdsWholeDay(); }));
    EXPECT_EQ(late.log().messages().size(), 1u);
}

int threadsOfThisProcess() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The client library's network thread is the one thread a position adds: it connects, reconnects
// and sends; the kept file and everything else are the owner's thread's.
TEST_F(ShareBrokerTest, APositionRunsOneNetworkThreadOfItsOwn) {
    const int before = threadsOfThisProcess();
    share::ShareClient& a = position(QStringLiteral("A"));
    ASSERT_TRUE(waitUntil([&] { return connected(a, 1); }));
    a.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return a.status().waiting == 0; }));
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    broker.stop(); // and while it reconnects
    ASSERT_TRUE(waitUntil([&] { return !a.status().connected; }));
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    a.stop();
    EXPECT_EQ(threadsOfThisProcess(), before);
}

// The MQTT library is loaded when a position joins; where it cannot be, the reason is given.
TEST(MqttLibrary, IsLoadedFromTheFirstFileThatHasItOrSaysWhyNot) {
    QString error;
    EXPECT_EQ(share::loadMosquitto({QStringLiteral("/nonexistent/libmosquitto.so.1")}, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/libmosquitto.so.1"))) << error.toStdString();
    const share::MosquittoLibrary* library = share::loadMosquitto(
        {QStringLiteral("/nonexistent/libmosquitto.so.1"), QString::fromLatin1(share::kMosquittoLibrary)},
        &error);
    ASSERT_NE(library, nullptr) << error.toStdString();
    EXPECT_STREQ(library->mosquitto_strerror(MOSQ_ERR_NOMEM), "Out of memory.");
}

} // namespace
} // namespace corvalen
