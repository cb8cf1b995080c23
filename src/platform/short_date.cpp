/*
 * Writes dates as unpadded or zero-padded month/day/year text and reads them back. Reading accepts
 * month/day/year with one- or two-digit months and days, or a four-digit-year ISO form chosen by
 * the presence of a dash. Every part must be plain ASCII digits of an allowed length, and the
 * whole date must exist on the calendar. Short years are placed relative to the caller's `today`,
 * so the result depends on that argument and not on the clock.
 */
#include "short_date.h"

#include <algorithm>
#include <iterator>
#include <QStringList>

namespace corvalen::platform {

QString shortDate(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

// Written digit by digit: the start-up load formats up to a thousand of these.
QString paddedDate(const QDate& date) {
    // `v % 10` keeps only the last digit, so each call below picks one place: for month 3, `3 /
    // 10` gives '0' and `3` gives '3', making "03".
    const auto digit = [](int v) { return QChar(char16_t(u'0' + v % 10)); };
    // The clamp keeps the four year places valid: a year below 0 is written as 0000 and one above
    // 9999 as 9999.
    const int y = std::clamp(date.year(), 0, 9999);
    const QChar text[] = {digit(date.month() / 10),
                          digit(date.month()),
                          QLatin1Char('/'),
                          digit(date.day() / 10),
                          digit(date.day()),
                          QLatin1Char('/'),
                          digit(y / 1000),
                          digit(y / 100),
                          digit(y / 10),
                          digit(y)};
    return QString(text, std::size(text));
}

namespace {

std::optional<int> number(QStringView part, int minDigits, int maxDigits) {
    if (part.size() < minDigits || part.size() > maxDigits)
        return std::nullopt;
    int v = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // At most four digits are ever accepted, so `v` stays below 10,000 and cannot overflow.
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// A year of one or two digits lies in the hundred years that end 20 years after today.
int windowedYear(int year, const QDate& today) {
    const int last = today.year() + 20;
    const int y = (last / 100) * 100 + year;
    // With today in 2026, `last` is 2046: "24" gives 2024, kept, while "50" gives 2050, past 2046,
    // so 1950.
    return y > last ? y - 100 : y;
}

std::optional<QDate> validDate(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// "2026-03-05", as spreadsheets and other programs write dates.
std::optional<QDate> parseIsoDate(QStringView text) {
    const auto parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto year = number(parts[0], 4, 4);
    const auto month = number(parts[1], 1, 2);
    const auto day = number(parts[2], 1, 2);
    if (!year || !month || !day)
        return std::nullopt;
    return validDate(*year, *month, *day);
}

} // namespace

std::optional<QDate> parseShortDate(const QString& text, const QDate& today) {
    const QString t = text.trimmed();
    // Any dash sends the text to the ISO reader, so "3-5-2024" is read as ISO and rejected because
    // its year part is not four digits.
    if (t.contains(QLatin1Char('-')))
        return parseIsoDate(t);
    const auto parts = QStringView(t).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto month = number(parts[0], 1, 2);
    const auto day = number(parts[1], 1, 2);
    const auto year = number(parts[2], 1, 4);
    // A three-digit year is refused outright, since it is neither a windowed short year nor a full
    // one.
    if (!month || !day || !year || parts[2].size() == 3)
        return std::nullopt;
    // One- and two-digit years go through the window; a four-digit year is taken as written.
    return validDate(parts[2].size() <= 2 ? windowedYear(*year, today) : *year, *month, *day);
}

} // namespace corvalen::platform
