#pragma once

#include "platform/expected.h"
#include "share_message.h"

#include <QString>

namespace corvalen::share {

// Where the broker is and who this position is to it.
struct BrokerAccount {
    QString host;
    int port = 1883;
    bool tls = false; // mqtts: the system's CA store, or caFile when given
    QString caFile;
    QString user; // none when empty
    QString password;
};

// Where a net is shared: the broker and the net's name on it.
struct ShareAddress {
    BrokerAccount account;
    QString net;
};

// Reads "mqtt://[user[:password]@]host[:port]/net" or "mqtts://..." (ports 1883 and 8883 when
// none is given). User and password may be percent-encoded; the net is one valid name.
platform::Expected<ShareAddress> parseShareAddress(const QString& text);

} // namespace corvalen::share
