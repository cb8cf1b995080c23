#pragma once

#include "history/history_module.h"

namespace corvalen::history {

// --import-sessions or --export on the database at `databasePath`, through the running
// application's event loop; the exit status as HistoryModule::runCommand gives it.
int runHistoryCommand(const QString& databasePath, const HistoryCommand& command, std::FILE* out,
                      std::FILE* err);

} // namespace corvalen::history
