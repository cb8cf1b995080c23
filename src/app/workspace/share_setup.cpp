#include "share_setup.h"

#include "settings/catalogue.h"

namespace corvalen::app {

using Setup = platform::Expected<std::optional<ShareSetup>>;

ShareSettings readShareSettings(const platform::SettingsStore& s) {
    return {settings::read(s, settings::kShareBrokerUrl), settings::read(s, settings::kShareNet),
            settings::read(s, settings::kSharePosition),  settings::read(s, settings::kShareUser),
            settings::read(s, settings::kSharePassword),  settings::read(s, settings::kShareCaFile)};
}

platform::Result storeShareSettings(platform::SettingsStore& s, const ShareSettings& v) {
    if (!v.brokerUrl.trimmed().isEmpty()) {
        if (const platform::Expected<share::ShareAddress> address = share::parseShareAddress(v.brokerUrl);
            !address)
            return platform::Result::failure(address.error());
    }
    for (const QString& name : {v.net.trimmed(), v.position.trimmed()}) {
        if (!name.isEmpty() && !share::isValidName(name))
            return platform::Result::failure(
                QStringLiteral("not a name (1 to 40 letters, digits, '.', '_' or '-'): \"%1\"").arg(name));
    }
    platform::Result stored = settings::write(s, settings::kShareBrokerUrl, v.brokerUrl.trimmed());
    stored.keepFirstFailure(settings::write(s, settings::kShareNet, v.net.trimmed()));
    stored.keepFirstFailure(settings::write(s, settings::kSharePosition, v.position.trimmed()));
    stored.keepFirstFailure(settings::write(s, settings::kShareUser, v.user));
    stored.keepFirstFailure(settings::write(s, settings::kSharePassword, v.password));
    stored.keepFirstFailure(settings::write(s, settings::kShareCaFile, v.caFile.trimmed()));
    return stored;
}

Setup shareSetupOf(const platform::SettingsStore& settings, const ShareOverride& run) {
    ShareSetup setup;
    if (run.address) {
        setup.address = *run.address;
    } else {
        const QString url = settings::read(settings, settings::kShareBrokerUrl).trimmed();
        if (url.isEmpty())
            return std::optional<ShareSetup>();
        platform::Expected<share::ShareAddress> stored = share::parseShareAddress(url);
        if (!stored)
            return Setup::failure(stored.error());
        setup.address = *stored;
        const QString net = settings::read(settings, settings::kShareNet).trimmed();
        if (!net.isEmpty())
            setup.address.net = net;
        if (setup.address.account.user.isEmpty()) {
            setup.address.account.user = settings::read(settings, settings::kShareUser);
            setup.address.account.password = settings::read(settings, settings::kSharePassword);
        }
    }
    setup.address.account.caFile = settings::read(settings, settings::kShareCaFile).trimmed();
    setup.position = run.position;
    if (setup.position.isEmpty())
        setup.position = settings::read(settings, settings::kSharePosition).trimmed();
    // A broker's access list names a position's topics after its user: under another name its
    // changes would be refused.
    if (setup.position.isEmpty() && share::isValidName(setup.address.account.user))
        setup.position = setup.address.account.user;
    if (setup.position.isEmpty())
        setup.position = settings::read(settings, settings::kUserCall).trimmed().toUpper();
    if (!share::isValidName(setup.address.net))
        return Setup::failure(QStringLiteral("not a net's name: \"%1\"").arg(setup.address.net));
    if (!share::isValidName(setup.position))
        return Setup::failure(QStringLiteral("not a position's name: \"%1\" (1 to 40 letters, digits, '.', "
                                             "'_' or '-')")
                                  .arg(setup.position));
    return std::optional<ShareSetup>(setup);
}

} // namespace corvalen::app
