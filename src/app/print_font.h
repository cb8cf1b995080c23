#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <QFont>

namespace corvalen::app {

// The printer's font: the one kept in the settings, else a fixed-pitch face, which keeps the
// columns of the printouts straight.
QFont storedPrintFont(const platform::SettingsStore& settings);

// Keeps the printer's font for the next run (name, bold, italic, size).
platform::Result storePrintFont(platform::SettingsStore& settings, const QFont& font);

} // namespace corvalen::app
