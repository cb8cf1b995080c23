/*
 * Checks how a roster file of fixed 30-byte records becomes seven weekday net-control posts plus
 * alternates, and how those posts are stored, read back and seeded with a default. weekFile builds
 * the input: seven records named by weekday with the fifth left blank, followed by alternates that
 * have no day. Parsing yields an optional roster that is empty for input that is no roster.
 * storeRoster and storedRoster write and read the roster through a memory settings store.
 * writeDefaultRosterIfMissing writes the default only while no Sunday name is stored, and it keeps
 * days entered by hand.
 */
#include "platform/settings_store.h"
#include "roster/roster.h"
#include "settings/catalogue.h"
#include "support/roster_files.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

using roster::RosterPost;

// One 30-byte roster record: day 9, call 6, name 15.
using testing::rosterRecord;

// Records past the seventh carry no day and the alternate K7AL ALT; with the default count of 12
// there are five of them.
QByteArray weekFile(int records = 12) {
    const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* calls[] = {"W7QX", "K7RBM", "N7TGD", "KB7WLF", "", "W7FRD", "AC7SA"};
    const char* names[] = {"ELLEN", "ROB", "TED", "WALT", "", "FRED", "SALLY"};
    QByteArray bytes;
    for (int n = 0; n < records; ++n)
        bytes.append(n < 7 ? rosterRecord(days[n], calls[n], names[n]) : rosterRecord("", "K7AL", "ALT"));
    return bytes;
}

TEST(RosterFile, ABlankPostReadsVacantWithoutACallAndIsStoredSo) {
    const auto parsed = roster::parseRosterFile(weekFile());
    ASSERT_TRUE(parsed);
    // The blank Thursday post reads as VACANT with NONE for its call, and rosterLine joins name
    // and call with two spaces.
    EXPECT_EQ(roster::rosterLine(parsed->netControls[4]), QStringLiteral("VACANT  NONE"));
    EXPECT_EQ(roster::rosterLine(parsed->netControls[6]), QStringLiteral("SALLY  AC7SA"));
    EXPECT_EQ(parsed->alternates[4], (RosterPost{QStringLiteral("ALT"), QStringLiteral("K7AL")}));

    platform::MemorySettingsStore store;
    // This key seeded beforehand must be gone after storeRoster, so storing removes it.
    ASSERT_TRUE(store.save(QStringLiteral("AltNCS"), QStringLiteral("1"), QStringLiteral("OLD")));
    ASSERT_TRUE(roster::storeRoster(store, *parsed));
    EXPECT_EQ(settings::read(store, settings::kRosterNames, QStringLiteral("Thursday")),
              QStringLiteral("VACANT"));
    EXPECT_EQ(settings::read(store, settings::kRosterCalls, QStringLiteral("Thursday")),
              QStringLiteral("NONE"));
    // The fifth alternate is stored under key 5 of the roster calls, so alternates are numbered
    // from 1.
    EXPECT_EQ(settings::read(store, settings::kRosterCalls, QStringLiteral("5")), QStringLiteral("K7AL"));
    EXPECT_FALSE(store.contains(QStringLiteral("AltNCS"), QStringLiteral("1")));
    EXPECT_EQ(roster::storedRoster(store).netControls, parsed->netControls);
}

TEST(RosterFile, AShortFileLeavesTheMissingPostsVacantAndALongOneIsReadForTwelve) {
    // Three records fill Sunday to Tuesday; the other days become vacant and the first alternate
    // has NONE as its call.
    const auto shortFile = roster::parseRosterFile(weekFile(3));
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->netControls[2].name, QStringLiteral("TED"));
    for (std::size_t d = 3; d < 7; ++d)
        EXPECT_EQ(shortFile->netControls[d], (RosterPost{QStringLiteral("VACANT"), QStringLiteral("NONE")}))
            << d;
    EXPECT_EQ(shortFile->alternates[0].call, QStringLiteral("NONE"));

    // A thirteenth record does not make the file refused, and the fifth alternate is still ALT.
    const QByteArray thirteen = weekFile(12).append(rosterRecord("Extra", "W9ZZZ", "ZED"));
    const auto longFile = roster::parseRosterFile(thirteen);
    ASSERT_TRUE(longFile);
    EXPECT_EQ(longFile->alternates[4].name, QStringLiteral("ALT"));
}

TEST(RosterFile, WhatIsNoRosterIsRefused) {
    // Funday swaps the first record's day for a name that is no weekday. The other refused inputs
    // are HTML, nothing at all, and twelve records of spaces.
    const QByteArray funday = rosterRecord("Funday", "W7QX", "ELLEN").append(weekFile().mid(30));
    for (const QByteArray& bytes :
         std::vector<QByteArray>{QByteArray("<html><body>404 Not Found</body></html>"), QByteArray(), funday,
                                 QByteArray(360, ' ')}) {
        EXPECT_FALSE(roster::parseRosterFile(bytes)) << bytes.left(40).toStdString();
    }
}

TEST(RosterDay, IsAWeekdayInAnyCaseAndNothingElse) {
    EXPECT_EQ(roster::weekdayNamed(QStringLiteral("wednesday")), QStringLiteral("Wednesday"));
    EXPECT_EQ(roster::weekdayNamed(QStringLiteral("SUNDAY")), QStringLiteral("Sunday"));
    // Abbreviations and empty text give no weekday.
    EXPECT_FALSE(roster::weekdayNamed(QStringLiteral("wed")));
    EXPECT_FALSE(roster::weekdayNamed(QString()));
}

TEST(RosterCall, NoneAndBlankAreNoCall) {
    EXPECT_FALSE(roster::hasCall(QStringLiteral("NONE")));
    // NONE is recognised whatever its case and surrounding spaces.
    EXPECT_FALSE(roster::hasCall(QStringLiteral(" none ")));
    EXPECT_FALSE(roster::hasCall(QString()));
    EXPECT_TRUE(roster::hasCall(QStringLiteral("AC7SA")));
}

TEST(DefaultRoster, IsWrittenOnlyWhenSundayHasNoNetControl) {
    platform::MemorySettingsStore store;
    // An empty store has no Sunday, so the default roster is written. Its vacant Thursday has an
    // empty call, unlike a parsed file's NONE, and the net manager is copied from Saturday's post.
    ASSERT_TRUE(roster::writeDefaultRosterIfMissing(store));
    EXPECT_EQ(settings::read(store, settings::kRosterNames, QStringLiteral("Thursday")),
              QStringLiteral("VACANT"));
    EXPECT_EQ(settings::read(store, settings::kRosterCalls, QStringLiteral("Thursday")), QString());
    EXPECT_EQ(settings::read(store, settings::kNetManagerName),
              settings::read(store, settings::kRosterNames, QStringLiteral("Saturday")));
    EXPECT_EQ(settings::read(store, settings::kNetManagerCall),
              settings::read(store, settings::kRosterCalls, QStringLiteral("Saturday")));
    // Every default call that counts as a call is in upper case.
    for (const auto& post : roster::defaultRoster().netControls) {
        if (roster::hasCall(post.call)) {
            EXPECT_EQ(post.call, post.call.toUpper());
        }
    }

    // Once Sunday has a name, writing the default again leaves that name untouched.
    ASSERT_TRUE(
        settings::write(store, settings::kRosterNames, QStringLiteral("Sunday"), QStringLiteral("MAX")));
    ASSERT_TRUE(roster::writeDefaultRosterIfMissing(store));
    EXPECT_EQ(settings::read(store, settings::kRosterNames, QStringLiteral("Sunday")), QStringLiteral("MAX"));
}

TEST(DefaultRoster, LeavesADayEnteredByHand) {
    platform::MemorySettingsStore store;
    // Saturday is entered by hand while Sunday is still missing, so the default is written around
    // it: Saturday keeps KB3SAT and Sunday gains a name.
    ASSERT_TRUE(
        settings::write(store, settings::kRosterNames, QStringLiteral("Saturday"), QStringLiteral("SAM")));
    ASSERT_TRUE(
        settings::write(store, settings::kRosterCalls, QStringLiteral("Saturday"), QStringLiteral("KB3SAT")));
    ASSERT_TRUE(roster::writeDefaultRosterIfMissing(store));
    EXPECT_EQ(settings::read(store, settings::kRosterCalls, QStringLiteral("Saturday")),
              QStringLiteral("KB3SAT"));
    EXPECT_FALSE(settings::read(store, settings::kRosterNames, QStringLiteral("Sunday")).isEmpty());
}

} // namespace
} // namespace corvalen
