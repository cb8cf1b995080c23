#pragma once

#include "platform/network_transfers.h"

namespace corvalen::platform {

// libcurl's side of the transfers. Only http, https, ftp and file URLs are taken; redirects may
// lead to http, https and ftp only.
class CurlNetworkTransfers final : public NetworkTransfers {
public:
    TransferOutcome get(TransferWork& transfer, const QUrl& url, const TransferLimits& limits) override;
    TransferOutcome putFiles(TransferWork& transfer, const FtpAccount& account, const QString& folder,
                             const std::vector<FtpPut>& files, const TransferLimits& limits) override;
};

// The transfers with libcurl linked in, each transfer on a thread of its own (tools and tests; the
// program loads libcurl when it first needs it, see LazyTransfers).
class CurlTransfers final : public Transfers {
public:
    std::unique_ptr<Transfer> get(const QUrl& url, const TransferLimits& limits = {}) override;
    std::unique_ptr<Transfer> putFiles(const FtpAccount& account, const QString& folder,
                                       std::vector<FtpPut> files, const TransferLimits& limits = {}) override;
};

} // namespace corvalen::platform
