/*
 * Checks callMatches, which ranks the calls in a station table that hold typed text, using tables
 * built from short strings. tableOf fills slots from 1 in order, leaves a slot empty for each
 * dash, writes the end marker, and then places calls beyond it so a case can show the search stops
 * at the marker. Each MatchCase gives the typed text, the table, the expected calls in order, and
 * optionally the calls after the end and a limit.
 */
#include "session/call_matches.h"
#include "stations/station_record.h"

#include <gtest/gtest.h>

namespace corvalen {
namespace {

// Splits on single spaces and skips empty parts, so an expected string of spaces gives an empty
// list.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The calls in slot order ("-" a free slot), then the end marker and the calls after it (which
// the search must never reach).
stations::StationTable tableOf(const char* calls, const char* afterEnd) {
    stations::StationTable t;
    int n = 1;
    for (const QString& c : words(calls))
        t.slot(n++).call = c == QLatin1String("-") ? QString() : c;
    // The end marker takes the slot after the last listed call, and setEndSlot records that slot.
    t.slot(n).call = stations::endMarkerCall();
    t.setEndSlot(n);
    for (const QString& c : words(afterEnd))
        t.slot(++n).call = c;
    return t;
}

struct MatchCase {
    const char* name;
    const char* typed;
    const char* table;
    const char* expected;
    const char* afterEnd = "";
    int limit = session::kCallMatchLimit;
};

class CallMatchesTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CallMatchesTest, RanksTheKnownCalls) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(session::callMatches(QLatin1String(c.typed), tableOf(c.table, c.afterEnd), c.limit),
              words(c.expected));
}

// For AB, AB1CD starts with it, K1ABC and KB3ABE hold it right after the digit, and A5XAB and
// W4NAB hold it only elsewhere, so W4NAB in the first slot comes last. With a limit of 2, only the
// first two of the four A matches are returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallMatchesTest,
    ::testing::Values(MatchCase{"SuffixHeardFirst", "MHL", "W1AW AC7XMHL N2XYZ K7MHL", "K7MHL AC7XMHL"},
                      // Slot order is not rank order: prefix, then suffix, then anywhere else.
                      MatchCase{"PrefixBeforeSuffixBeforeContains", "AB", "W4NAB K1ABC AB1CD KB3ABE A5XAB",
                                "AB1CD K1ABC KB3ABE A5XAB W4NAB"},
                      MatchCase{"CaseAndSpacesIgnored", " k1a ", "W1AW K1ABC WK1AX", "K1ABC WK1AX"},
                      MatchCase{"FreeSlotsPassedOver", "K", "K1ABC - K2ABC", "K1ABC K2ABC"},
                      MatchCase{"StopsAtTheEndMarker", "ABC", "K1ABC", "K1ABC", "W2ABC"},
                      MatchCase{"CallHeldTwiceOfferedOnce", "ABC", "K1ABC K1ABC", "K1ABC"},
                      MatchCase{"EmptyTextMatchesNothing", "  ", "K1ABC", ""},
                      MatchCase{"NoMatch", "ZZ", "K1ABC", ""},
                      MatchCase{"AtMostTheLimitBestFirst", "A", "W1AAA K1AAB AA1A N1BAA", "AA1A K1AAB", "",
                                2}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen
