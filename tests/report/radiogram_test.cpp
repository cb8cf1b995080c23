/*
 * Tests the monthly net report radiogram. reportMonthWord picks the month to report from today's
 * date, and radiogramFor builds the message from the totals, sender, addressee and date.
 * printRadiogram lays the message out on a recording printer, while radiogramCheck and
 * originTownOf supply the check and the place of origin.
 */
#include "platform/recording_printer.h"
#include "report/radiogram.h"
#include "support/print_checks.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

using testing::at;

struct MonthCase {
    QDate today;
    const char* word;
};

class ReportMonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(ReportMonthTest, TheFirstNineDaysReportTheMonthBefore) {
    EXPECT_EQ(report::reportMonthWord(GetParam().today), QLatin1String(GetParam().word));
}

// Days 1 to 9 name the previous month, so 5 January reports December of the year before. From the
// 10th on, the current month is named.
INSTANTIATE_TEST_SUITE_P(
    Dates, ReportMonthTest,
    ::testing::Values(MonthCase{{2024, 3, 5}, "FEBRUARY"}, MonthCase{{2024, 3, 9}, "FEBRUARY"},
                      MonthCase{{2024, 3, 10}, "MARCH"}, MonthCase{{2024, 3, 15}, "MARCH"},
                      MonthCase{{2024, 1, 5}, "DECEMBER"}, MonthCase{{2024, 2, 5}, "JANURARY"},
                      MonthCase{{2024, 1, 15}, "JANUARY"}, MonthCase{{2024, 12, 31}, "DECEMBER"}));

// The totals are 3 sessions, 25 check-ins and 4 traffic, and they appear in that order in the
// text. The date of 5 March 2024 makes the reported month February.
report::Radiogram sallysReport() {
    return report::radiogramFor(
        {3, 25, 4},
        {QStringLiteral("SALLY"), QStringLiteral("AC7SA"), QStringLiteral("BOB"), QStringLiteral("K0BOB")},
        QDate(2024, 3, 5));
}

TEST(RadiogramTest, PrintsEveryItemAtItsColumn) {
    platform::RecordingPrinters printers;
    auto job = printers.startOnPrinter({QStringLiteral("report"), {}});
    report::printRadiogram(*job, sallysReport(), QStringLiteral("12"));
    ASSERT_TRUE(job->endDocument().ok());
    // Each expected line is a list of column and text pairs, and an empty line is a blank line.
    // The check of 17 is the word count of the report text, and the date prints as MM/DD/YY.
    const std::vector<platform::PrintedLine> expected = {
        {},
        {{1, QStringLiteral("NUMBER")},
         {15, QStringLiteral("PRECEDENCE")},
         {34, QStringLiteral("HX")},
         {40, QStringLiteral("STATION OF ORIGIN")},
         {64, QStringLiteral("CHECK")},
         {74, QStringLiteral("PLACE OF ORIGIN")},
         {97, QStringLiteral("DATE")}},
        {{1, QStringLiteral("12")},
         {18, QStringLiteral("ROUTINE")},
         {35, QStringLiteral("G")},
         {45, QStringLiteral("AC7SA")},
         {67, QStringLiteral("17")},
         {74, QString()}, // AC7SA has no town in the table
         {97, QStringLiteral("03/05/24")}},
        {},
        at(1, QStringLiteral("TO:  BOB  K0BOB")),
        {},
        at(1,
           QStringLiteral("CORVALEN     NET   REPORT   FOR   FEBRUARY   X   3   SESSIONS   CALLED   X   25   "
                          "CHECKINS   X")),
        {{1, QStringLiteral("TRAFFIC   COUNT   4   73  SALLY  AC7SA"), true}}, // the signature not broken
    };
    EXPECT_EQ(printers.documents[0]->lines, expected);
}

// The check counts the text's words: every group between blanks, a written-out stop ("X") too, and
// runs of blanks are no words.
TEST(RadiogramTest, TheCheckCountsTheGroupsOfTheText) {
    const std::pair<const char*, int> cases[] = {
        {"CORVALEN NET REPORT FOR FEBRUARY X 3 SESSIONS CALLED X 25 CHECKINS X TRAFFIC COUNT 4 73", 17},
        {"  TWO    WORDS  ", 2},
        {"ARRIVED X QUERY 1 234", 5},
        {"", 0},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(report::radiogramCheck(QLatin1String(text)), words) << text;
}

// A lowercase call still finds its town, so the lookup ignores letter case; an unknown call gives
// an empty string.
TEST(RadiogramTest, AKnownCallComesFromItsTown) {
    EXPECT_EQ(report::originTownOf(QStringLiteral("ad7gw")), QStringLiteral("NEWPORT OR"));
    EXPECT_EQ(report::originTownOf(QStringLiteral("K0BOB")), QString());
}

} // namespace
} // namespace corvalen
