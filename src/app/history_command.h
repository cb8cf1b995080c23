#pragma once

#include "command_line.h"
#include "platform/folders.h"
#include "platform/settings_store.h"

#include <cstdio>

namespace corvalen::app {

// Runs --import-sessions or --export on the history database in the data folder, without a
// window, through the running application's event loop, and gives the exit status: 0 when all
// was done; 2 when damaged session files were skipped (each named on `err`, the rest imported);
// 1 when the history module is missing, the database could not be opened or written, or the
// export file not written.
int runHistoryCommand(const CommandLine& line, const platform::Folders& folders,
                      const platform::SettingsStore& settings, std::FILE* out, std::FILE* err);

} // namespace corvalen::app
