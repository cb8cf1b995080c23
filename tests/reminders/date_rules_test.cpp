/*
 * Tests the date rules behind the holiday reminders. clockChangeEve names the eve of a clock
 * change, easterSunday computes Easter for a year, holidayEve picks the holiday whose eve a day
 * is, and the text functions turn those choices into messages. Most tests scan every day of a span
 * and compare what fires with a fixed list, so any extra or missing day shows up as a difference.
 */
#include "reminders/date_rules.h"

#include <gtest/gtest.h>
#include <vector>

namespace corvalen::reminders {
namespace {

// A short date builder that keeps the long date tables readable.
QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// The dates the net's reminder tables have held, 2021 to 2030: the rules must give them exactly.
// The tables left out the forward change of 2027; its Saturday is 13 March.
TEST(ClockChange, ScanOfEveryDayFiresExactlyOnTheTablesDates) {
    // Every expected date is a Saturday. The 2026 backward change falls on 31 October, in October
    // rather than November.
    const std::vector<QDate> forward = {d(2021, 3, 13), d(2022, 3, 12), d(2023, 3, 11), d(2024, 3, 9),
                                        d(2025, 3, 8),  d(2026, 3, 7),  d(2027, 3, 13), d(2028, 3, 11),
                                        d(2029, 3, 10), d(2030, 3, 9),  d(2031, 3, 8)};
    const std::vector<QDate> back = {d(2021, 11, 6), d(2022, 11, 5),  d(2023, 11, 4), d(2024, 11, 2),
                                     d(2025, 11, 1), d(2026, 10, 31), d(2027, 11, 6), d(2028, 11, 4),
                                     d(2029, 11, 3), d(2030, 11, 2),  d(2031, 11, 1)};
    std::vector<QDate> seenForward;
    std::vector<QDate> seenBack;
    // The scan runs through 2031 too, so the 2031 dates in both lists are also checked.
    for (QDate day = d(2021, 1, 1); day <= d(2031, 12, 31); day = day.addDays(1)) {
        switch (clockChangeEve(day)) {
        case ClockChange::Forward:
            seenForward.push_back(day);
            break;
        case ClockChange::Back:
            seenBack.push_back(day);
            break;
        case ClockChange::None:
            break;
        }
    }
    EXPECT_EQ(seenForward, forward);
    EXPECT_EQ(seenBack, back);
}

TEST(ClockChange, TextsSayWhichWay) {
    EXPECT_EQ(clockChangeText(ClockChange::Back),
              QStringLiteral("REMIND THE NET TO SET THEIR CLOCK BACK ONE HOUR TONIGHT!!"));
    EXPECT_EQ(clockChangeText(ClockChange::Forward),
              QStringLiteral("REMIND THE NET TO SET THEIR CLOCK FORWARD ONE HOUR TONIGHT!!"));
}

TEST(Easter, ComputusEqualsTheTable2021To2030) {
    const std::vector<QDate> table = {d(2021, 4, 4),  d(2022, 4, 17), d(2023, 4, 9),  d(2024, 3, 31),
                                      d(2025, 4, 20), d(2026, 4, 5),  d(2027, 3, 28), d(2028, 4, 16),
                                      d(2029, 4, 1),  d(2030, 4, 21)};
    for (const QDate& easter : table)
        EXPECT_EQ(easterSunday(easter.year()), easter) << easter.year();
    // Beyond the table: the earliest and the latest date Easter can fall on.
    EXPECT_EQ(easterSunday(2285), d(2285, 3, 22));
    EXPECT_EQ(easterSunday(2038), d(2038, 4, 25));
}

struct HolidayCase {
    QDate day;
    Holiday expected;
};

class HolidayEve : public ::testing::TestWithParam<HolidayCase> {};

TEST_P(HolidayEve, IsDueOnlyOnTheRightDay) {
    EXPECT_EQ(holidayEve(GetParam().day), GetParam().expected)
        << GetParam().day.toString(Qt::ISODate).toStdString();
}

// Each eve is the day before its holiday. Memorial Day needs the last Monday of May, so 31 May
// 2026 and 23 May 2027 give None. 3 July counts on a Thursday but not on a Friday or Saturday, and
// 24 and 31 December 2027, both Fridays, give None as well.
INSTANTIATE_TEST_SUITE_P(
    Days, HolidayEve,
    ::testing::Values(HolidayCase{d(2026, 5, 24), Holiday::Memorial}, // Memorial Day is 25 May
                      HolidayCase{d(2026, 5, 31), Holiday::None},     // the Monday after is in June
                      HolidayCase{d(2027, 5, 23), Holiday::None},     // 24 May 2027 is not the last Monday
                      HolidayCase{d(2027, 5, 30), Holiday::Memorial},
                      HolidayCase{d(2027, 7, 3), Holiday::None}, // a Saturday
                      HolidayCase{d(2026, 7, 3), Holiday::None}, // a Friday
                      HolidayCase{d(2025, 7, 3), Holiday::July}, // a Thursday
                      HolidayCase{d(2025, 8, 31), Holiday::Labor}, HolidayCase{d(2026, 9, 6), Holiday::Labor},
                      HolidayCase{d(2026, 9, 13), Holiday::None},
                      HolidayCase{d(2028, 11, 22), Holiday::Thanksgiving},
                      HolidayCase{d(2028, 11, 23), Holiday::None}, // Thanksgiving itself
                      HolidayCase{d(2028, 11, 15), Holiday::None}, // the Wednesday before the third Thursday
                      HolidayCase{d(2027, 12, 24), Holiday::None}, // a Friday
                      HolidayCase{d(2026, 12, 24), Holiday::Christmas},
                      HolidayCase{d(2026, 12, 31), Holiday::NewYear},
                      HolidayCase{d(2027, 12, 31), Holiday::None})); // a Friday

// Scans eight years day by day. Each Thanksgiving eve is the Wednesday before the fourth Thursday
// of November, between 21 and 27 November.
TEST(HolidayEve, ThanksgivingEvesEqualTheListed2024To2031) {
    const std::vector<QDate> listed = {d(2024, 11, 27), d(2025, 11, 26), d(2026, 11, 25), d(2027, 11, 24),
                                       d(2028, 11, 22), d(2029, 11, 21), d(2030, 11, 27), d(2031, 11, 26)};
    std::vector<QDate> seen;
    for (QDate day = d(2024, 1, 1); day <= d(2031, 12, 31); day = day.addDays(1))
        if (holidayEve(day) == Holiday::Thanksgiving)
            seen.push_back(day);
    EXPECT_EQ(seen, listed);
}

// The greeting keeps its blank after GOOD MORNING even when the name is empty, and the lines are
// joined with CR LF.
TEST(HolidayText, GreetsTheNetControlOrNobody) {
    EXPECT_EQ(holidayText(Holiday::Memorial, QStringLiteral("ANN")),
              QStringLiteral("GOOD MORNING ANN\r\nTOMORROW IS MEMORIAL DAY!!!\r\n"
                             "PLEASE REMIND EVERYONE THAT THE NET WILL START AT 7AM"));
    EXPECT_TRUE(holidayText(Holiday::NewYear, QString())
                    .startsWith(QStringLiteral("GOOD MORNING \r\nTOMORROW IS NEW YEARS DAY!!!\r\n")));
}

} // namespace
} // namespace corvalen::reminders
