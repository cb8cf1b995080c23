#pragma once

#include "update_fetch.h"
#include "update_services.h"

namespace corvalen::online {

// The first stage: a newer build on the server is backed up against, downloaded and started.
// True when its installer was started and the program must end now.
bool runProgramUpdate(UpdateServices& services, UpdateFetcher& fetcher);

} // namespace corvalen::online
