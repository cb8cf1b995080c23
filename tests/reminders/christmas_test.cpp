/*
 * Tests the Christmas reminder. planChristmas takes the date, the first-run marker and the stored
 * song number, and decides whether the window is due, which song plays, how long the window stays
 * open and which number to store next. startChristmas reads and writes a settings store, so the
 * songs alternate from one start to the next.
 */
#include "platform/settings_store.h"
#include "reminders/christmas.h"
#include "settings/catalogue.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvalen::reminders {
namespace {

// Scans 17 to 27 December so that both edges of the 19–25 window are checked, plus a November day
// that would match by day number alone.
TEST(ChristmasPlan, OnlyNineteenToTwentyFifthOfDecember) {
    for (int day = 17; day <= 27; ++day) {
        const bool due =
            planChristmas(QDate(2026, 12, day), QStringLiteral("FALSE"), QStringLiteral("1")).due;
        EXPECT_EQ(due, day >= 19 && day <= 25) << day;
    }
    EXPECT_FALSE(planChristmas(QDate(2026, 11, 20), QStringLiteral("FALSE"), QStringLiteral("1")).due);
}

struct SongCase {
    const char* firstTime;
    const char* stored;
    const char* song;
    int openMs;
    const char* next;
};

class ChristmasSong : public ::testing::TestWithParam<SongCase> {};

TEST_P(ChristmasSong, PlaysAndStores) {
    const SongCase& c = GetParam();
    const ChristmasPlan plan =
        planChristmas(QDate(2026, 12, 22), QLatin1String(c.firstTime), QLatin1String(c.stored));
    EXPECT_EQ(plan.song, QLatin1String(c.song));
    EXPECT_EQ(plan.openMs, c.openMs);
    EXPECT_EQ(plan.nextSong, QLatin1String(c.next));
}

INSTANTIATE_TEST_SUITE_P(
    Markers, ChristmasSong,
    ::testing::Values(SongCase{"", "2", "home.wav", 24500, ""}, // first run: home, nothing stored
                      SongCase{"TRUE", "2", "home.wav", 24500, ""},
                      SongCase{"FALSE", "", "home.wav", 24500, "2"},
                      SongCase{"False", "1", "home.wav", 24500, "2"}, // any letter case
                      SongCase{"false", "2", "merryxmas.wav", 15500, "1"},
                      SongCase{"FALSE", "7", "home.wav", 24500, "2"})); // not 1 or 2: as 1

// Three starts against one file-backed store show the stored number carrying from each start into
// the next.
TEST(ChristmasStart, SongsAlternateFromOneStartToTheNext) {
    testing::TempHome home;
    platform::IniSettingsStore store(home.folders.configFile);
    ASSERT_TRUE(settings::write(store, settings::kFirstTime, QStringLiteral("FALSE")));
    QStringList songs;
    for (int run = 0; run < 3; ++run) {
        const ChristmasStart start = startChristmas(store, QDate(2026, 12, 20));
        ASSERT_TRUE(start.stored);
        songs.append(start.plan.song);
    }
    EXPECT_EQ(songs, QStringList({QStringLiteral("home.wav"), QStringLiteral("merryxmas.wav"),
                                  QStringLiteral("home.wav")}));
}

} // namespace
} // namespace corvalen::reminders
