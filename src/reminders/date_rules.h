#pragma once

#include <QDate>
#include <QString>

namespace corvalen::reminders {

// Clock changes in the United States: forward on the second Sunday of March, back on the first
// Sunday of November. The net is told the evening before, so these give the Saturdays.
QDate clockForwardEve(int year);
QDate clockBackEve(int year);

enum class ClockChange { None, Forward, Back };
ClockChange clockChangeEve(const QDate& day);

inline constexpr auto kClockChangeCaption = "DAYLIGHT SAVINGS TIME CHANGE";
// The notice's text for a clock change; empty for None.
QString clockChangeText(ClockChange change);

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
QDate easterSunday(int year);

// The days before which the net is reminded of a holiday.
enum class Holiday { None, Memorial, July, Labor, Thanksgiving, Christmas, NewYear };

// The holiday whose eve `day` is: Memorial Day (last Monday of May), the 4th of July, Labor Day
// (first Monday of September), Thanksgiving (fourth Thursday of November), Christmas and New
// Year's Day. The 4th of July, Christmas and New Year's Day are not announced when their eve is a
// Friday or a Saturday: there is no net on the holiday's weekend to remind.
Holiday holidayEve(const QDate& day);

inline constexpr auto kHolidayCaption = "HOLIDAY NOTICE";
// The holiday notice: a greeting to today's net control, the holiday, and the net's time.
QString holidayText(Holiday holiday, const QString& netControlName);

} // namespace corvalen::reminders
