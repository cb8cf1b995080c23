// The network transfers as a part of their own: libcurl and the TLS, LDAP and Kerberos
// libraries under it are loaded at the first transfer that needs the network, not with the
// program.
#include "platform/curl_transfers.h"

namespace corvalen::platform {

class CurlTransfersPart final : public QObject, public NetworkTransfersPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CORVALEN_TRANSFERS_PART_IID)
    Q_INTERFACES(corvalen::platform::NetworkTransfersPart)

public:
    std::unique_ptr<NetworkTransfers> makeTransfers() override {
        return std::make_unique<CurlNetworkTransfers>();
    }
};

} // namespace corvalen::platform

#include "transfers_module.moc"
