#include "program_values.h"

#include "platform/short_date.h"

#include <array>

namespace corvalen::app {

QString weekdayName(const QDate& day) {
    static const std::array<const char*, 7> names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                     "Friday", "Saturday", "Sunday"};
    return QLatin1String(names[static_cast<std::size_t>(day.dayOfWeek() - 1)]);
}

NetRoles readNetRoles(const platform::SettingsStore& store, const QDate& today) {
    const QString day = weekdayName(today);
    return {store.read(QStringLiteral("NetCtl"), day), store.read(QStringLiteral("NetCtlCall"), day),
            store.read(QStringLiteral("Settings"), QStringLiteral("NetMgr")),
            store.read(QStringLiteral("Settings"), QStringLiteral("NetMgrCall"))};
}

QString mainWindowCaption(const QDate& today, const QString& dbDate) {
    return QStringLiteral("Corvalen Net Version 5 B7.8.4  ") + platform::shortDate(today) +
           QStringLiteral(" - Current dB Date: ") +
           (dbDate.isEmpty() ? QStringLiteral("NO INTERNET CONNECTION DETECTED") : dbDate);
}

} // namespace corvalen::app
