#pragma once

#include <optional>
#include <QByteArray>
#include <QDate>

namespace corvalen::online {

// Reads a date file of the distribution server ("updates/PreambleDate.txt" and the like): a short
// date in Windows-1252 or ASCII, blanks and line ends around it ignored. A two-digit year is
// placed by `today`. Nothing when the body is not a date (an error page, a stray file).
std::optional<QDate> serverDate(const QByteArray& body, const QDate& today);

} // namespace corvalen::online
