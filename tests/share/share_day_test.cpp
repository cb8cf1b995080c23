// The net's day through a real Mosquitto broker: a position whose clock is a day behind joins the
// day the others share, whichever starts first, and takes its own changes along; a position left
// running since the day before keeps its own list and draws no one back.
#include "share/share_client.h"
#include "share_samples.h"
#include "support/mosquitto_broker.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QTemporaryDir>

namespace corvalen {
namespace {

using namespace corvalen::testing;

const QDate kYesterday = kShareDay.addDays(-1);
constexpr qint64 kDayMs = 86'400'000;

class ShareDayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(broker.start(), QString()); }

    // A position on the day its clock shows (`clockDay`), unless it is still on `seatDay`.
    std::unique_ptr<share::ShareClient> position(const QString& name, QDate clockDay, QDate seatDay = {}) {
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = broker.port();
        return std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("MORNING"), seatDay.isValid() ? seatDay : clockDay, name,
                                      folder.filePath(name + QStringLiteral(".kept")),
                                      [clockDay] { return clockDay; }});
    }

    static bool shows(const share::ShareClient& c, const QStringList& calls) {
        return c.holdsWholeDay() && callsOf(c.merged()) == calls && c.status().waiting == 0;
    }

    MosquittoBroker broker;
    QTemporaryDir folder;
};

TEST_F(ShareDayTest, AClockADayBehindJoinsTheNetsDayWithTheChangesItMadeBeforeAndAfterARestart) {
    auto a = position(QStringLiteral("A"), kShareDay);
    ASSERT_TRUE(a->start().ok());
    a->publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 0));
    ASSERT_TRUE(waitUntil([&] { return a->status().connected && a->status().waiting == 0; }));

    // Its clock a day behind: the net control checked in before the broker is reached, on its day.
    auto behind = position(QStringLiteral("B"), kYesterday);
    std::vector<std::pair<QDate, QDate>> moved;
    QObject::connect(behind.get(), &share::ShareClient::dayMoved,
                     [&](QDate from, QDate to) { moved.emplace_back(from, to); });
    behind->publish(checkInOf(QStringLiteral("W7NCS")), shareTime(7, 1) - kDayMs);
    ASSERT_TRUE(behind->start().ok());
    // Made without seeing A's, and earlier by its clock: first.
    const QStringList both{QStringLiteral("W7NCS"), QStringLiteral("K1ABC")};
    ASSERT_TRUE(waitUntil([&] { return shows(*a, both) && shows(*behind, both); }));
    EXPECT_EQ(behind->seat().date, kShareDay);
    EXPECT_EQ(moved, (std::vector<std::pair<QDate, QDate>>{{kYesterday, kShareDay}}));

    // Its day left holds nothing of it: a position still there finds no change.
    // (It holds the whole day once it has every change the day's summaries name.)
    auto stayed = position(QStringLiteral("C"), kShareDay, kYesterday);
    ASSERT_TRUE(stayed->start().ok());
    stayed->publish(checkInOf(QStringLiteral("KL7AA")), shareTime(7, 3) - kDayMs);
    ASSERT_TRUE(waitUntil([&] {
        return stayed->holdsWholeDay() && stayed->status().waiting == 0 && stayed->netDay() == kShareDay;
    }));
    EXPECT_EQ(callsOf(stayed->merged()), QStringList{QStringLiteral("KL7AA")});
    EXPECT_EQ(stayed->status().missing, 0);
    EXPECT_EQ(stayed->seat().date, kYesterday);

    // Started again with its clock still behind: the kept file says which day it shares, and its
    // numbering goes on there.
    EXPECT_EQ(behind->drops().total(), 0); // nothing of the day it left, still on its way then
    behind.reset();
    behind = position(QStringLiteral("B"), kYesterday);
    ASSERT_TRUE(behind->start().ok());
    EXPECT_EQ(behind->seat().date, kShareDay);
    ASSERT_TRUE(waitUntil([&] { return shows(*behind, both); }));
    EXPECT_EQ(behind->publish(checkInOf(QStringLiteral("N3QRS")), shareTime(7, 2) - kDayMs).seq, 2);
    const QStringList three = both + QStringList{QStringLiteral("N3QRS")};
    EXPECT_TRUE(waitUntil([&] { return shows(*a, three) && shows(*behind, three); }));
    EXPECT_EQ(a->drops().total() + behind->drops().total(), 0);
}

// The position a day behind starts first and alone, with a new net control of its own; the one
// whose clock is right says its day, and the first follows with its list. What each logs then
// shows at both in one order.
TEST_F(ShareDayTest, APositionADayBehindThatStartedFirstFollowsTheDayOfOneThatJoinsLater) {
    auto behind = position(QStringLiteral("B"), kYesterday);
    ASSERT_TRUE(behind->start().ok());
    ASSERT_TRUE(waitUntil([&] { return behind->netDay() == kYesterday; })); // said by itself
    behind->publish(checkInOf(QStringLiteral("W7NCS")), shareTime(7, 0) - kDayMs);
    behind->publish(restartOf(), shareTime(7, 1) - kDayMs);
    behind->publish(checkInOf(QStringLiteral("W2XYZ")), shareTime(7, 2) - kDayMs);

    auto a = position(QStringLiteral("A"), kShareDay);
    ASSERT_TRUE(a->start().ok());
    const QStringList first{QStringLiteral("W2XYZ")};
    ASSERT_TRUE(waitUntil([&] { return shows(*a, first) && shows(*behind, first); }));
    EXPECT_EQ(behind->seat().date, kShareDay);
    EXPECT_EQ(a->seat().date, kShareDay);

    a->publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 5));
    ASSERT_TRUE(waitUntil([&] { return callsOf(behind->merged()).size() == 2; }));
    behind->publish(checkInOf(QStringLiteral("N3QRS")), shareTime(7, 6) - kDayMs);
    const QStringList all{QStringLiteral("W2XYZ"), QStringLiteral("K1ABC"), QStringLiteral("N3QRS")};
    EXPECT_TRUE(waitUntil([&] { return shows(*a, all) && shows(*behind, all); }));
}

// Left running since yesterday's net (its clock shows today): its list is yesterday's, and the
// position of today neither joins it nor takes any of it.
TEST_F(ShareDayTest, APositionLeftRunningSinceYesterdaysNetKeepsItsListAndDrawsNoOneBack) {
    auto left = position(QStringLiteral("L"), kShareDay, kYesterday);
    ASSERT_TRUE(left->start().ok());
    left->publish(checkInOf(QStringLiteral("W7NCS")), shareTime(7, 0) - kDayMs);
    ASSERT_TRUE(waitUntil([&] { return left->status().connected && left->status().waiting == 0; }));

    auto a = position(QStringLiteral("A"), kShareDay);
    ASSERT_TRUE(a->start().ok());
    a->publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 5));
    ASSERT_TRUE(
        waitUntil([&] { return shows(*a, {QStringLiteral("K1ABC")}) && a->status().positions == 1; }));
    // The net's day said by today's position has come to the one left running, and changed nothing.
    ASSERT_TRUE(waitUntil([&] { return left->netDay() == kShareDay; }));
    EXPECT_EQ(left->seat().date, kYesterday);
    EXPECT_EQ(callsOf(left->merged()), QStringList{QStringLiteral("W7NCS")});
}

} // namespace
} // namespace corvalen
