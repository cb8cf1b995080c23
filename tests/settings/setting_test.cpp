/*
 * Checks how typed settings turn into and out of the text a settings store keeps. Booleans,
 * integers and text fall back to their declared default when the stored text is missing or does
 * not parse, and writes store one fixed form. Roster settings are keyed by English weekday name or
 * by an alternate's number. The stores used here find sections and keys whatever their letter
 * case.
 */
#include "settings/catalogue.h"

#include <gtest/gtest.h>

namespace corvalen::settings {
namespace {

// Two Boolean settings that differ only in their default, so one stored text shows both whether it
// parsed and which default fills in when it does not.
constexpr BooleanSetting kOffUnlessSet{"Test", "Off", "False"};
constexpr BooleanSetting kOnUnlessSet{"Test", "On", "True"};
constexpr IntegerSetting kCount{"Test", "Count", "7"};
constexpr TextSetting kName{"Test", "Name", "NOBODY"};

struct BooleanCase {
    const char* stored;
    std::optional<bool> parsed;
};

// Lets gtest show a failing case by its stored text, in quotes.
void PrintTo(const BooleanCase& c, std::ostream* os) {
    *os << '"' << c.stored << '"';
}

class BooleanReading : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(BooleanReading, TrueFalseInAnyCaseAndOneZeroAreBooleansAndNothingElseIs) {
    const BooleanCase& c = GetParam();
    EXPECT_EQ(parseBoolean(QLatin1String(c.stored)), c.parsed);

    platform::MemorySettingsStore store;
    ASSERT_TRUE(store.save(QStringLiteral("Test"), QStringLiteral("Off"), QLatin1String(c.stored)));
    ASSERT_TRUE(store.save(QStringLiteral("Test"), QStringLiteral("On"), QLatin1String(c.stored)));
    // Anything that is not a Boolean reads as the declared default.
    EXPECT_EQ(read(store, kOffUnlessSet), c.parsed.value_or(false));
    EXPECT_EQ(read(store, kOnUnlessSet), c.parsed.value_or(true));
}

// Only exact words pass: "01" and "2" are not read as numbers, and "Truely" is not cut to "True".
INSTANTIATE_TEST_SUITE_P(Values, BooleanReading,
                         ::testing::Values(BooleanCase{"True", true}, BooleanCase{"TRUE", true},
                                           BooleanCase{"tRuE", true}, BooleanCase{"1", true},
                                           BooleanCase{"False", false}, BooleanCase{"FALSE", false},
                                           BooleanCase{"0", false}, BooleanCase{"", std::nullopt},
                                           BooleanCase{"yes", std::nullopt}, BooleanCase{"2", std::nullopt},
                                           BooleanCase{"01", std::nullopt},
                                           BooleanCase{"Truely", std::nullopt}));

TEST(TypedSettings, WritesKeepTheStoreFormAndReadBack) {
    platform::MemorySettingsStore store;
    ASSERT_TRUE(write(store, kOnUnlessSet, false));
    EXPECT_EQ(storedText(store, kOnUnlessSet), QStringLiteral("False"));
    EXPECT_FALSE(read(store, kOnUnlessSet));
    ASSERT_TRUE(write(store, kOffUnlessSet, true));
    EXPECT_EQ(storedText(store, kOffUnlessSet), QStringLiteral("True"));

    EXPECT_EQ(read(store, kCount), 7);
    ASSERT_TRUE(write(store, kCount, -12));
    // Read back with a different letter case for section and key, so the store matches them either
    // way; the integer is kept as plain decimal with its sign.
    EXPECT_EQ(store.read(QStringLiteral("test"), QStringLiteral("COUNT")), QStringLiteral("-12"));
    EXPECT_EQ(read(store, kCount), -12);
    // Text that is not a number reads as the default 7, not as 0.
    ASSERT_TRUE(store.save(QStringLiteral("Test"), QStringLiteral("Count"), QStringLiteral("twelve")));
    EXPECT_EQ(read(store, kCount), 7);

    EXPECT_EQ(read(store, kName), QStringLiteral("NOBODY"));
    ASSERT_TRUE(write(store, kName, QStringLiteral("SMITH, JR")));
    EXPECT_EQ(read(store, kName), QStringLiteral("SMITH, JR"));
    ASSERT_TRUE(remove(store, kName));
    EXPECT_TRUE(storedText(store, kName).isEmpty());

    EXPECT_FALSE(write(store, kName, QStringLiteral("two\nlines")).ok()); // the store's refusal comes back
}

TEST(Roster, KeysAreTheEnglishWeekdaysAndTheAlternateNumbers) {
    platform::MemorySettingsStore store;
    // 14 March 2026 is a Saturday, so five days on is Thursday.
    const QDate saturday(2026, 3, 14);
    EXPECT_EQ(rosterKeyOf(saturday), QStringLiteral("Saturday"));
    EXPECT_EQ(rosterKeyOf(saturday.addDays(1)), QStringLiteral("Sunday"));
    EXPECT_EQ(rosterKeyOf(saturday.addDays(5)), QStringLiteral("Thursday"));
    EXPECT_EQ(alternateRosterKey(kRosterAlternates), QStringLiteral("5"));

    // Saved with another letter case for both section and key, and still found through
    // kRosterNames with the weekday key.
    ASSERT_TRUE(store.save(QStringLiteral("NETCTL"), QStringLiteral("saturday"), QStringLiteral("SALLY")));
    EXPECT_EQ(read(store, kRosterNames, rosterKeyOf(saturday)), QStringLiteral("SALLY"));
    ASSERT_TRUE(write(store, kRosterCalls, alternateRosterKey(1), QStringLiteral("AC7SA")));
    EXPECT_EQ(store.read(QStringLiteral("NetCtlCall"), QStringLiteral("1")), QStringLiteral("AC7SA"));
    // Only the calls section goes; the one name saved above stays, so one key remains.
    ASSERT_TRUE(removeSectionOf(store, kRosterCalls));
    EXPECT_EQ(store.keyCount(), 1);
}

} // namespace
} // namespace corvalen::settings
