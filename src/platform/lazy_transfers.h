#pragma once

#include "platform/network_transfers.h"

#include <memory>
#include <mutex>
#include <QStringList>

namespace corvalen::platform {

// The program's transfers. A file URL (a distribution server that is a folder, as the sample one
// beside the program) is read here; everything else goes through the network transfers' module,
// loaded on the first transfer's thread that needs it and kept, so a start whose server is a
// folder never loads libcurl and the TLS libraries. Without the module every network transfer
// fails, saying why. Must outlive the transfers it starts.
class LazyTransfers final : public Transfers {
public:
    // The module's possible files, tried in order.
    explicit LazyTransfers(QStringList moduleFiles);
    ~LazyTransfers() override;

    std::unique_ptr<Transfer> get(const QUrl& url, const TransferLimits& limits = {}) override;
    std::unique_ptr<Transfer> putFiles(const FtpAccount& account, const QString& folder,
                                       std::vector<FtpPut> files, const TransferLimits& limits = {}) override;

    // The module's network transfers from the first of `moduleFiles` that loads; null when none
    // does (the reasons in `error`).
    static std::unique_ptr<NetworkTransfers> loadModule(const QStringList& moduleFiles,
                                                        QString* error = nullptr);

private:
    // The loaded network transfers, loading them on the first call; null with the reason in `error`.
    NetworkTransfers* network(QString* error);

    const QStringList m_moduleFiles;
    std::mutex m_loading;
    bool m_tried = false;
    QString m_loadError;
    std::unique_ptr<NetworkTransfers> m_network;
};

} // namespace corvalen::platform
