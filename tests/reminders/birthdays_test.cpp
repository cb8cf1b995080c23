/*
 * Tests the birthday reminder. isBirthdayOn is checked against month-day fields, both on chosen
 * days and across every day of a year, and todaysBirthdays is checked over a station table. Fields
 * that are not month-day pairs must give false rather than an error. The table test fills numbered
 * slots and then sets the end slot before asking for the day's list.
 */
#include "reminders/birthdays.h"

#include <gtest/gtest.h>
#include <vector>

namespace corvalen::reminders {
namespace {

struct BirthdayCase {
    const char* field;
    QDate day;
    bool matches;
};

class BirthdayMatch : public ::testing::TestWithParam<BirthdayCase> {};

TEST_P(BirthdayMatch, OnItsOwnDayOnly) {
    const BirthdayCase& c = GetParam();
    EXPECT_EQ(isBirthdayOn(QLatin1String(c.field), c.day), c.matches)
        << c.field << " on " << c.day.toString(Qt::ISODate).toStdString();
}

// The cases cover padded and unpadded months and days, days that share digits with the birthday
// (18 December, 28 January), and 29 February in a leap year and a common year.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BirthdayMatch,
    ::testing::Values(
        BirthdayCase{"12-8", QDate(2026, 12, 8), true}, BirthdayCase{"12-08", QDate(2026, 12, 8), true},
        BirthdayCase{"12-8", QDate(2026, 12, 18), false}, BirthdayCase{"12-8", QDate(2026, 1, 28), false},
        BirthdayCase{"1-28", QDate(2026, 1, 28), true}, BirthdayCase{"01-28", QDate(2026, 12, 8), false},
        BirthdayCase{"5-7", QDate(2026, 5, 7), true}, BirthdayCase{"05-07", QDate(2026, 5, 7), true},
        BirthdayCase{"2-29", QDate(2024, 2, 29), true}, BirthdayCase{"2-29", QDate(2023, 3, 1), false},
        BirthdayCase{"2-29", QDate(2023, 2, 28), false},
        // not dates: skipped, never an error
        BirthdayCase{"AB-CD", QDate(2026, 12, 8), false}, BirthdayCase{"1X-8", QDate(2026, 12, 8), false},
        BirthdayCase{"+1-28", QDate(2026, 1, 28), false}, BirthdayCase{"128", QDate(2026, 12, 8), false},
        BirthdayCase{"12-8-", QDate(2026, 12, 8), false}, BirthdayCase{"", QDate(2026, 12, 8), false}));

// Every day of a year, so a rule that also matches some other day (the 18th, or 8 January) shows.
TEST(BirthdayMatch, AYearHoldsExactlyTheBirthdaysOwnDay) {
    struct Case {
        const char* field;
        int year;
        std::vector<QDate> days;
    };
    const Case cases[] = {{"12-8", 2026, {QDate(2026, 12, 8)}},
                          {"12-08", 2026, {QDate(2026, 12, 8)}},
                          {"2-29", 2024, {QDate(2024, 2, 29)}},
                          {"2-29", 2023, {}}};
    for (const Case& c : cases) {
        std::vector<QDate> seen;
        // The loop walks from 1 January until addDays crosses into the next year, so 2024 tests
        // 366 days and 2026 tests 365.
        for (QDate day(c.year, 1, 1); day.year() == c.year; day = day.addDays(1))
            if (isBirthdayOn(QLatin1String(c.field), day))
                seen.push_back(day);
        EXPECT_EQ(seen, c.days) << c.field << " in " << c.year;
    }
}

TEST(TodaysBirthdays, ListsMatchingStationsInTableOrderUpToTheEnd) {
    stations::StationTable table;
    auto put = [&](int n, const char* call, const char* birthday) {
        stations::StationSlot& s = table.slot(n);
        s.call = QLatin1String(call);
        s.name = QStringLiteral("NAME") + QString::number(n);
        s.city = QStringLiteral("CITY") + QString::number(n);
        s.birthday = QLatin1String(birthday);
    };
    put(1, "W1AAA", "12-08");
    put(2, "W1BBB", "AB-CD");
    put(3, "W1CCC", "3-4");
    put(4, "W1DDD", "12-8");
    put(6, "W1FFF", "12-8"); // past the end marker
    // End slot 5 lies between slot 4 and slot 6, so slot 6's matching birthday must be left out of
    // the list.
    table.setEndSlot(5);
    // On 8 December, slots 1 and 4 match ("12-08" and "12-8"). Slot 2's unreadable field and slot
    // 3's "3-4" do not, and each line is a blank followed by call, name and city.
    EXPECT_EQ(todaysBirthdays(table, QDate(2026, 12, 8)),
              QStringList({QStringLiteral(" W1AAA NAME1 CITY1"), QStringLiteral(" W1DDD NAME4 CITY4")}));
    EXPECT_TRUE(todaysBirthdays(table, QDate(2026, 12, 9)).isEmpty());
}

} // namespace
} // namespace corvalen::reminders
