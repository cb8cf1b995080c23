/*
 * Reads, checks and stores the share settings, and turns them and this run's override into the
 * address, account and position a join uses. storeShareSettings checks every field before writing
 * any, then writes each setting in turn and hands the password to the password store, which
 * answers later. shareSetupOf gives a setup, no value when no broker is named, or a failure for an
 * unusable address or name. takePasswordOutOfBrokerUrl moves a password written into the stored
 * broker URL out of it.
 */
#include "share_setup.h"

#include "settings/catalogue.h"
#include "share/net_view.h"

namespace corvalen::app {

using Setup = platform::Expected<std::optional<ShareSetup>>;

// The password comes from the password store; every other field comes from the settings.
ShareSettings readShareSettings(const platform::SettingsStore& s, const settings::Passwords& passwords) {
    return {settings::read(s, settings::kShareBrokerUrl), settings::read(s, settings::kShareNet),
            settings::read(s, settings::kSharePosition),  settings::read(s, settings::kShareUser),
            passwords.value(settings::kSharePassword),    settings::read(s, settings::kShareCaFile),
            settings::read(s, settings::kSharePageUrl)};
}

platform::Result storeShareSettings(platform::SettingsStore& s, settings::Passwords& passwords,
                                    const ShareSettings& given, QObject* context,
                                    std::function<void(const platform::Result&)> passwordKept) {
    ShareSettings v = given;
    // A user or password written into the broker URL replaces the separate fields, and the URL is
    // stored without them.
    const share::AddressAccount typed = share::takeAccountOut(v.brokerUrl.trimmed());
    v.brokerUrl = typed.address;
    if (!typed.user.isEmpty())
        v.user = typed.user;
    if (typed.password)
        v.password = *typed.password;
    // An empty URL is accepted and stored, which leaves sharing off (see sharesFromStart); only a
    // non-empty one must parse.
    if (!v.brokerUrl.isEmpty()) {
        if (const platform::Expected<share::ShareAddress> address = share::parseShareAddress(v.brokerUrl);
            !address)
            return platform::Result::failure(address.error());
    }
    // Empty names pass; shareSetupOf fills an empty position later and fails on names that stay
    // empty.
    for (const QString& name : {v.net.trimmed(), v.position.trimmed()}) {
        if (!name.isEmpty() && !share::isValidName(name))
            return platform::Result::failure(
                QStringLiteral("not a name (1 to 40 letters, digits, '.', '_' or '-'): \"%1\"").arg(name));
    }
    // The page URL is checked by building an address from it with sample host and net values; the
    // result is not kept.
    if (const platform::Expected<QString> page =
            share::netPageAddress(v.pageUrl, QStringLiteral("host"), QStringLiteral("NET"));
        !page)
        return platform::Result::failure(page.error());
    // Nothing has been written up to here, so refused input leaves the settings as they were. From
    // here every write is tried, and the first failure is returned.
    platform::Result stored = settings::write(s, settings::kShareBrokerUrl, v.brokerUrl);
    stored.keepFirstFailure(settings::write(s, settings::kShareNet, v.net.trimmed()));
    stored.keepFirstFailure(settings::write(s, settings::kSharePosition, v.position.trimmed()));
    stored.keepFirstFailure(settings::write(s, settings::kShareUser, v.user));
    stored.keepFirstFailure(settings::write(s, settings::kShareCaFile, v.caFile.trimmed()));
    stored.keepFirstFailure(settings::write(s, settings::kSharePageUrl, v.pageUrl.trimmed()));
    // The password's outcome reaches passwordKept later in context; it is not part of the returned
    // result.
    passwords.keep(settings::kSharePassword, v.password, context, std::move(passwordKept));
    return stored;
}

bool sharesFromStart(const platform::SettingsStore& settings, const ShareOverride& run) {
    return run.address || !settings::read(settings, settings::kShareBrokerUrl).trimmed().isEmpty();
}

QString sharePasswordToAsk(const platform::SettingsStore& settings, const QString& keptPassword,
                           const ShareOverride& run) {
    // Returns the user to ask a password for, or empty when nothing is to be asked. Example: the
    // run's address has user "ka" and no password; the stored user is "ka" and a password is kept,
    // so nothing is asked. If the stored user is "kb", "ka" is returned.
    if (!run.address || run.address->account.user.isEmpty() || run.password)
        return {};
    const QString user = run.address->account.user;
    const bool kept = user == settings::read(settings, settings::kShareUser) && !keptPassword.isEmpty();
    return kept ? QString() : user;
}

Setup shareSetupOf(const platform::SettingsStore& settings, const QString& keptPassword,
                   const ShareOverride& run) {
    ShareSetup setup;
    const QString storedUser = settings::read(settings, settings::kShareUser);
    // The run's address replaces the stored URL and the stored net name.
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
        // A stored net name wins over the net named in the stored URL.
        if (!net.isEmpty())
            setup.address.net = net;
    }
    share::BrokerAccount& account = setup.address.account;
    // The kept account where the address names no user, or the kept user.
    if (account.user.isEmpty())
        account.user = storedUser;
    // The kept password goes only with the kept user. An address naming "kb" while "ka" is stored
    // gets no password unless the run gives one.
    if (!account.user.isEmpty() && account.user == storedUser)
        account.password = keptPassword;
    // The run's password wins over the kept one.
    if (run.password)
        account.password = *run.password;
    account.caFile = settings::read(settings, settings::kShareCaFile).trimmed();
    setup.position = run.position;
    // Position order: the run's, then the stored one, then the user's name if valid, then the
    // stored call in upper case.
    if (setup.position.isEmpty())
        setup.position = settings::read(settings, settings::kSharePosition).trimmed();
    // A broker's access list names a position's topics after its user: under another name its
    // changes would be refused.
    if (setup.position.isEmpty() && share::isValidName(account.user))
        setup.position = account.user;
    if (setup.position.isEmpty())
        setup.position = settings::read(settings, settings::kUserCall).trimmed().toUpper();
    // Checked after the fallbacks, so a net or position that is still empty fails here.
    if (!share::isValidName(setup.address.net))
        return Setup::failure(QStringLiteral("not a net's name: \"%1\"").arg(setup.address.net));
    if (!share::isValidName(setup.position))
        return Setup::failure(QStringLiteral("not a position's name: \"%1\" (1 to 40 letters, digits, '.', "
                                             "'_' or '-')")
                                  .arg(setup.position));
    return std::optional<ShareSetup>(setup);
}

platform::Result takePasswordOutOfBrokerUrl(platform::SettingsStore& s) {
    const QString url = settings::read(s, settings::kShareBrokerUrl);
    const share::AddressAccount typed = share::takeAccountOut(url);
    if (!typed.password)
        return platform::Result::success();
    // The password first: whatever fails later, it is not lost.
    platform::Result moved = s.save(QLatin1String(settings::kSharePassword.section),
                                    QLatin1String(settings::kSharePassword.key), *typed.password);
    // The user and the stripped URL are written only once the password is saved, so a failure
    // never leaves the password stored nowhere.
    if (moved && !typed.user.isEmpty())
        moved.keepFirstFailure(settings::write(s, settings::kShareUser, typed.user));
    if (moved)
        moved.keepFirstFailure(settings::write(s, settings::kShareBrokerUrl, typed.address));
    return moved;
}

} // namespace corvalen::app
