#pragma once

#include "platform/thread_transfer.h"

namespace corvalen::platform {

// Gets the whole body of `url` (http, https, ftp or file) with libcurl, on the transfer's thread.
// A reply other than 2xx is a failure, never content.
TransferOutcome runCurlGet(TransferWork& transfer, const QUrl& url, const TransferLimits& limits);

} // namespace corvalen::platform
