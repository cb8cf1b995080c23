#pragma once

#include "update_fetch.h"
#include "update_services.h"

namespace corvalen::online {

// The third stage, when the operator enabled it: a newer picture bundle is downloaded and unpacked
// into the system folder by the installed self-extractor.
void runPictureUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress);

} // namespace corvalen::online
