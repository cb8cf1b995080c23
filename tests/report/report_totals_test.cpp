#include "report/report_reminder.h"
#include "report/report_totals.h"
#include "report/reported_sessions.h"
#include "settings/catalogue.h"

#include <gtest/gtest.h>
#include <limits>

namespace corvalen {
namespace {

using report::EarlierReport;
using report::ReportTotals;

report::SessionForReport net(int checkIns, int traffic, const QString& name = QStringLiteral("261212"),
                             const QString& fingerprint = QStringLiteral("5eed")) {
    return {{name, fingerprint}, checkIns, traffic};
}

TEST(ReportTotalsTest, ASessionIsAddedToTheTotalsAsStoredNow) {
    platform::MemorySettingsStore store;
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, 2));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, 30));
    ASSERT_TRUE(store.save(QStringLiteral("Report"), QStringLiteral("Traffic"), QStringLiteral("abc")));
    ASSERT_TRUE(report::addToReport(store, net(12, 3)));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{3, 42, 3})); // "abc" counted as 0

    // The report was reset meanwhile (another window wrote the store): the next session counts
    // from there, not from what was read at start-up.
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, 0));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, 0));
    ASSERT_TRUE(settings::write(store, settings::kReportTraffic, 0));
    ASSERT_TRUE(report::addToReport(store, net(5, 1, QStringLiteral("261213"), QStringLiteral("f00d"))));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{1, 5, 1}));
}

TEST(ReportTotalsTest, ASumStopsAtTheLargestTotalInsteadOfWrapping) {
    platform::MemorySettingsStore store;
    const int most = std::numeric_limits<int>::max();
    ASSERT_TRUE(settings::write(store, settings::kReportSessions, most));
    ASSERT_TRUE(settings::write(store, settings::kReportCheckIns, most - 1));
    ASSERT_TRUE(report::addToReport(store, net(5, 0)));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{most, most, 0}));
}

// A store that refuses every change holding the record of added sessions, as a full disk would;
// like the real stores, it keeps none of a refused change's values.
class RecordRefusingStore final : public platform::SettingsStore {
public:
    bool refuse = true;
    QString read(const QString& section, const QString& key) const override {
        return m_inner.read(section, key);
    }
    platform::Result save(const QString& section, const QString& key, const QString& value) override {
        return refused(key) ? failure() : m_inner.save(section, key, value);
    }
    platform::Result saveAll(const std::vector<platform::SettingsValue>& values) override {
        for (const platform::SettingsValue& v : values)
            if (refused(v.key))
                return failure();
        return m_inner.saveAll(values);
    }
    platform::Result removeKey(const QString& section, const QString& key) override {
        return m_inner.removeKey(section, key);
    }
    platform::Result removeSection(const QString& section) override { return m_inner.removeSection(section); }

private:
    bool refused(const QString& key) const {
        return refuse && key == QLatin1String(settings::kReportAddedSessions.key);
    }
    static platform::Result failure() { return platform::Result::failure(QStringLiteral("disk full")); }
    platform::MemorySettingsStore m_inner;
};

// The totals and the record of what they count go together: a record that cannot be written adds
// nothing, so the next try counts the net once.
TEST(ReportedSessionsTest, ARefusedRecordAddsNothingAndTheNextTryCountsTheNetOnce) {
    RecordRefusingStore store;
    ASSERT_TRUE(report::storeTotals(store, {2, 30, 1}));
    const platform::Result refused = report::addToReport(store, net(12, 3));
    EXPECT_EQ(refused.error(), QStringLiteral("disk full"));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{2, 30, 1}));
    EXPECT_EQ(report::earlierReportOf(store, net(12, 3).session), EarlierReport::None);

    store.refuse = false;
    ASSERT_TRUE(report::addToReport(store, net(12, 3)));
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{3, 42, 4}));
    EXPECT_EQ(report::earlierReportOf(store, net(12, 3).session), EarlierReport::SameContent);
}

// A file's name may hold anything a file system takes; the session is recorded all the same and
// known again by its content and by its name, beside the sessions recorded before it.
TEST(ReportedSessionsTest, ASessionOfAnyNameIsRecordedAndKnownAgain) {
    const char* names[] = {"261212", "morning\nnet", "net\r\n", "a|b", "tab\there", "  ", ""};
    platform::MemorySettingsStore store;
    ASSERT_TRUE(report::addToReport(store, net(4, 0, QStringLiteral("first"), QStringLiteral("aaaa"))));
    int n = 0;
    for (const char* name : names) {
        const QString fingerprint = QString::number(++n, 16).repeated(4);
        ASSERT_TRUE(report::addToReport(store, net(2, 1, QLatin1String(name), fingerprint))) << name;
        EXPECT_EQ(report::earlierReportOf(store, {QLatin1String(name), fingerprint}),
                  EarlierReport::SameContent)
            << name;
        EXPECT_EQ(report::earlierReportOf(store, {QLatin1String(name), QStringLiteral("ffff")}),
                  EarlierReport::SameName)
            << name;
    }
    EXPECT_EQ(report::earlierReportOf(store, {QStringLiteral("other"), QStringLiteral("aaaa")}),
              EarlierReport::SameContent);
    EXPECT_EQ(report::storedTotals(store), (ReportTotals{8, 18, 7}));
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
