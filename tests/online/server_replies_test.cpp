/*
 * Table-driven checks of two readers of server replies: isNewerBuild, which weighs the server's
 * build string against the program's own, and serverDate, which reads a server date file given
 * today's date. Each case struct holds one input and the expected outcome, and the parameterised
 * test runs the reader once per case, printing the inputs when it fails.
 */
#include "online/build_number.h"
#include "online/server_date.h"

#include <gtest/gtest.h>

namespace corvalen::online {
namespace {

struct BuildCase {
    const char* server;
    const char* own;
    bool newer;
};

class BuildNumberTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildNumberTest, WeighsTheServersBuildAgainstOurs) {
    const BuildCase& c = GetParam();
    // The case strings are plain C strings, so they are turned into QString as Latin-1 before the
    // call.
    EXPECT_EQ(isNewerBuild(QString::fromLatin1(c.server), QString::fromLatin1(c.own)), c.newer)
        << "server \"" << c.server << "\", own \"" << c.own << "\"";
}

// Trailing spaces or a line end, an extra ".0" and leading zeros all leave a build equal to ours.
// A part too long for any integer type still counts as newer. An empty reply never counts as
// newer.
INSTANTIATE_TEST_SUITE_P(
    Builds, BuildNumberTest,
    ::testing::Values(BuildCase{"7.8.4", "7.8.4", false}, BuildCase{"7.8.5", "7.8.4", true},
                      BuildCase{"7.9", "7.8.4", true},
                      // As text "7.10.0" sorts before "7.8.4"; as a build it is two minor versions on.
                      BuildCase{"7.10.0", "7.8.4", true}, BuildCase{"7.8.4\r\n", "7.8.4", false},
                      BuildCase{"7.8.4  ", "7.8.4", false}, BuildCase{"7.8.4.0", "7.8.4", false},
                      BuildCase{"07.08.04", "7.8.4", false}, BuildCase{"7.8.3", "7.8.4", false},
                      BuildCase{"6.99.99", "7.8.4", false},
                      BuildCase{"7.8.99999999999999999999", "7.8.4", true}, BuildCase{"", "7.8.4", false},
                      // Not dotted numbers: text order by character code, capitals before small letters.
                      BuildCase{"7.8.4b", "7.8.4", true}, BuildCase{"7.8.4B", "7.8.4b", false},
                      BuildCase{"7..9", "7.8.4", false}));

struct DateCase {
    QByteArray body;
    QDate expected; // invalid: not a date
};

class ServerDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ServerDateTest, ReadsADateFileOfTheServer) {
    const DateCase& c = GetParam();
    // Today is fixed at 2026-03-20, so which century a two-digit year falls in is the same on
    // every run.
    const auto date = serverDate(c.body, QDate(2026, 3, 20));
    // An invalid expected date means the reader must give no value at all, not some date.
    if (c.expected.isValid()) {
        ASSERT_TRUE(date.has_value()) << c.body.toStdString();
        EXPECT_EQ(*date, c.expected) << c.body.toStdString();
    } else {
        EXPECT_FALSE(date.has_value()) << c.body.toStdString();
    }
}

// Leading spaces, line ends and leading bytes before the date are ignored, and both the short form
// and the year-month-day form are read. An impossible day, a blank body, trailing words and an
// HTML page give no date.
INSTANTIATE_TEST_SUITE_P(
    Dates, ServerDateTest,
    ::testing::Values(DateCase{"3/5/2026", QDate(2026, 3, 5)}, DateCase{" 03/05/2026\r\n", QDate(2026, 3, 5)},
                      DateCase{"\xEF\xBB\xBF"
                               "3/5/2026\n",
                               QDate(2026, 3, 5)},
                      // A two-digit year is read near today: 46 is in the next twenty years, 47 is not.
                      DateCase{"12/31/46", QDate(2046, 12, 31)}, DateCase{"1/1/47", QDate(1947, 1, 1)},
                      DateCase{"2026-03-05", QDate(2026, 3, 5)}, DateCase{"2/30/2026", QDate()},
                      DateCase{"", QDate()}, DateCase{"\r\n", QDate()}, DateCase{"3/5/2026 extra", QDate()},
                      DateCase{"<html><body>404 Not Found</body></html>", QDate()}));

} // namespace
} // namespace corvalen::online
