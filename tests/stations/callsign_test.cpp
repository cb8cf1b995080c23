#include "stations/callsign.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

struct CallCase {
    const char* text;
    bool valid;
    const char* why;
};

// Every shape the rule has an opinion on, one line each.
const CallCase kCalls[] = {
    // One letter, a digit, one to three more characters (lengths 3 to 5).
    {"K1A", true, "shortest one-letter prefix"},
    {"W1AW", true, "one-letter prefix, two-letter suffix"},
    {"N1ABC", true, "one-letter prefix, three-letter suffix"},
    {"A1B", true, "first letter A"},
    {"K0ABC", true, "digit zero counts as a digit"},
    // Two letters, a digit, one to three more (lengths 4 to 6).
    {"KA1B", true, "two-letter prefix"},
    {"WB2XYZ", true, "six characters with the digit third"},
    {"NQ9ZZ", true, "digit nine"},
    {"AB1CD", true, "two-letter prefix starting with A"},
    // Length.
    {"", false, "empty"},
    {"K", false, "one letter, no digit"},
    {"K1ABCD", false, "six characters with the digit second"},
    {"WB2XYZA", false, "seven characters"},
    {"K1ABCDE", false, "seven characters with the digit second"},
    // The digit must have something after it.
    {"K1", false, "ends in its digit at position 2"},
    {"KA1", false, "ends in its digit at position 3"},
    {"KAB", false, "no digit at all"},
    // Exactly one distinct digit, first at position 2 or 3.
    {"K12A", false, "two different digits"},
    {"K1A2B", false, "a second, different digit later"},
    {"K1A2", false, "a second, different digit at the end"},
    {"KAB1C", false, "digit at position 4"},
    {"1KA", false, "digit at position 1"},
    {"K1A1", true, "the same digit twice, ending in it"},
    {"K11", true, "the same digit twice in a row"},
    {"KA1B1", true, "the same digit twice, first at position 3"},
    // First letter.
    {"V1AB", false, "first letter V"},
    {"G1AB", false, "first letter G"},
    {"9K1A", false, "starts with a digit"},
    {" K1A", false, "leading space (the caller trims)"},
    // No case folding and no check of what follows the digit.
    {"k1a", false, "lower case first letter"},
    {"K1a", true, "lower case after the digit is not checked"},
    {"K1-/", true, "anything after the digit"},
    {"K1 ", true, "a trailing space after the digit"},
};

void PrintTo(const CallCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ValidateCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(ValidateCall, FollowsTheRule) {
    const CallCase& c = GetParam();
    const QString text = QLatin1String(c.text);
    EXPECT_EQ(validateCall(text), c.valid) << '"' << c.text << "\": " << c.why;
}

INSTANTIATE_TEST_SUITE_P(Calls, ValidateCall, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<CallCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(ValidateCallText, NonAsciiDigitsAreNotDigits) {
    EXPECT_FALSE(validateCall(QString::fromUtf8("K\u0661AB"))); // Arabic-Indic one
    EXPECT_FALSE(validateCall(QString::fromUtf8("K\uff11AB"))); // full-width one
}

} // namespace
} // namespace corvalen::stations
