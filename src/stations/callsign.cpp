/*
 * Tests callsign text by summing the first positions of the ten digits; validateNewCall adds the
 * no-blank rule.
 */
#include "callsign.h"

namespace corvalen::stations {

bool validateCall(const QString& text) {
    const qsizetype length = text.size();
    auto isDigitAt = [&](qsizetype position) { // 1-based
        return position <= length && text[position - 1] >= QLatin1Char('0') &&
               text[position - 1] <= QLatin1Char('9');
    };

    if (length > kMaxCallLength)
        return false;
    if (length == kMaxCallLength && isDigitAt(2))
        return false;

    qsizetype sum = 0;
    for (char d = '0'; d <= '9'; ++d) {
        // The sum must be 2 or 3. For example, "K7AB" gives '7' at position 2 and 0 for every
        // other digit, so the sum is 2.
        const qsizetype position = text.indexOf(QLatin1Char(d)) + 1; // 0 when absent
        // A digit in the last place fails here.
        if (position + 1 > length) // no character after the digit (or the text is empty)
            return false;
        sum += position;
    }
    if (sum != 2 && sum != 3)
        return false;

    const QChar first = text[0];
    if (first != QLatin1Char('A') && first != QLatin1Char('K') && first != QLatin1Char('N') &&
        first != QLatin1Char('W'))
        return false;
    return isDigitAt(2) || isDigitAt(3);
}

bool validateNewCall(const QString& text) {
    return validateCall(text) && !text.contains(QLatin1Char(' '));
}

} // namespace corvalen::stations
