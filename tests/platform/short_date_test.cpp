/*
 * Checks parseShortDate against a table of texts, each with its own reference day, then checks
 * that shortDate and paddedDate format dates the way the parser reads them back. Each table row is
 * one parameterised case. A null expected date means the text must be rejected. Two-digit and
 * one-digit years are resolved against the row's reference day rather than the clock, so the
 * results do not depend on when the tests run.
 */
#include "platform/short_date.h"

#include <gtest/gtest.h>

namespace corvalen::platform {
namespace {

struct DateCase {
    const char* text;
    QDate today;
    QDate expected; // null: not a date
};

const QDate kToday(2026, 3, 14);

// A worked window: for 2026-03-14 the hundred years ending twenty years on run from 1947 to 2046,
// so "46" gives 2046 and "47" gives 1947. For 2085-06-01 the window runs from 2006 to 2105, so
// "30" gives 2030, "99" gives 2099 and "05" gives 2105.
const DateCase kDates[] = {
    {"3/5/2024", kToday, QDate(2024, 3, 5)},
    {"03/05/2024", kToday, QDate(2024, 3, 5)},
    {"12/31/1999", kToday, QDate(1999, 12, 31)},
    {"2/29/2024", kToday, QDate(2024, 2, 29)},
    // Two-digit years fall in the hundred years ending 20 years after today.
    {"3/5/24", kToday, QDate(2024, 3, 5)},
    {"1/1/46", kToday, QDate(2046, 1, 1)},
    {"1/1/47", kToday, QDate(1947, 1, 1)},
    {"12/31/99", kToday, QDate(1999, 12, 31)},
    {"1/1/00", kToday, QDate(2000, 1, 1)},
    // ...and the window moves with the calendar.
    {"1/1/47", QDate(2027, 1, 1), QDate(2047, 1, 1)},
    {"6/1/30", QDate(2085, 6, 1), QDate(2030, 6, 1)},
    {"6/1/99", QDate(2085, 6, 1), QDate(2099, 6, 1)},
    {"6/1/05", QDate(2085, 6, 1), QDate(2105, 6, 1)},
    // A one-digit year is read with the same window.
    {"1/1/5", kToday, QDate(2005, 1, 1)},
    {"3/5/2", kToday, QDate(2002, 3, 5)},
    {"6/1/5", QDate(2085, 6, 1), QDate(2105, 6, 1)},
    // ISO dates, as other programs write them.
    {"2026-03-05", kToday, QDate(2026, 3, 5)},
    {"1999-12-31", kToday, QDate(1999, 12, 31)},
    {"2024-2-29", kToday, QDate(2024, 2, 29)},
    // Not dates.
    {"2/29/2025", kToday, QDate()},
    {"13/1/2024", kToday, QDate()},
    {"0/1/2024", kToday, QDate()},
    {"3/32/2024", kToday, QDate()},
    {"3/5/202", kToday, QDate()},
    {"3/5/20245", kToday, QDate()},
    {"3-5-2024", kToday, QDate()},
    {"26-03-05", kToday, QDate()},
    {"2025-02-29", kToday, QDate()},
    {"2026-13-01", kToday, QDate()},
    {"2026-03", kToday, QDate()},
    {"2026-03-05-01", kToday, QDate()},
    {"2026/03/05", kToday, QDate()},
    {"3/5", kToday, QDate()},
    {"3/5/2024/1", kToday, QDate()},
    {"3//2024", kToday, QDate()},
    {"a/b/cd", kToday, QDate()},
    {"+3/5/2024", kToday, QDate()},
    {"", kToday, QDate()},
};

// Makes gtest name a failing row by its text and reference day instead of dumping the struct's
// bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" on " << c.today.toString(Qt::ISODate).toStdString();
}

class ParseShortDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseShortDate, ReadsUsMonthDayYearAndIsoDates) {
    const DateCase& c = GetParam();
    // The row's own reference day is passed, so the year window moves with each row.
    const auto parsed = parseShortDate(QLatin1String(c.text), c.today);
    // gtest evaluates the streamed message only when the expectation fails, so parsed is
    // dereferenced only when it wrongly holds a date, to show what the text was read as.
    if (c.expected.isNull())
        EXPECT_FALSE(parsed.has_value()) << c.text << " read as " << parsed->toString().toStdString();
    else
        EXPECT_EQ(parsed, std::optional<QDate>(c.expected)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Dates, ParseShortDate, ::testing::ValuesIn(kDates));

// shortDate drops leading zeros and paddedDate always writes two-digit month and day. The last
// check makes sure a date written by shortDate parses back to the same day.
TEST(FormatShortDate, SystemFormHasNoLeadingZerosAndFileFormHasThem) {
    EXPECT_EQ(shortDate(QDate(2024, 3, 5)), QStringLiteral("3/5/2024"));
    EXPECT_EQ(shortDate(QDate(2024, 12, 25)), QStringLiteral("12/25/2024"));
    EXPECT_EQ(paddedDate(QDate(2024, 3, 5)), QStringLiteral("03/05/2024"));
    EXPECT_EQ(paddedDate(QDate(2024, 12, 25)), QStringLiteral("12/25/2024"));
    // What a check-in writes, the next load reads back.
    EXPECT_EQ(parseShortDate(shortDate(kToday), kToday), kToday);
}

} // namespace
} // namespace corvalen::platform
