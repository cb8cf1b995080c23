// Positions whose clocks disagree: one two hours ahead, one a day behind. Every check-in made at
// any of them, with new net controls between them, shows at every position in the same order.
#include "shared_net_fixture.h"

namespace corvalen::app {
namespace {

constexpr qint64 kHour = 3'600'000;

void setClock(Position& p, int hour, int minute, qint64 offsetMs) {
    p.clock.set(QDateTime(kDay, QTime(hour, minute)).addMSecs(offsetMs));
}

TEST_F(SharedNetTest, ClocksHoursAndADayOffHideNoCheckInMadeAfterANewNetControl) {
    Position& a = position("A");
    Position& ahead = position("B");
    Position& behind = position("C");
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(positions,
                                   [](const auto& p) { return p->shared->client().status().positions == 3; });
    }));

    // The position two hours ahead hands the net over to ANN (W2XYZ) and keeps nothing of the old list.
    setClock(ahead, 7, 5, 2 * kHour);
    ahead.prompts.answers = {platform::Answer::No};
    ASSERT_TRUE(ahead.ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false}));
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("W2XYZ")}, 0); }));

    // Stations check in at the two others: their lines stand after the hand-over everywhere.
    setClock(a, 7, 6, 0);
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] { return behind.calls().size() == 2; }));
    setClock(behind, 7, 7, -24 * kHour);
    ASSERT_EQ(behind.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    const QStringList all{QStringLiteral("W2XYZ"), QStringLiteral("K1ABC"), QStringLiteral("N3QRS")};
    ASSERT_TRUE(waitUntil([&] { return converged(all, 0); }));

    // The position a day behind starts the list afresh; what is logged after it, anywhere, shows.
    setClock(behind, 7, 8, -24 * kHour);
    behind.ws.net().restartList();
    ASSERT_TRUE(waitUntil([&] { return converged({}, 0); }));
    setClock(ahead, 7, 9, 2 * kHour);
    ASSERT_EQ(ahead.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] { return a.calls().size() == 1; }));
    setClock(a, 7, 10, 0);
    ASSERT_EQ(a.checkIn("N3QRS"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] { return converged({QStringLiteral("K1ABC"), QStringLiteral("N3QRS")}, 0); }));
    for (const auto& p : positions)
        EXPECT_EQ(p->shared->client().drops().total(), 0);
}

} // namespace
} // namespace corvalen::app
