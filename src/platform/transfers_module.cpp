// The network transfers as a module of their own: libcurl and the TLS, LDAP and Kerberos
// libraries under it are loaded at the first transfer that needs the network, not with the
// program.
#include "platform/curl_transfers.h"

extern "C" Q_DECL_EXPORT corvalen::platform::NetworkTransfers* corvalenMakeNetworkTransfers() {
    return new corvalen::platform::CurlNetworkTransfers;
}
