#pragma once

#include "platform/thread_transfer.h"

namespace corvalen::platform {

// One FTP session on the transfer's thread: log in and change to `folder` ("CD  <folder>"), store
// each file ("PUT <local path> <remote name>", the name stored without its surrounding blanks),
// close ("CLOSE"); each operation's text goes out as a step when it starts. The first failure ends
// the session, naming the operation and its reason.
TransferOutcome runFtpSession(TransferWork& transfer, const FtpAccount& account, const QString& folder,
                              const std::vector<FtpPut>& files, const TransferLimits& limits);

} // namespace corvalen::platform
