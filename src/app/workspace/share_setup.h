#pragma once

#include "platform/expected.h"
#include "platform/settings_store.h"
#include "share/share_address.h"

#include <optional>

namespace corvalen::app {

// The net this position shares and the name it shares it under.
struct ShareSetup {
    share::ShareAddress address;
    QString position;
    bool operator==(const ShareSetup&) const = default;
};

// The "Share" settings as File > Share Net shows and stores them.
struct ShareSettings {
    QString brokerUrl;
    QString net;
    QString position;
    QString user;
    QString password;
    QString caFile;
    bool operator==(const ShareSettings&) const = default;
};
ShareSettings readShareSettings(const platform::SettingsStore& settings);
// Stored as given (the settings file stays its owner's only: it holds the password). An address
// that cannot be used is refused before anything is stored.
platform::Result storeShareSettings(platform::SettingsStore& settings, const ShareSettings& values);

// What this run asked for on its command line (--share, --position).
struct ShareOverride {
    std::optional<share::ShareAddress> address;
    QString position;
};

// Whether and how this position shares the net: the run's --share, else the stored "Share"
// settings (none stored: no sharing); the position is --position, else the stored one, else the
// broker's user name, else the operator's call. A stored address or name that cannot be used is the error.
platform::Expected<std::optional<ShareSetup>> shareSetupOf(const platform::SettingsStore& settings,
                                                           const ShareOverride& run);

} // namespace corvalen::app
