/*
 * Builds the addresses sent to QRZ and HamQTH and converts the login and session key between their
 * plain form and the prefixed form kept in the settings. Each value is percent-encoded on its own
 * and only then joined with the service's separators. The joined text is set as an already encoded
 * query, so a separator inside a value stays escaped.
 */
#include "lookup_requests.h"

namespace corvalen::lookup {

namespace {

const QString kUserPrefix = QStringLiteral("username=");
const QString kPasswordPrefix = QStringLiteral("password=");
const QString kKeyPrefix = QStringLiteral("s=");

// toPercentEncoding escapes everything but letters, digits and "-._~", so the password "a;b&c"
// goes out as "a%3Bb%26c" and cannot split the query.
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The text is returned whole when the prefix is absent, so a value stored without it is still
// used.
QString withoutPrefix(const QString& text, const QString& prefix) {
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

// The query text is put in already encoded: QUrl must neither encode it again nor decode the
// separators a value holds back into separators.
QUrl withQuery(QUrl url, const QString& query) {
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// "<base>/<tail>" with exactly one slash between.
QUrl below(const QUrl& base, const QString& tail) {
    QUrl url = base;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + encoded(tail), QUrl::StrictMode);
    return url;
}

} // namespace

// The name is trimmed and compared ignoring case; a blank or unknown name falls back to QRZ.
Service serviceNamed(const QString& text) {
    return text.trimmed().compare(QLatin1String("HamQTH"), Qt::CaseInsensitive) == 0 ? Service::HamQth
                                                                                     : Service::Qrz;
}

QString serviceName(Service service) {
    return service == Service::HamQth ? QStringLiteral("HamQTH") : QStringLiteral("QRZ");
}

QUrl defaultXmlUrl(Service service) {
    return QUrl(service == Service::HamQth ? QStringLiteral("https://www.hamqth.com/xml.php")
                                           : QStringLiteral("https://xmldata.qrz.com/xml/current/"));
}

QUrl defaultWebUrl(Service service) {
    return QUrl(service == Service::HamQth ? QStringLiteral("https://www.hamqth.com")
                                           : QStringLiteral("https://www.qrz.com"));
}

// "username=W1AW;" gives "W1AW"; only one trailing ";" is chopped.
QString StoredLogin::user() const {
    QString user = withoutPrefix(id, kUserPrefix);
    if (user.endsWith(QLatin1Char(';')))
        user.chop(1);
    return user;
}

QString StoredLogin::plainPassword() const {
    return withoutPrefix(password, kPasswordPrefix);
}

QString storedIdOf(const QString& user) {
    return kUserPrefix + user + QLatin1Char(';');
}

QString storedPasswordOf(const QString& password) {
    return kPasswordPrefix + password;
}

QString sessionKeyText(const QString& key) {
    return kKeyPrefix + key + QLatin1Char(';');
}

// The inverse of sessionKeyText: "s=abc;" gives "abc".
QString keyOfSessionText(const QString& text) {
    QString key = withoutPrefix(text, kKeyPrefix);
    if (key.endsWith(QLatin1Char(';')))
        key.chop(1);
    return key;
}

QUrl loginUrl(Service service, const QUrl& xmlUrl, const StoredLogin& login) {
    const QString user = encoded(login.user());
    const QString password = encoded(login.plainPassword());
    if (service == Service::HamQth)
        return withQuery(xmlUrl, QStringLiteral("u=") + user + QStringLiteral("&p=") + password);
    // QRZ uses ";" and the same prefixes the settings keep, as in "username=W1AW;password=a%26b".
    return withQuery(xmlUrl, kUserPrefix + user + QLatin1Char(';') + kPasswordPrefix + password);
}

QUrl lookupUrl(Service service, const QUrl& xmlUrl, const QString& key, const QString& call) {
    if (service == Service::HamQth)
        return withQuery(xmlUrl, QStringLiteral("id=") + encoded(key) + QStringLiteral("&callsign=") +
                                     encoded(call) + QStringLiteral("&prg=Qtx"));
    return withQuery(xmlUrl, kKeyPrefix + encoded(key) + QStringLiteral(";callsign=") + encoded(call));
}

QUrl webPageUrl(Service service, const QUrl& webUrl, const QString& call) {
    return below(service == Service::HamQth ? webUrl : below(webUrl, QStringLiteral("db")), call);
}

} // namespace corvalen::lookup
