// Where the passwords are kept: the desktop's secret store when one answers, the settings file
// (its owner's only) when none does, and the one-time move of what the file holds today.
#include "platform/secret_store.h"
#include "settings/passwords.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::settings {
namespace {

const SecretSetting kBroker{"Share", "Password"};
const SecretSetting kLookup{"Settings", "QRZ PW"};
const SecretSetting kFtp{"Server", "FtpPassword", "built-in"};

class PasswordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As an older version left it: two passwords in the file, among other settings.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Settings]\nUser Call=N0LOG\nQRZ PW=password=qrz-pw\n[Share]\nUser=N0LOG\nPassword=s3cretPW\n");
        // Readable by all, as a file copied from elsewhere may be.
        ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ReadGroup | QFile::ReadOther));
    }

    QString path() const { return dir.filePath(QStringLiteral("Velnix.ini")); }
    QByteArray file() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A run of the program: its settings file and its passwords, over the one secret store.
    struct Run {
        explicit Run(PasswordsTest& t, std::chrono::milliseconds deadline = Passwords::kDeadline)
            : settings(t.path()), passwords(t.store, settings, {kBroker, kLookup, kFtp}, deadline) {}
        platform::IniSettingsStore settings;
        Passwords passwords;
    };
    // Fetches `wanted` as the program does before it needs them; false when the fetch never ended.
    static bool fetch(Passwords& passwords, const std::vector<SecretSetting>& wanted) {
        bool done = false;
        passwords.fetch(wanted, &passwords, [&] { done = true; });
        return testing::waitUntil([&] { return done; });
    }
    static platform::Result keep(Passwords& passwords, const SecretSetting& which, const QString& value) {
        std::optional<platform::Result> kept;
        passwords.keep(which, value, &passwords, [&](const platform::Result& r) { kept = r; });
        EXPECT_TRUE(testing::waitUntil([&] { return kept.has_value(); }));
        return kept.value_or(platform::Result::failure(QStringLiteral("never answered")));
    }

    QTemporaryDir dir;
    platform::MemorySecretStore store;
};

TEST_F(PasswordsTest, TheMoveTakesWhatTheFileHoldsIntoTheStoreAndOutOfTheFile) {
    {
        Run first(*this);
        first.passwords.moveIntoSecretStore();
        // Known at once, from the file, while the store is being written.
        ASSERT_TRUE(fetch(first.passwords, {kBroker}));
        EXPECT_EQ(first.passwords.value(kBroker), QStringLiteral("s3cretPW"));
        ASSERT_TRUE(testing::waitUntil([&] {
            return !file().contains("s3cretPW") && !file().contains("qrz-pw");
        })) << file().constData();
    }
    EXPECT_EQ(store.value(QStringLiteral("Share/Password")), QStringLiteral("s3cretPW"));
    EXPECT_EQ(store.value(QStringLiteral("Settings/QRZ PW")), QStringLiteral("password=qrz-pw"));
    // Everything else in the file as it was.
    EXPECT_TRUE(file().contains("User Call=N0LOG")) << file().constData();
    EXPECT_TRUE(file().contains("[Share]\nUser=N0LOG")) << file().constData();

    // The next run finds them in the store; a password never kept reads as its default.
    Run next(*this);
    next.passwords.moveIntoSecretStore(); // nothing left to move
    ASSERT_TRUE(fetch(next.passwords, {kBroker, kLookup, kFtp}));
    EXPECT_EQ(next.passwords.value(kBroker), QStringLiteral("s3cretPW"));
    EXPECT_EQ(next.passwords.value(kLookup), QStringLiteral("password=qrz-pw"));
    EXPECT_EQ(next.passwords.value(kFtp), QStringLiteral("built-in"));
}

TEST_F(PasswordsTest, WithoutAStoreTheyStayInTheFileWhichIsItsOwnersOnly) {
    store.setPresent(false);
    Run run(*this);
    run.passwords.moveIntoSecretStore();
    ASSERT_TRUE(keep(run.passwords, kBroker, QStringLiteral("n3wPW")));
    EXPECT_TRUE(file().contains("Password=n3wPW")) << file().constData();
    EXPECT_TRUE(file().contains("QRZ PW=password=qrz-pw")) << file().constData();
    const QFile::Permissions mode = QFile::permissions(path());
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
        << mode;
    Run next(*this);
    ASSERT_TRUE(fetch(next.passwords, {kLookup, kBroker}));
    EXPECT_EQ(next.passwords.value(kLookup), QStringLiteral("password=qrz-pw"));
    EXPECT_EQ(next.passwords.value(kBroker), QStringLiteral("n3wPW"));

    // A later run with a store moves them in then.
    store.setPresent(true);
    Run later(*this);
    later.passwords.moveIntoSecretStore();
    ASSERT_TRUE(testing::waitUntil([&] { return !file().contains("n3wPW") && !file().contains("qrz-pw"); }));
    EXPECT_EQ(store.value(QStringLiteral("Share/Password")), QStringLiteral("n3wPW"));
}

TEST_F(PasswordsTest, AKeptPasswordGoesToTheStoreAndAnEmptyOneFromEverywhere) {
    Run run(*this);
    ASSERT_TRUE(keep(run.passwords, kLookup, QStringLiteral("password=other")));
    // Known at once for the run; in the store for the next; no copy left in the file.
    EXPECT_EQ(run.passwords.value(kLookup), QStringLiteral("password=other"));
    EXPECT_EQ(store.value(QStringLiteral("Settings/QRZ PW")), QStringLiteral("password=other"));
    EXPECT_FALSE(file().contains("qrz-pw")) << file().constData();

    ASSERT_TRUE(keep(run.passwords, kBroker, QString()));
    EXPECT_FALSE(store.contains(QStringLiteral("Share/Password")));
    EXPECT_FALSE(file().contains("s3cretPW")) << file().constData();
    Run next(*this);
    ASSERT_TRUE(fetch(next.passwords, {kBroker}));
    EXPECT_EQ(next.passwords.value(kBroker), QString());
}

// The store answers later, or not at all (a locked keyring waits for its owner): a fetch never
// calls back inside itself, waits for the answer, and goes on at its deadline without it; the
// answer that comes after is still taken.
TEST_F(PasswordsTest, AFetchWaitsForTheStoreUntilItsDeadline) {
    store.setPresent(true);
    Run moved(*this);
    moved.passwords.moveIntoSecretStore();
    ASSERT_TRUE(testing::waitUntil([&] { return store.contains(QStringLiteral("Share/Password")); }));
    ASSERT_TRUE(testing::waitUntil([&] { return !file().contains("s3cretPW"); }));

    Run run(*this, std::chrono::milliseconds(300));
    store.hold();
    bool done = false;
    run.passwords.fetch({kBroker}, &run.passwords, [&] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(testing::waitUntil([&] { return done; }));
    EXPECT_FALSE(run.passwords.known(kBroker));
    store.release();
    ASSERT_TRUE(testing::waitUntil([&] { return run.passwords.known(kBroker); }));
    EXPECT_EQ(run.passwords.value(kBroker), QStringLiteral("s3cretPW"));

    // Known now: the next fetch still answers from the event loop, not inside the call.
    done = false;
    run.passwords.fetch({kBroker}, &run.passwords, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(testing::waitUntil([&] { return done; }));
}

} // namespace
} // namespace corvalen::settings
