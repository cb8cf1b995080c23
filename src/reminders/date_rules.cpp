/*
 * Works out the calendar days on which the net gets a notice, and the notice texts. nthWeekday
 * anchors the clock changes and the Monday and Thursday holidays. holidayEve checks tomorrow
 * against each holiday in turn and returns the first match. easterSunday is computed
 * arithmetically from the year alone.
 */
#include "date_rules.h"

namespace corvalen::reminders {

namespace {

// The n-th (1-based) given weekday (1 = Monday ... 7 = Sunday) of a month.
QDate nthWeekday(int year, int month, int weekday, int n) {
    const QDate first(year, month, 1);
    // The offset is how many days after the 1st the wanted weekday first falls. For example, if
    // the 1st is a Wednesday (3) and Sunday (7) is wanted, (7 - 3 + 7) % 7 = 4, so the 5th is the
    // first Sunday and n = 2 gives the 12th.
    const int offset = (weekday - first.dayOfWeek() + 7) % 7;
    return first.addDays(offset + 7 * (n - 1));
}

bool isFridayOrSaturday(const QDate& day) {
    return day.dayOfWeek() == Qt::Friday || day.dayOfWeek() == Qt::Saturday;
}

} // namespace

QDate clockForwardEve(int year) {
    // The Saturday before the second Sunday of March.
    return nthWeekday(year, 3, Qt::Sunday, 2).addDays(-1);
}

QDate clockBackEve(int year) {
    return nthWeekday(year, 11, Qt::Sunday, 1).addDays(-1);
}

ClockChange clockChangeEve(const QDate& day) {
    // A day is compared with both eves of its own year, and Forward is checked first.
    if (day == clockForwardEve(day.year()))
        return ClockChange::Forward;
    if (day == clockBackEve(day.year()))
        return ClockChange::Back;
    return ClockChange::None;
}

QString clockChangeText(ClockChange change) {
    switch (change) {
    case ClockChange::Forward:
        return QStringLiteral("REMIND THE NET TO SET THEIR CLOCK FORWARD ONE HOUR TONIGHT!!");
    case ClockChange::Back:
        return QStringLiteral("REMIND THE NET TO SET THEIR CLOCK BACK ONE HOUR TONIGHT!!");
    case ClockChange::None:
        break;
    }
    return {};
}

QDate easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // With h + l - 7m = 9, the sum is 123, which gives month 123 / 31 = 3 and day 123 % 31 + 1 =
    // 31. The month always comes out as 3 or 4.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

Holiday holidayEve(const QDate& day) {
    const QDate tomorrow = day.addDays(1);
    // May has 31 days, so a Monday with day + 7 > 31 has no later Monday in May. Monday the 25th
    // qualifies (32); the 24th does not (31), because the 31st follows it.
    const bool lastMondayOfMay =
        tomorrow.month() == 5 && tomorrow.dayOfWeek() == Qt::Monday && tomorrow.day() + 7 > 31;
    if (lastMondayOfMay)
        return Holiday::Memorial;
    if (day.month() == 7 && day.day() == 3 && !isFridayOrSaturday(day))
        return Holiday::July;
    // The eve may fall in August, so the first Monday of September is taken from tomorrow's year
    // and month.
    if (tomorrow == nthWeekday(tomorrow.year(), 9, Qt::Monday, 1))
        return Holiday::Labor;
    if (tomorrow == nthWeekday(day.year(), 11, Qt::Thursday, 4))
        return Holiday::Thanksgiving;
    if (day.month() == 12 && day.day() == 24 && !isFridayOrSaturday(day))
        return Holiday::Christmas;
    if (day.month() == 12 && day.day() == 31 && !isFridayOrSaturday(day))
        return Holiday::NewYear;
    return Holiday::None;
}

QString holidayText(Holiday holiday, const QString& netControlName) {
    QString line;
    switch (holiday) {
    case Holiday::Memorial:
        line = QStringLiteral("TOMORROW IS MEMORIAL DAY!!!");
        break;
    case Holiday::July:
        line = QStringLiteral("TOMORROW IS JULY 4TH!!!");
        break;
    case Holiday::Labor:
        line = QStringLiteral("TOMORROW IS LABOR DAY!!!");
        break;
    case Holiday::Thanksgiving:
        line = QStringLiteral("TOMORROW IS THANKSGIVING DAY!!!");
        break;
    case Holiday::Christmas:
        line = QStringLiteral("TOMORROW IS CHRISTMAS DAY!!!");
        break;
    case Holiday::NewYear:
        line = QStringLiteral("TOMORROW IS NEW YEARS DAY!!!");
        break;
    case Holiday::None:
        // None gives an empty string with no greeting. Every other holiday gives three lines
        // joined by CR LF.
        return {};
    }
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("GOOD MORNING ") + netControlName + crlf + line + crlf +
           QStringLiteral("PLEASE REMIND EVERYONE THAT THE NET WILL START AT 7AM");
}

} // namespace corvalen::reminders
