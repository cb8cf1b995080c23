#pragma once

#include "update_fetch.h"
#include "update_progress.h"
#include "update_services.h"

namespace corvalen::online {

// The start-up updates, in their order: the program, the preamble and instructions, the pictures,
// the station database. Each stage gives up on its own failure and the next one runs; a server
// that could not be reached is asked nothing more in this start, so a dead server costs one
// time-out in all. Ends at once when a new build's installer was started.
UpdateReport checkForUpdates(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress);

} // namespace corvalen::online
