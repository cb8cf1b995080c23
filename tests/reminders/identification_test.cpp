/*
 * Tests the identification reminder schedule. tick takes the current time and whether a reminder
 * is showing, and answers Start, End or Nothing. The Ticks helper feeds that flag back as the
 * window would, so the schedule always sees a Start followed by an End.
 */
#include "reminders/identification.h"

#include <gtest/gtest.h>
#include <vector>

namespace corvalen::reminders {
namespace {

using Step = IdentificationSchedule::Step;

QDateTime at(int h, int m, int s, QDate day = QDate(2026, 12, 12)) {
    return QDateTime(day, QTime(h, m, s));
}

// Runs ticks through the schedule the way the window does: a reminder is on from Start to End.
struct Ticks {
    IdentificationSchedule schedule;
    bool on = false;
    // Start turns the flag on and End turns it off, while Nothing leaves it as it is, so the next
    // tick sees the state the window would have.
    Step tick(const QDateTime& now) {
        const Step s = schedule.tick(now, on);
        if (s == Step::Start)
            on = true;
        if (s == Step::End)
            on = false;
        return s;
    }
};

TEST(IdentificationSchedule, StartsAtTheSlotAndEndsFifteenSecondsLater) {
    Ticks run;
    EXPECT_EQ(run.tick(at(6, 8, 59)), Step::Nothing);
    EXPECT_EQ(run.tick(at(6, 9, 0)), Step::Start);
    for (int s = 1; s < 15; ++s)
        EXPECT_EQ(run.tick(at(6, 9, s)), Step::Nothing) << s;
    EXPECT_EQ(run.tick(at(6, 9, 15)), Step::End);
    EXPECT_EQ(run.tick(at(6, 9, 16)), Step::Nothing);
}

TEST(IdentificationSchedule, ALateOrSkippedTickStillStartsAndEndsIt) {
    Ticks run;
    EXPECT_EQ(run.tick(at(6, 8, 59)), Step::Nothing);
    EXPECT_EQ(run.tick(at(6, 9, 1)), Step::Start); // 06:09:00 never came
    EXPECT_EQ(run.tick(at(6, 9, 20)), Step::End);  // busy through 06:09:15
    Ticks late;
    // A start is still given 14 seconds after the 06:19 slot. At 15 seconds, the reminder's span
    // has passed and nothing starts.
    EXPECT_EQ(late.tick(at(6, 19, 14)), Step::Start);
    Ticks tooLate;
    EXPECT_EQ(tooLate.tick(at(6, 19, 15)), Step::Nothing);
}

TEST(IdentificationSchedule, AllSixSlotsFireOnceEachAndNoOtherTime) {
    Ticks run;
    std::vector<QTime> starts;
    for (QDateTime t = at(5, 0, 0); t < at(9, 0, 0); t = t.addSecs(1))
        if (run.tick(t) == Step::Start)
            starts.push_back(t.time());
    EXPECT_EQ(starts, (std::vector<QTime>{QTime(6, 9), QTime(6, 19), QTime(6, 29), QTime(7, 9), QTime(7, 19),
                                          QTime(7, 29)}));
    EXPECT_FALSE(run.on);
}

TEST(IdentificationSchedule, ASlotFiresOncePerDay) {
    Ticks run;
    EXPECT_EQ(run.tick(at(6, 9, 0)), Step::Start);
    EXPECT_EQ(run.tick(at(6, 9, 16)), Step::End);
    // Slots are remembered per date, so a repeated time on the same day gives nothing while the
    // same time on the next day starts again.
    EXPECT_EQ(run.tick(at(6, 9, 5)), Step::Nothing); // the clock set back a little
    EXPECT_EQ(run.tick(at(6, 9, 0, QDate(2026, 12, 13))), Step::Start);
}

} // namespace
} // namespace corvalen::reminders
