#pragma once

#include "stations/station_table.h"

#include <optional>
#include <QDate>
#include <QString>
#include <QStringList>

namespace corvalen::reminders {

struct MonthDay {
    int month = 0;
    int day = 0;
};

// Reads a birthday field, month first: "M-D", "M-DD", "MM-D" or "MM-DD". Anything else, including
// a field whose month or day is not a number, is no birthday.
std::optional<MonthDay> parseBirthday(const QString& field);

// True when the field's month and day are today's (5-7 and 05-07 alike). A 29 February birthday
// counts on 29 February only.
bool isBirthdayOn(const QString& field, const QDate& today);

// The birthday panel's lines for today, in table order: " CALL NAME CITY" for each station whose
// birthday is today. Slots the load emptied (purged stations) have no birthday and never show.
QStringList todaysBirthdays(const stations::StationTable& table, const QDate& today);

} // namespace corvalen::reminders
