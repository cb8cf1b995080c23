#pragma once

#include "update_fetch.h"
#include "update_services.h"

namespace corvalen::online {

// The second stage: the preamble and the instructions kept current in the per-user data folder.
void runTextUpdate(UpdateServices& services, UpdateFetcher& fetcher);

} // namespace corvalen::online
