#pragma once

// What the program sends to a callsign service.
//
// QRZ's XML data service (the interface description QRZ publishes on qrz.com, current and older
// numbered versions): a GET on the XML address with the arguments in the query, separated by ";"
// or "&".
//   login:  ?username=<id>;password=<password>  ->  <QRZDatabase><Session><Key>...</Key>... or
//           <Session><Error>Username/password incorrect</Error>
//   lookup: ?s=<key>;callsign=<call>  ->  <Callsign><call>, <fname>, <name>, <addr1>, <addr2> (the
//           town), <state>, ...</Callsign> and a <Session> whose <Key> is missing once the key is no
//           longer good ("Session Timeout"); an unknown call gives <Error>Not found: <call></Error>.
// HamQTH's XML interface (hamqth.com/developers.php), free with a registered account:
//   login:  xml.php?u=<user>&p=<password>  ->  <HamQTH><session><session_id>...</session_id>, or
//           <session><error>Wrong user name or password</error>
//   search: xml.php?id=<session id>&callsign=<call>&prg=<program>  ->  <search><callsign>, <nick>,
//           <qth>, <adr_name>, <adr_city>, <us_state>, ...</search>, or <session><error>Session does
//           not exist or expired</error> (ids last an hour), or <error>Callsign not found</error>.
// Both answer UTF-8 XML. Values are percent-encoded here, so that a password holding ";", "&", "#",
// "%" or a space reaches the service as typed.

#include <QString>
#include <QUrl>

namespace corvalen::lookup {

enum class Service { Qrz, HamQth };

Service serviceNamed(const QString& text); // "HamQTH" in any letter case; anything else is QRZ
QString serviceName(Service service);      // "QRZ", "HamQTH"

// The service's own addresses, used while the settings name none.
QUrl defaultXmlUrl(Service service);
QUrl defaultWebUrl(Service service);

// The login as the settings keep it: "username=<id>;" and "password=<password>".
struct StoredLogin {
    QString id;       // "QRZ ID"
    QString password; // "QRZ PW"

    QString user() const;          // the id without "username=" and the ";" after it
    QString plainPassword() const; // the password without "password="
};
QString storedIdOf(const QString& user);           // "username=" & user & ";"
QString storedPasswordOf(const QString& password); // "password=" & password

// The session as the settings keep it for QRZ: "s=<key>;"; and the key back out of it.
QString sessionKeyText(const QString& key);
QString keyOfSessionText(const QString& text);

QUrl loginUrl(Service service, const QUrl& xmlUrl, const StoredLogin& login);
QUrl lookupUrl(Service service, const QUrl& xmlUrl, const QString& key, const QString& call);
// The service's web page for a call: "<web>/db/<CALL>" for QRZ, "<web>/<CALL>" for HamQTH.
QUrl webPageUrl(Service service, const QUrl& webUrl, const QString& call);

} // namespace corvalen::lookup
