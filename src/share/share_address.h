#pragma once

#include "platform/expected.h"
#include "share_message.h"

#include <optional>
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

// An address taken apart from the account typed into it: "mqtt://ann:pw@host/NET" is
// "mqtt://host/NET", "ann" and "pw" (percent-decoded). Read as text, so an address that is not
// valid is taken apart too; one without an account comes back as it was.
struct AddressAccount {
    QString address;
    QString user;
    std::optional<QString> password; // none when the address holds none
};
AddressAccount takeAccountOut(const QString& text);

} // namespace corvalen::share
