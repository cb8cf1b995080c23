/*
 * Finds today's birthdays in the station table. parseBirthday splits a month-first field into
 * month and day by the field's length. isBirthdayOn compares those numbers with a date.
 * todaysBirthdays walks the table's searchable slots and turns each match into one panel line.
 */
#include "birthdays.h"

namespace corvalen::reminders {

namespace {

// Only ASCII digits count, and an empty view is no number, so a part such as " 7" or "x" makes the
// whole field fail.
std::optional<int> number(QStringView digits) {
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toInt();
}

} // namespace

std::optional<MonthDay> parseBirthday(const QString& field) {
    const QStringView f(field);
    QStringView month;
    QStringView day;
    // The length fixes where the parts sit: "5-7" gives 5 and 7, "05-07" gives 5 and 7. With four
    // characters the dash's place decides, so "12-7" gives 12 and 7 and "5-17" gives 5 and 17.
    // Lengths 3 and 5 do not look at the separator.
    switch (f.size()) {
    case 3:
        month = f.mid(0, 1);
        day = f.mid(2, 1);
        break;
    case 4:
        if (f[2] == QLatin1Char('-')) {
            month = f.mid(0, 2);
            day = f.mid(3, 1);
        } else if (f[1] == QLatin1Char('-')) {
            month = f.mid(0, 1);
            day = f.mid(2, 2);
        } else {
            return std::nullopt;
        }
        break;
    case 5:
        month = f.mid(0, 2);
        day = f.mid(3, 2);
        break;
    default:
        return std::nullopt;
    }
    const std::optional<int> m = number(month);
    const std::optional<int> d = number(day);
    // Ranges are not checked: "13-40" parses, but it never equals a real date's month and day.
    if (!m || !d)
        return std::nullopt;
    return MonthDay{*m, *d};
}

bool isBirthdayOn(const QString& field, const QDate& today) {
    const std::optional<MonthDay> b = parseBirthday(field);
    return b && b->month == today.month() && b->day == today.day();
}

QStringList todaysBirthdays(const stations::StationTable& table, const QDate& today) {
    QStringList lines;
    const QString sp = QStringLiteral(" ");
    // Slot numbers run from 1 up to and including lastSearchableSlot. A field that is empty is
    // skipped before any parsing.
    for (int n = 1; n <= table.lastSearchableSlot(); ++n) {
        const stations::StationSlot& s = table.slot(n);
        if (!s.birthday.isEmpty() && isBirthdayOn(s.birthday, today))
            lines.append(sp + s.call.trimmed() + sp + s.name.trimmed() + sp + s.city.trimmed());
    }
    return lines;
}

} // namespace corvalen::reminders
