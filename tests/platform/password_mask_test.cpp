// Passwords in addresses never reach a message, the log or the status line: each case is a text
// as the program could put it together, and what may show of it.
#include "platform/password_mask.h"

#include <gtest/gtest.h>

namespace corvalen::platform {
namespace {

struct MaskCase {
    const char* text;
    const char* shown;
};

const MaskCase kMaskCases[] = {
    // The report that started it: a refused address said with its password.
    {"not a share address (no such port): mqtt://N0LOG:s3cretPW@127.0.0.1:99999/NET",
     "not a share address (no such port): mqtt://N0LOG:***@127.0.0.1:99999/NET"},
    // Not a valid address at all, and a password with characters an address does not allow.
    {"mqtt://N0LOG:s3c@ret/pw?x@broker", "mqtt://N0LOG:***@broker"},
    {"ftp://TelRowan31:Kd738PqZt!@net.example.org/ and http://ann:pw@host:8080/dist",
     "ftp://TelRowan31:***@net.example.org/ and http://ann:***@host:8080/dist"},
    // The callsign services' login queries.
    {"cannot get https://xmldata.qrz.com/xml/current/?username=N0LOG;password=a%3Bb: refused",
     "cannot get https://xmldata.qrz.com/xml/current/?username=N0LOG;password=***: refused"},
    {"https://www.hamqth.com/xml.php?u=N0LOG&p=secret&prg=Qtx",
     "https://www.hamqth.com/xml.php?u=N0LOG&p=***&prg=Qtx"},
    // Left as they are: a user without a password, a port, a question mark outside an address.
    {"mqtts://ann@broker:8883/NET", "mqtts://ann@broker:8883/NET"},
    {"cannot reach 127.0.0.1:1883: refused; p=1?", "cannot reach 127.0.0.1:1883: refused; p=1?"},
    {"mqtt://broker:1883/NET is down? try p=2", "mqtt://broker:1883/NET is down? try p=2"},
};

TEST(PasswordMask, EveryPasswordInAnAddressIsMaskedAndNothingElse) {
    for (const MaskCase& c : kMaskCases)
        EXPECT_EQ(withoutPasswords(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

TEST(PasswordMask, AnAddressIsShownWithItsUserAndWithoutItsPassword) {
    QUrl url(QStringLiteral("https://xmldata.qrz.com/xml/current/"));
    url.setUserName(QStringLiteral("ann"));
    url.setPassword(QStringLiteral("hunter2"));
    url.setQuery(QStringLiteral("username=ann;password=hunter2"));
    const QString shown = shownAddress(url);
    EXPECT_FALSE(shown.contains(QStringLiteral("hunter2"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("https://ann@xmldata.qrz.com/"))) << shown.toStdString();
}

} // namespace
} // namespace corvalen::platform
