#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "platform/transfer.h"
#include "update_progress.h"

#include <optional>

namespace corvalen::online {

// What the maintainer's upload works with; made by the orderly exit (or a test).
struct UploadServices {
    platform::SettingsStore& settings;
    platform::Transfers& transfers;
    const platform::Clock& clock;
    platform::Folders folders;
    // The server's FTP side; nothing when it has none (a distribution in a folder), and the upload
    // is then skipped.
    std::optional<platform::FtpAccount> account;
    platform::TransferLimits limits = {};
};

// The maintainer's station database to the distribution server, with the stamps that date it:
// when this run changed it, or an earlier upload did not go through. A failure keeps the upload
// pending for the next orderly exit and returns the reason, to be shown under "DATABASE UPLOAD
// FAILED". Whether the user is the maintainer is the caller's to decide.
platform::Result uploadDatabase(const UploadServices& services, UpdateProgress& progress,
                                bool changedThisRun);

} // namespace corvalen::online
