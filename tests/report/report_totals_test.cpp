#include "report/report_reminder.h"
#include "report/report_totals.h"
#include "settings/catalogue.h"

#include <gtest/gtest.h>
#include <limits>

namespace corvalen {
namespace {

using report::ReportTotals;

TEST(ReportTotalsTest, ASessionIsAddedToTheTotalsAsStoredNow) {
    platform::MemorySettingsStore store;
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, 2));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, 30));
    ASSERT_TRUE(store.save(QStringLiteral("Report"), QStringLiteral("Traffic"), QStringLiteral("abc")));
    ASSERT_TRUE(report::addSessionToTotals(store, 12, 3));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{3, 42, 3})); // "abc" counted as 0

    // The report was reset meanwhile (another window wrote the store): the next session counts
    // from there, not from what was read at start-up.
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, 0));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, 0));
    ASSERT_TRUE(settings::write(store, settings::kReportTraffic, 0));
    ASSERT_TRUE(report::addSessionToTotals(store, 5, 1));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{1, 5, 1}));
}

TEST(ReportTotalsTest, ASumStopsAtTheLargestTotalInsteadOfWrapping) {
    platform::MemorySettingsStore store;
    const int most = std::numeric_limits<int>::max();
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, most));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, most - 1));
    ASSERT_TRUE(report::addSessionToTotals(store, 5, 0));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{most, most, 0}));
}

TEST(ReportTotalsTest, TheEditorTakesWholeNumbersUpToSixDigitsOnly) {
    for (const char* text : {"0", "7", " 42 ", "999999"})
        EXPECT_TRUE(report::editedTotal(QLatin1String(text)).has_value()) << text;
    for (const char* text : {"", "abc", "-1", "1000000", "3.5", "1e3", "12 3", "+4"})
        EXPECT_FALSE(report::editedTotal(QLatin1String(text)).has_value()) << text;
    EXPECT_EQ(report::editedTotal(QStringLiteral("999999")), 999999);
}

struct ReminderCase {
    const char* stored; // "ResetReport" before the start; nullptr: missing
    int day;
    int checkIns;
    bool warn;
    const char* after;
};

class ReportReminderTest : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReportReminderTest, WarnsInTheFirstWeekAndReArmsFromTheEighth) {
    const ReminderCase& c = GetParam();
    platform::MemorySettingsStore store;
    if (c.stored) {
        ASSERT_TRUE(
            store.save(QStringLiteral("Report"), QStringLiteral("ResetReport"), QLatin1String(c.stored)));
    }
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, c.checkIns));
    const report::ReportReminder r = report::runReportReminder(store, QDate(2026, 12, c.day));
    EXPECT_TRUE(r.stored.ok());
    EXPECT_EQ(r.warn, c.warn);
    EXPECT_EQ(settings::storedText(store, settings::kReportResetThisMonth), QLatin1String(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Days, ReportReminderTest,
    ::testing::Values(ReminderCase{nullptr, 3, 40, false, "True"}, // empty: counts as reset
                      ReminderCase{"False", 3, 40, true, "False"}, // not reset, check-ins: warned
                      ReminderCase{"False", 3, 0, false, "False"}, // nothing to report
                      ReminderCase{"False", 7, 1, true, "False"},
                      ReminderCase{"True", 8, 40, false, "False"},    // re-armed for next month
                      ReminderCase{"True", 20, 40, false, "False"},   // also when the 8th had no start
                      ReminderCase{"False", 8, 40, false, "False"})); // past the first week: no warning

} // namespace
} // namespace corvalen
