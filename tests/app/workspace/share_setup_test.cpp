// Where the shared net's setup comes from: this run's command line, the stored settings, the
// operator's call.
#include "app/workspace/share_setup.h"
#include "platform/secret_store.h"
#include "settings/catalogue.h"
#include "support/wait.h"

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
    const char* password = ""; // of the account used; the kept one is "kept-pw"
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
     9000,
     "kept-pw"},
    {"the broker's user names the position",
     {"mqtt://broker/MORNING", "", "", "N0LOG", "K1ABC"},
     "",
     "",
     true,
     false,
     "MORNING",
     "N0LOG",
     "N0LOG",
     1883,
     "kept-pw"},
    {"the run's address without a user takes the kept account",
     {"", "", "", "N0LOG", "K1ABC"},
     "mqtt://broker:1999/NET",
     "",
     true,
     false,
     "NET",
     "N0LOG",
     "N0LOG",
     1999,
     "kept-pw"},
    {"the run's address with another user: the kept password is not that user's",
     {"", "", "", "N0LOG", "K1ABC"},
     "mqtt://ann@broker/NET",
     "",
     true,
     false,
     "NET",
     "ann",
     "ann",
     1883,
     ""},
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

        const auto setup = shareSetupOf(settings, QStringLiteral("kept-pw"), run);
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
        EXPECT_EQ((*setup)->address.account.password, QLatin1String(c.password));
    }
}

// What File > Share Net stores comes back in the next run: the password from the secret store, the
// rest from the settings file, which is its owner's alone once written. A user and password typed
// into the address are taken out of it. An address that cannot be used stores nothing.
TEST(ShareSetupTest, StoredSettingsComeBackWithThePasswordInTheSecretStore) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qtx.ini"));
    {
        QFile open(path);
        ASSERT_TRUE(open.open(QIODevice::WriteOnly));
        open.write("[Settings]\nUser Call=K1ABC\n");
        ASSERT_TRUE(
            open.setPermissions(open.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    }
    platform::MemorySecretStore secrets;
    platform::IniSettingsStore settings(path);
    catalogue::Passwords passwords(secrets, settings);
    const ShareSettings values{QStringLiteral("mqtts://broker/MORNING"),
                               QString(),
                               QStringLiteral("RELAY"),
                               QStringLiteral("relay"),
                               QStringLiteral("s3cret"),
                               QStringLiteral("/etc/ca.pem"),
                               QStringLiteral("https://net.example.org/live/")};
    ShareSettings typed = values;
    typed.brokerUrl = QStringLiteral("mqtts://relay:s3cret@broker/MORNING");
    typed.user = typed.password = QString();
    std::optional<platform::Result> kept;
    ASSERT_TRUE(storeShareSettings(settings, passwords, typed, &passwords,
                                   [&](const platform::Result& r) { kept = r; }));
    ASSERT_TRUE(testing::waitUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(*kept) << kept->error().toStdString();

    platform::IniSettingsStore nextRun(path);
    catalogue::Passwords nextPasswords(secrets, nextRun);
    bool read = false;
    nextPasswords.fetch({catalogue::kSharePassword}, &nextPasswords, [&] { read = true; });
    ASSERT_TRUE(testing::waitUntil([&] { return read; }));
    EXPECT_EQ(readShareSettings(nextRun, nextPasswords), values);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ShareSettings refused = values;
    refused.brokerUrl = QStringLiteral("broker:1883");
    EXPECT_FALSE(storeShareSettings(settings, passwords, refused, nullptr, {}));
    refused = values;
    refused.position = QStringLiteral("K1ABC/M");
    EXPECT_FALSE(storeShareSettings(settings, passwords, refused, nullptr, {}));
    refused = values;
    refused.pageUrl = QStringLiteral("javascript:alert(1)");
    EXPECT_FALSE(storeShareSettings(settings, passwords, refused, nullptr, {}));
    EXPECT_EQ(readShareSettings(nextRun, nextPasswords), values);
}

// An older version kept a password typed into the address: at start it goes to User and Password
// (from there into the secret store), the address is kept without it, and so it is never named
// when the address is refused.
TEST(ShareSetupTest, APasswordInTheStoredAddressIsTakenOutOfIt) {
    platform::MemorySettingsStore settings;
    ASSERT_TRUE(catalogue::write(settings, catalogue::kShareBrokerUrl,
                                 QStringLiteral("mqtt://N0LOG:s3cret%40PW@127.0.0.1:99999/NET")));
    ASSERT_TRUE(takePasswordOutOfBrokerUrl(settings));
    EXPECT_EQ(catalogue::read(settings, catalogue::kShareBrokerUrl),
              QStringLiteral("mqtt://127.0.0.1:99999/NET"));
    EXPECT_EQ(catalogue::read(settings, catalogue::kShareUser), QStringLiteral("N0LOG"));
    EXPECT_EQ(catalogue::storedText(settings, catalogue::kSharePassword), QStringLiteral("s3cret@PW"));

    platform::MemorySecretStore secrets;
    catalogue::Passwords passwords(secrets, settings);
    passwords.moveIntoSecretStore();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return catalogue::storedText(settings, catalogue::kSharePassword).isEmpty(); }));
    EXPECT_EQ(secrets.value(catalogue::Passwords::secretName(catalogue::kSharePassword)),
              QStringLiteral("s3cret@PW"));

    const auto setup = shareSetupOf(settings, QStringLiteral("s3cret@PW"), {});
    ASSERT_FALSE(setup.ok());
    EXPECT_FALSE(setup.error().contains(QStringLiteral("s3cret"))) << setup.error().toStdString();
    // Nothing to take out of an address without a password.
    ASSERT_TRUE(takePasswordOutOfBrokerUrl(settings));
    EXPECT_EQ(catalogue::storedText(settings, catalogue::kSharePassword), QString());
}

// --share names a user whose password the settings do not keep: it is asked for once, at start.
TEST(ShareSetupTest, APasswordIsAskedForOnlyForARunsUserWithoutAKeptOne) {
    platform::MemorySettingsStore settings;
    ASSERT_TRUE(catalogue::write(settings, catalogue::kShareUser, QStringLiteral("N0LOG")));
    const auto runOf = [](const char* url) {
        ShareOverride run;
        if (*url)
            run.address = *share::parseShareAddress(QLatin1String(url));
        return run;
    };
    EXPECT_EQ(sharePasswordToAsk(settings, QStringLiteral("pw"), runOf("")), QString());
    EXPECT_EQ(sharePasswordToAsk(settings, QStringLiteral("pw"), runOf("mqtt://broker/NET")), QString());
    EXPECT_EQ(sharePasswordToAsk(settings, QStringLiteral("pw"), runOf("mqtt://N0LOG@broker/NET")),
              QString());
    EXPECT_EQ(sharePasswordToAsk(settings, QString(), runOf("mqtt://N0LOG@broker/NET")),
              QStringLiteral("N0LOG"));
    EXPECT_EQ(sharePasswordToAsk(settings, QStringLiteral("pw"), runOf("mqtt://ann@broker/NET")),
              QStringLiteral("ann"));
    ShareOverride answered = runOf("mqtt://ann@broker/NET");
    answered.password = QStringLiteral("typed");
    EXPECT_EQ(sharePasswordToAsk(settings, QStringLiteral("pw"), answered), QString());
    const auto setup = shareSetupOf(settings, QStringLiteral("pw"), answered);
    ASSERT_TRUE(setup.ok() && setup->has_value());
    EXPECT_EQ((*setup)->address.account.password, QStringLiteral("typed"));
}

} // namespace
} // namespace corvalen::app
