#pragma once

#include "platform/thread_transfer.h"

namespace corvalen::platform {

// Gets the whole of a file URL's file (a distribution server that is a folder), on the transfer's
// thread, without libcurl: reads in large blocks with progress, within the body limit, stopping at
// a cancel. A folder, a missing or unreadable file, or a file on another host is a failure.
TransferOutcome getLocalFile(TransferWork& transfer, const QUrl& url, const TransferLimits& limits);

} // namespace corvalen::platform
