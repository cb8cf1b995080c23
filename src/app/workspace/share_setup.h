#pragma once

#include "platform/expected.h"
#include "platform/settings_store.h"
#include "settings/passwords.h"
#include "share/share_address.h"

#include <functional>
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
    QString pageUrl; // where the broker serves the net's page; "" for the default
    bool operator==(const ShareSettings&) const = default;
};
// The password as fetched (Passwords::fetch) before.
ShareSettings readShareSettings(const platform::SettingsStore& settings,
                                const settings::Passwords& passwords);
// Stored as given, but for a user and password typed into the address: they are taken out of it
// into their own settings. The password is kept at once for the run and then in the desktop's
// secret store, else the settings file: `passwordKept` says when and whether (Passwords::keep).
// An address or a name that cannot be used is refused before anything is stored.
platform::Result storeShareSettings(platform::SettingsStore& settings, settings::Passwords& passwords,
                                    const ShareSettings& values, QObject* context,
                                    std::function<void(const platform::Result&)> passwordKept);

// What this run asked for on its command line (--share, --position), and the password asked for
// at start when --share names a user whose password is not kept.
struct ShareOverride {
    std::optional<share::ShareAddress> address;
    QString position;
    std::optional<QString> password;
};

// Whether this run shares the net from its start: --share, or a stored "BrokerURL".
bool sharesFromStart(const platform::SettingsStore& settings, const ShareOverride& run);

// The user whose password is to be asked for: --share names one, and the settings keep no password
// of that user. "" when none is to be asked for.
QString sharePasswordToAsk(const platform::SettingsStore& settings, const QString& keptPassword,
                           const ShareOverride& run);

// Whether and how this position shares the net: the run's --share, else the stored "Share"
// settings (none stored: no sharing); the account is the stored one where --share names no user or
// the stored user, with `keptPassword` (the "Share" password, fetched before); the position is
// --position, else the stored one, else the broker's user name, else the operator's call. A stored
// address or name that cannot be used is the error.
platform::Expected<std::optional<ShareSetup>>
shareSetupOf(const platform::SettingsStore& settings, const QString& keptPassword, const ShareOverride& run);

// Older versions kept a password typed into the address in "BrokerURL": it goes to "User" and
// "Password" of the settings file (from where it moves into the secret store with the others), and
// the address is stored without it. Nothing happens to an address without one.
platform::Result takePasswordOutOfBrokerUrl(platform::SettingsStore& settings);

} // namespace corvalen::app
