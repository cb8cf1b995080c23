#pragma once

#include "platform/transfer.h"

namespace corvalen::platform {

// The real transfers: libcurl, each transfer on a thread of its own. Only http, https, ftp and
// file URLs are taken; redirects may lead to http, https and ftp only.
class CurlTransfers final : public Transfers {
public:
    std::unique_ptr<Transfer> get(const QUrl& url, const TransferLimits& limits = {}) override;
    std::unique_ptr<Transfer> putFiles(const FtpAccount& account, const QString& folder,
                                       std::vector<FtpPut> files, const TransferLimits& limits = {}) override;
};

} // namespace corvalen::platform
