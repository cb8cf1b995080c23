#pragma once

#include "platform/settings_store.h"

#include <QDate>
#include <QString>

namespace corvalen::app {

inline constexpr auto kProgramVersion = "7.8.4";
inline constexpr auto kMajorVersion = "5";

// Today's net control and the net manager, as the roster in the settings store holds them.
struct NetRoles {
    QString netControlName;
    QString netControlCall;
    QString managerName;
    QString managerCall;
};
NetRoles readNetRoles(const platform::SettingsStore& store, const QDate& today);

// "Corvalen Net Version 5 B7.8.4  <short date> - Current dB Date: <date or no-connection text>"
QString mainWindowCaption(const QDate& today, const QString& dbDate);
// The caption after a session was opened: the caption with the database's date kept, then
// " - Session: " and the session's date.
QString captionWithSessionDate(const QString& caption, const QString& sessionDate);

} // namespace corvalen::app
