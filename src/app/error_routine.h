#pragma once

#include "appearance/appearance_settings.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "report/reported_sessions.h"
#include "session_commands.h"

#include <functional>
#include <optional>
#include <QFont>
#include <QString>

namespace corvalen::app {

// What the error routine needs from the running program.
struct ErrorRoutineServices {
    platform::Prompts& prompts;
    platform::SettingsStore& settings;
    report::SessionForReport session;    // the running session, as the month's report knows it
    bool birthdaySoundDisabled = false;  // the option's check mark
    std::optional<QFont> printerFont;    // kept when a printer is installed
    std::function<SaveOutcome()> saveAs; // the session's Save As
    // The appearance this run applied, kept as the window shows it; none when nothing was applied
    // (a first run), so the stored settings stay as they are.
    std::optional<appearance::ShownAppearance> appearance;
};

enum class AfterFailure {
    GoOn,       // the operator chose Cancel: the net goes on
    EndProgram, // the session was offered to the report and to a file; the program ends
};

// The last line of failure handling: shows what failed, offers to add the running session to the
// monthly report (totals as stored now, so a reset during the run is kept; added and recorded as
// "73" adds it, so the session is not counted again later), keeps the options, the appearance and
// the printer's font, offers the session's Save As, and tells the caller to end the program — or,
// on Cancel, to go on with nothing changed.
AfterFailure runErrorRoutine(const ErrorRoutineServices& services, const QString& failure);

} // namespace corvalen::app
