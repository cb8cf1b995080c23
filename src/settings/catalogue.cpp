/*
 * Turns a date into its weekday roster key and an alternate's number into its key.
 */
#include "catalogue.h"

#include <array>

namespace corvalen::settings {

QString rosterKeyOf(const QDate& day) {
    static const std::array<const char*, 7> names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                     "Friday", "Saturday", "Sunday"};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday gives index 6, "Sunday".
    return QLatin1String(names[static_cast<std::size_t>(day.dayOfWeek() - 1)]);
}

QString alternateRosterKey(int number) {
    return QString::number(number);
}

} // namespace corvalen::settings
