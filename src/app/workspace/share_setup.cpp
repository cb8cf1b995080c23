#include "share_setup.h"

#include "settings/catalogue.h"

namespace corvalen::app {

using Setup = platform::Expected<std::optional<ShareSetup>>;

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
