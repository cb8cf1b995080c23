#pragma once

#include "update_fetch.h"
#include "update_services.h"

namespace corvalen::online {

// The last stage: the server's database date, and a newer station database offered and put in
// place of the local one. Returns the server's database date "mm/dd/yy" ("" when none was found).
QString runDatabaseUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress);

} // namespace corvalen::online
