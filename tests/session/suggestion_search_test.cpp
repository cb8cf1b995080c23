/*
 * Checks two session helpers against station tables built in memory: digitPosition, which finds
 * where a call's area digit sits, and suggestionSearch, which lists table calls whose letters
 * after the digit look like an unknown call's. Each table is filled from slot 1 with an end marker
 * after its last call. Each expected list is in table order, since ElementsAreArray compares in
 * order.
 */
#include "session/suggestion_search.h"
#include "support/station_files.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace corvalen {
namespace {

// Calls go in from slot 1, so with k calls the marker lands in slot k+1, which also becomes the
// end slot: {"A","B"} fills slots 1 and 2 and marks slot 3. An empty string leaves its slot free.
stations::StationTable tableOf(const QStringList& calls) {
    stations::StationTable t;
    int n = 1;
    for (const QString& c : calls)
        t.slot(n++).call = c;
    t.slot(n).call = stations::endMarkerCall();
    t.setEndSlot(n);
    return t;
}

// A call and the 1-based position of its area digit that digitPosition should return, or 0 when it
// has no digit.
struct DigitCase {
    const char* call;
    int position;
};

class DigitPositionTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitPositionTest, FollowsTheLastAssignment) {
    EXPECT_EQ(session::digitPosition(QLatin1String(GetParam().call)), GetParam().position);
}

// Where two digits appear, the result follows the digit looked at last, so K22AB gives 3, not 2. A
// call with no digit, an empty call or a single letter gives 0.
INSTANTIATE_TEST_SUITE_P(Calls, DigitPositionTest,
                         ::testing::Values(DigitCase{"K1ABC", 2}, DigitCase{"KB1AB", 3},
                                           DigitCase{"K22AB", 3},
                                           // 9 is looked at after 5: the second character wins.
                                           DigitCase{"W95X", 2}, DigitCase{"W59X", 3}, DigitCase{"KABC", 0},
                                           DigitCase{"", 0}, DigitCase{"K", 0}));

// One suggestionSearch case: name tags a failure, unknown is the call typed, table fills the slots
// from 1, and expected is the suggestions in order.
struct SuggestCase {
    const char* name;
    const char* unknown;
    QStringList table;
    QStringList expected;
};

class SuggestionSearchTest : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(SuggestionSearchTest, SuggestsByTheSuffixRules) {
    const auto& c = GetParam();
    const QStringList got = session::suggestionSearch(QLatin1String(c.unknown), tableOf(c.table));
    EXPECT_THAT(got, ElementsAreArray(c.expected)) << c.name;
}

// Against the unknown K1ABC, each entry tests one rule for three-letter suffixes; the last three
// must not be suggested.
const QStringList kThreeLetterTable = {
    QStringLiteral("W9ABC"),   // same suffix, other prefix and area
    QStringLiteral("KD2ABX"),  // first two letters shared
    QStringLiteral("N3XBC"),   // last two letters shared
    QStringLiteral("K4AXC"),   // starts with a, ends with c
    QStringLiteral("K5AXB"),   // starts with a, ends with b
    QStringLiteral("W6CAB"),   // a, b and c in another order
    QStringLiteral("K7XYZ"),   // nothing in common
    QStringLiteral("K8AB"),    // two-letter suffix: shorter than the unknown's
    QStringLiteral("AB9ABCD"), // four-letter suffix: no rule
};

// For a two-letter unknown, a three-letter suffix must start or end with its pair. A two-letter
// suffix need only hold one of its letters in the other place (N2XA ends with A, N3BX starts with
// B). A one-letter unknown takes every one-letter suffix and each two-letter one that holds its
// letter.
INSTANTIATE_TEST_SUITE_P(
    Rules, SuggestionSearchTest,
    ::testing::Values(
        SuggestCase{"three letters",
                    "K1ABC",
                    kThreeLetterTable,
                    {QStringLiteral("W9ABC"), QStringLiteral("KD2ABX"), QStringLiteral("N3XBC"),
                     QStringLiteral("K4AXC"), QStringLiteral("K5AXB"), QStringLiteral("W6CAB")}},
        SuggestCase{"two against three",
                    "K1AB",
                    {QStringLiteral("W2ABX"), QStringLiteral("W3XAB"), QStringLiteral("W4AXB"),
                     QStringLiteral("W5AB")},
                    {QStringLiteral("W2ABX"), QStringLiteral("W3XAB"), QStringLiteral("W5AB")}},
        SuggestCase{
            "two against two",
            "K1AB",
            {QStringLiteral("N2XA"), QStringLiteral("N3BX"), QStringLiteral("N4XY"), QStringLiteral("N5Q")},
            {QStringLiteral("N2XA"), QStringLiteral("N3BX")}},
        SuggestCase{
            "one letter",
            "K1A",
            {QStringLiteral("W2B"), QStringLiteral("N3Z"), QStringLiteral("K4AX"), QStringLiteral("K5XA"),
             QStringLiteral("K6XY"), QStringLiteral("K7AXY")},
            {QStringLiteral("W2B"), QStringLiteral("N3Z"), QStringLiteral("K4AX"), QStringLiteral("K5XA")}},
        SuggestCase{"each call once, free slots and calls without an area digit skipped",
                    "K1ABC",
                    {QStringLiteral("W9ABC"), QString(), QStringLiteral("ABCDEF"), QStringLiteral("W9ABC")},
                    {QStringLiteral("W9ABC")}}),
    [](const auto& info) { return std::to_string(info.index); });

// The search reads up to the end marker and no further. With no marker it stops at the last slot,
// kMaxRecords. There the calls W0A to W9A repeat, and the one-letter unknown K1Z gets each of the
// ten once.
TEST(SuggestionSearch, StopsAtTheEndMarkerAndAtSlot1000) {
    stations::StationTable t = tableOf({QStringLiteral("W1ABC")});
    t.slot(3).call = QStringLiteral("W2ABC"); // after the marker: never read
    EXPECT_THAT(session::suggestionSearch(QStringLiteral("K1ABC"), t),
                ElementsAreArray({QStringLiteral("W1ABC")}));

    stations::StationTable full; // no end marker at all
    for (int n = 1; n <= stations::kMaxRecords; ++n)
        full.slot(n).call = QStringLiteral("W%1A").arg(n % 10);
    full.setEndSlot(stations::kMaxRecords + 1);
    EXPECT_EQ(session::suggestionSearch(QStringLiteral("K1Z"), full).size(), 10); // ten distinct calls
}

} // namespace
} // namespace corvalen
