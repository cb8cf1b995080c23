/*
 * Builds the texts the program shows about itself and the day's net: the roles read from the
 * settings, and the main window's caption with the versions, today's short date and the database's
 * date.
 */
#include "program_values.h"

#include "platform/short_date.h"
#include "settings/catalogue.h"

namespace corvalen::app {

NetRoles readNetRoles(const platform::SettingsStore& store, const QDate& today) {
    const QString day = settings::rosterKeyOf(today);
    // The net control's name and call are looked up under today's roster key; the manager's two
    // are read without it, the same every day.
    return {settings::read(store, settings::kRosterNames, day),
            settings::read(store, settings::kRosterCalls, day),
            settings::read(store, settings::kNetManagerName),
            settings::read(store, settings::kNetManagerCall)};
}

QString mainWindowCaption(const QDate& today, const QString& dbDate) {
    return QStringLiteral("Corvalen Net Version ") + QLatin1String(kMajorVersion) + QStringLiteral(" B") +
           QLatin1String(kProgramVersion) + QStringLiteral("  ") + platform::shortDate(today) +
           QStringLiteral(" - Current dB Date: ") +
           (dbDate.isEmpty() ? QStringLiteral("NO INTERNET CONNECTION DETECTED") : dbDate);
}

QString captionWithSessionDate(const QString& caption, const QString& sessionDate) {
    return caption + QStringLiteral(" - Session: ") + sessionDate;
}

} // namespace corvalen::app
