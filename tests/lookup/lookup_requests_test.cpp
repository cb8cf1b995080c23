/*
 * Checks how lookup addresses and stored login text are built. storedIdOf and storedPasswordOf
 * wrap the typed values as "username=...;" and "password=..." text. loginUrl and lookupUrl lay a
 * login, a session key and a call out in each service's query format. webPageUrl, defaultWebUrl
 * and defaultXmlUrl give page and endpoint addresses; the addresses are only built and compared,
 * never fetched.
 */
#include "lookup/lookup_requests.h"

#include <gtest/gtest.h>

namespace corvalen::lookup {
namespace {

const QUrl kQrzXml(QStringLiteral("http://127.0.0.1:8/xml/current/"));
const QUrl kHamXml(QStringLiteral("http://127.0.0.1:8/xml.php"));

QString query(const QUrl& url) {
    // FullyEncoded shows the query with its percent escapes exactly as it would be sent, so the
    // tests see the encoding.
    return url.query(QUrl::FullyEncoded);
}

TEST(LookupRequests, LoginQueriesCarryTheStoredLoginWithEveryValueEncoded) {
    const StoredLogin plain{storedIdOf(QStringLiteral("sally")), storedPasswordOf(QStringLiteral("secret"))};
    EXPECT_EQ(plain.id, QStringLiteral("username=sally;"));
    EXPECT_EQ(plain.password, QStringLiteral("password=secret"));
    // Qrz joins its pairs with ';' and names them username and password; HamQth joins with '&' and
    // uses u and p.
    EXPECT_EQ(query(loginUrl(Service::Qrz, kQrzXml, plain)),
              QStringLiteral("username=sally;password=secret"));
    EXPECT_EQ(query(loginUrl(Service::HamQth, kHamXml, plain)), QStringLiteral("u=sally&p=secret"));

    // Separators, a fragment mark, a percent sign, spaces and letters beyond ASCII arrive as typed.
    const StoredLogin odd{storedIdOf(QStringLiteral("s&m")), storedPasswordOf(QStringLiteral("a;b#c d%=é+"))};
    // Each reserved character in a value is escaped, for example ';' as %3B, '#' as %23 and '+' as
    // %2B, and é becomes its UTF-8 bytes %C3%A9. A value therefore cannot add a pair, start a
    // fragment or turn into a space.
    EXPECT_EQ(query(loginUrl(Service::Qrz, kQrzXml, odd)),
              QStringLiteral("username=s%26m;password=a%3Bb%23c%20d%25%3D%C3%A9%2B"));
    EXPECT_EQ(query(loginUrl(Service::HamQth, kHamXml, odd)),
              QStringLiteral("u=s%26m&p=a%3Bb%23c%20d%25%3D%C3%A9%2B"));
    // Escaping the values leaves the base path and the fragment untouched.
    EXPECT_EQ(loginUrl(Service::Qrz, kQrzXml, odd).path(), QStringLiteral("/xml/current/"));
    EXPECT_TRUE(loginUrl(Service::Qrz, kQrzXml, odd).fragment().isEmpty());
}

TEST(LookupRequests, LookupQueriesNameTheSessionAndTheCall) {
    EXPECT_EQ(query(lookupUrl(Service::Qrz, kQrzXml, QStringLiteral("ab12"), QStringLiteral("W9XYZ"))),
              QStringLiteral("s=ab12;callsign=W9XYZ"));
    // A login that gave no key: the lookup still goes out, with an empty one.
    EXPECT_EQ(query(lookupUrl(Service::Qrz, kQrzXml, QString(), QStringLiteral("W9XYZ"))),
              QStringLiteral("s=;callsign=W9XYZ"));
    // The '/' of a portable call is escaped as %2F, and HamQth lookups always carry prg=Qtx.
    EXPECT_EQ(query(lookupUrl(Service::HamQth, kHamXml, QStringLiteral("09b0"), QStringLiteral("W9XYZ/P"))),
              QStringLiteral("id=09b0&callsign=W9XYZ%2FP&prg=Qtx"));
}

TEST(LookupRequests, WebPagesAndStoredForms) {
    EXPECT_EQ(webPageUrl(Service::Qrz, QUrl(QStringLiteral("https://www.qrz.com")), QStringLiteral("W9XYZ")),
              QUrl(QStringLiteral("https://www.qrz.com/db/W9XYZ")));
    // db/<call> is appended under the base path, so a base with its own path keeps it.
    EXPECT_EQ(webPageUrl(Service::Qrz, QUrl(QStringLiteral("http://h:1/mirror/")), QStringLiteral("W9XYZ")),
              QUrl(QStringLiteral("http://h:1/mirror/db/W9XYZ")));
    EXPECT_EQ(webPageUrl(Service::HamQth, defaultWebUrl(Service::HamQth), QStringLiteral("W9XYZ")),
              QUrl(QStringLiteral("https://www.hamqth.com/W9XYZ")));
    EXPECT_EQ(defaultXmlUrl(Service::Qrz).toString(), QStringLiteral("https://xmldata.qrz.com/xml/current/"));

    const StoredLogin stored{QStringLiteral("username=sally;"), QStringLiteral("password=pass=word;")};
    EXPECT_EQ(stored.user(), QStringLiteral("sally"));
    // Only the leading "password=" is removed, so an '=' and a trailing ';' inside the password
    // come back whole.
    EXPECT_EQ(stored.plainPassword(), QStringLiteral("pass=word;"));
    EXPECT_EQ(sessionKeyText(QStringLiteral("k1")), QStringLiteral("s=k1;"));
    EXPECT_EQ(keyOfSessionText(QStringLiteral("s=k1;")), QStringLiteral("k1"));
    EXPECT_EQ(serviceNamed(QStringLiteral(" hamqth ")), Service::HamQth);
    // Letter case and surrounding spaces are ignored, and an empty name falls back to Qrz.
    EXPECT_EQ(serviceNamed(QStringLiteral("")), Service::Qrz);
}

} // namespace
} // namespace corvalen::lookup
