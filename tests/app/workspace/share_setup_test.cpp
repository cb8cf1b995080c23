// Where the shared net's setup comes from: this run's command line, the stored settings, the
// operator's call.
#include "app/workspace/share_setup.h"
#include "settings/catalogue.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::app {
namespace {

namespace catalogue = ::corvalen::settings;

struct Stored {
    const char* url;
    const char* net;
    const char* position;
    const char* user;
    const char* call;
};

struct Case {
    const char* what;
    Stored stored;
    const char* runUrl; // --share; "" when not given
    const char* runPosition;
    // What comes of it: no sharing, an error, or this net / position / user / port.
    bool shared;
    bool error;
    const char* net;
    const char* position;
    const char* user;
    int port;
};

const Case kCases[] = {
    {"nothing stored, nothing asked", {"", "", "", "", "K1ABC"}, "", "", false, false, "", "", "", 0},
    {"stored, the position is the operator's call",
     {"mqtt://broker/MORNING", "", "", "", "k1abc"},
     "",
     "",
     true,
     false,
     "MORNING",
     "K1ABC",
     "",
     1883},
    {"the stored net and account fill in the URL",
     {"mqtts://broker:9000/MORNING", "EVENING", "RELAY", "bob", "K1ABC"},
     "",
     "",
     true,
     false,
     "EVENING",
     "RELAY",
     "bob",
     9000},
    {"the broker's user names the position",
     {"mqtt://broker/MORNING", "", "", "N0LOG", "K1ABC"},
     "",
     "",
     true,
     false,
     "MORNING",
     "N0LOG",
     "N0LOG",
     1883},
    {"the run's address and position win",
     {"mqtt://broker/MORNING", "", "RELAY", "", "K1ABC"},
     "mqtt://ann@other:1999/NIGHT",
     "LOGGER",
     true,
     false,
     "NIGHT",
     "LOGGER",
     "ann",
     1999},
    {"a stored URL that is no address",
     {"http://broker/MORNING", "", "", "", "K1ABC"},
     "",
     "",
     false,
     true,
     "",
     "",
     "",
     0},
    {"a call that is no position's name",
     {"mqtt://broker/MORNING", "", "", "", "K1ABC/M"},
     "",
     "",
     false,
     true,
     "",
     "",
     "",
     0},
    {"a stored net that is no name",
     {"mqtt://broker/MORNING", "A B", "", "", "K1ABC"},
     "",
     "",
     false,
     true,
     "",
     "",
     "",
     0},
};

TEST(ShareSetupTest, ComesFromTheRunElseTheSettingsElseTheOperatorsCall) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        platform::MemorySettingsStore settings;
        ASSERT_TRUE(catalogue::write(settings, catalogue::kShareBrokerUrl, QLatin1String(c.stored.url)));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kShareNet, QLatin1String(c.stored.net)));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kSharePosition, QLatin1String(c.stored.position)));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kShareUser, QLatin1String(c.stored.user)));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kUserCall, QLatin1String(c.stored.call)));
        ShareOverride run;
        if (*c.runUrl)
            run.address = *share::parseShareAddress(QLatin1String(c.runUrl));
        run.position = QLatin1String(c.runPosition);

        const auto setup = shareSetupOf(settings, run);
        ASSERT_EQ(setup.ok(), !c.error) << qPrintable(setup.ok() ? QString() : setup.error());
        if (c.error)
            continue;
        ASSERT_EQ(setup->has_value(), c.shared);
        if (!c.shared)
            continue;
        EXPECT_EQ((*setup)->address.net, QLatin1String(c.net));
        EXPECT_EQ((*setup)->position, QLatin1String(c.position));
        EXPECT_EQ((*setup)->address.account.user, QLatin1String(c.user));
        EXPECT_EQ((*setup)->address.account.port, c.port);
    }
}

// The settings hold the broker's password: the file is its owner's alone once written, and what
// is stored is read back as it was given. An address that cannot be used stores nothing.
TEST(ShareSetupTest, StoredSettingsComeBackAndTheFileIsItsOwnersOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qtx.ini"));
    {
        QFile open(path);
        ASSERT_TRUE(open.open(QIODevice::WriteOnly));
        open.write("[Settings]\nUser Call=K1ABC\n");
        ASSERT_TRUE(
            open.setPermissions(open.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    }
    platform::IniSettingsStore settings(path);
    const ShareSettings values{QStringLiteral("mqtts://broker/MORNING"),
                               QString(),
                               QStringLiteral("RELAY"),
                               QStringLiteral("relay"),
                               QStringLiteral("s3cret"),
                               QStringLiteral("/etc/ca.pem")};
    ASSERT_TRUE(storeShareSettings(settings, values));
    EXPECT_EQ(readShareSettings(platform::IniSettingsStore(path)), values);
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ShareSettings refused = values;
    refused.brokerUrl = QStringLiteral("broker:1883");
    EXPECT_FALSE(storeShareSettings(settings, refused));
    refused = values;
    refused.position = QStringLiteral("K1ABC/M");
    EXPECT_FALSE(storeShareSettings(settings, refused));
    EXPECT_EQ(readShareSettings(settings), values);
}

} // namespace
} // namespace corvalen::app
