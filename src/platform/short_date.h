#pragma once

#include <optional>
#include <QDate>
#include <QString>

namespace corvalen::platform {

// The system's short date form: US month/day/year without leading zeros, "3/5/2024".
QString shortDate(const QDate& date);

// "mm/dd/yyyy", the form the station file keeps.
QString paddedDate(const QDate& date);

// Reads a month/day/year text ("3/5/2024", "03/05/2024", "3/5/24", "3/5/4") or an ISO date
// ("2024-03-05"). A year of one or two digits is placed in the hundred years that end 20 years
// after today, so the window moves with the calendar.
std::optional<QDate> parseShortDate(const QString& text, const QDate& today);

} // namespace corvalen::platform
