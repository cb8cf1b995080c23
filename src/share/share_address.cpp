/*
 * Reads share addresses into a broker account and a net name, and splits an address typed with an
 * account into the bare address, user and password. Parsing goes through QUrl in strict mode and
 * rejects bad addresses with a reason. Taking the account out works on the raw text, so it also
 * handles addresses QUrl would reject.
 */
#include "share_address.h"

#include "platform/password_mask.h"

#include <QUrl>

namespace corvalen::share {

namespace {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

platform::Expected<ShareAddress> refused(const QString& text, const QString& why) {
    // The rejected text is echoed back with its passwords masked, so the message can be shown or
    // logged.
    return platform::Expected<ShareAddress>::failure(
        QStringLiteral("not a share address (%1): %2").arg(why, platform::withoutPasswords(text)));
}

} // namespace

platform::Expected<ShareAddress> parseShareAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return refused(text, QStringLiteral("mqtt://[user[:password]@]host[:port]/net"));
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("mqtt") && scheme != QStringLiteral("mqtts"))
        return refused(text, QStringLiteral("it starts with mqtt:// or mqtts://"));
    if (url.host().isEmpty())
        return refused(text, QStringLiteral("no broker host"));
    if (url.hasQuery() || url.hasFragment())
        return refused(text, QStringLiteral("nothing may follow the net's name"));
    ShareAddress address;
    address.account.tls = scheme == QStringLiteral("mqtts");
    address.account.host = url.host();
    address.account.port = url.port(address.account.tls ? kMqttsPort : kMqttPort);
    address.account.user = url.userName(QUrl::FullyDecoded);
    address.account.password = url.password(QUrl::FullyDecoded);
    // The leading '/' is cut off, so a path of "/NET" gives the net "NET".
    address.net = url.path(QUrl::FullyDecoded).mid(1);
    if (!url.path().startsWith(u'/') || !isValidName(address.net))
        return refused(text, QStringLiteral("the net's name is 1 to 40 letters, digits, '.', '_' or '-'"));
    if (address.account.port < 1 || address.account.port > 65535)
        return refused(text, QStringLiteral("no such port"));
    return address;
}

AddressAccount takeAccountOut(const QString& text) {
    AddressAccount out{text, {}, std::nullopt};
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return out;
    const qsizetype from = scheme + 3;
    qsizetype end = from;
    // The address ends at the first whitespace, so an '@' in text after a space is never taken as
    // the end of the account.
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    // The account ends at the last "@" of the address, as a password may hold one unencoded.
    const qsizetype at = text.lastIndexOf(u'@', end - 1);
    // If there is no '@' between "://" and the end of the address, there is no account, and the
    // text comes back unchanged.
    if (at < from)
        return out;
    const QString account = text.mid(from, at - from);
    const qsizetype colon = account.indexOf(u':');
    // When there is no ':', colon is -1 and left(-1) keeps the whole account as the user, so the
    // password stays empty. For example, "ann:pw" gives "ann" and "pw".
    out.user = QUrl::fromPercentEncoding(account.left(colon).toUtf8());
    if (colon >= 0)
        out.password = QUrl::fromPercentEncoding(account.mid(colon + 1).toUtf8());
    out.address = text.left(from) + text.mid(at + 1);
    return out;
}

} // namespace corvalen::share
