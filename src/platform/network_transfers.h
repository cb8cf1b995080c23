#pragma once

#include "platform/thread_transfer.h"

#include <memory>
#include <QObject>
#include <vector>

namespace corvalen::platform {

// The network side of the transfers (http, https, ftp; libcurl and the TLS libraries under it):
// blocking work, run on a transfer's thread. The program finds it in a module of its own, loaded
// at the first transfer that needs the network (LazyTransfers).
class NetworkTransfers {
public:
    virtual ~NetworkTransfers() = default;
    virtual TransferOutcome get(TransferWork& transfer, const QUrl& url, const TransferLimits& limits) = 0;
    virtual TransferOutcome putFiles(TransferWork& transfer, const FtpAccount& account, const QString& folder,
                                     const std::vector<FtpPut>& files, const TransferLimits& limits) = 0;
};

// What the network transfers' part's root object implements.
class NetworkTransfersPart {
public:
    virtual ~NetworkTransfersPart() = default;
    virtual std::unique_ptr<NetworkTransfers> makeTransfers() = 0;
};

} // namespace corvalen::platform

#define CORVALEN_TRANSFERS_PART_IID "org.corvalen.Qtx.NetworkTransfersPart/1"
Q_DECLARE_INTERFACE(corvalen::platform::NetworkTransfersPart, CORVALEN_TRANSFERS_PART_IID)
