// Where the distribution server is: the command line, the stored address, the sample folder; and
// the FTP account of the database upload.
#include "app/server_location.h"
#include "platform/secret_store.h"
#include "settings/catalogue.h"
#include "settings/passwords.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace corvalen::app {
namespace {

const QString kSample = QStringLiteral("/opt/qtx/bin/distribution");
const QString kWorking = QStringLiteral("/home/ann/nets");

struct PrecedenceCase {
    const char* name;
    const char* commandLine;
    const char* stored;
    const char* expected; // "" when refused
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(ServerPrecedence, OverrideThenStoredThenSampleFolderAlwaysEndingInSlash) {
    const PrecedenceCase& c = GetParam();
    platform::MemorySettingsStore store;
    ASSERT_TRUE(settings::write(store, settings::kServerBaseUrl, QLatin1String(c.stored)));

    const ServerAddress server = serverBaseUrl(store, QLatin1String(c.commandLine), kSample, kWorking);

    if (*c.expected == '\0') {
        EXPECT_FALSE(server.ok());
        EXPECT_FALSE(server.error().isEmpty());
        // The reason is shown and logged: a password in the address stays out of it.
        EXPECT_FALSE(server.error().contains(QStringLiteral("s3cret"))) << server.error().toStdString();
        return;
    }
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    EXPECT_EQ(server->toString(), QLatin1String(c.expected));
    // What the callers rely on: a server path lands below the base, not beside it.
    EXPECT_EQ(server->resolved(QUrl(QStringLiteral("updates/build.txt"))).toString(),
              QLatin1String(c.expected) + QStringLiteral("updates/build.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ServerPrecedence,
    ::testing::Values(
        PrecedenceCase{"nothing_set_is_the_sample_folder", "", "", "file:///opt/qtx/bin/distribution/"},
        PrecedenceCase{"blank_stored_value_is_not_set", "", "   ", "file:///opt/qtx/bin/distribution/"},
        PrecedenceCase{"stored_value_gets_its_slash", "", "https://net.example/corvalen",
                       "https://net.example/corvalen/"},
        PrecedenceCase{"stored_value_with_slash_kept", "", "http://net.example:8080/dist/",
                       "http://net.example:8080/dist/"},
        PrecedenceCase{"host_alone_gets_root", "", "http://net.example", "http://net.example/"},
        PrecedenceCase{"override_wins_over_stored", "http://127.0.0.1:8000", "https://net.example/corvalen",
                       "http://127.0.0.1:8000/"},
        PrecedenceCase{"override_folder_from_working_folder", "mirror", "https://net.example/",
                       "file:///home/ann/nets/mirror/"},
        PrecedenceCase{"override_absolute_folder", "/srv/dist/../dist2", "", "file:///srv/dist2/"},
        PrecedenceCase{"stored_absolute_folder", "", "/srv/dist", "file:///srv/dist/"},
        PrecedenceCase{"stored_file_url", "", "file:///srv/dist", "file:///srv/dist/"},
        PrecedenceCase{"stored_ftp_url", "", "ftp://files.net.example/pub", "ftp://files.net.example/pub/"},
        // A bad address of the net's own server is refused, never replaced by the sample data.
        PrecedenceCase{"stored_relative_folder_refused", "", "dist", ""},
        PrecedenceCase{"stored_unknown_scheme_refused", "", "gopher://net.example/", ""},
        PrecedenceCase{"stored_without_host_refused", "", "http:///dist/", ""},
        PrecedenceCase{"stored_with_query_refused", "", "https://net.example/get?file=", ""},
        PrecedenceCase{"stored_with_password_refused_without_it", "",
                       "https://ann:s3cret@net.example/get?p=s3cret", ""},
        PrecedenceCase{"override_invalid_refused_even_with_good_stored", "http://net example/",
                       "https://net.example/", ""}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

TEST(ServerLocation, SampleFolderIsBesideTheProgram) {
    EXPECT_EQ(sampleDistributionFolder(QStringLiteral("/opt/qtx/bin")),
              QStringLiteral("/opt/qtx/bin/distribution"));
    EXPECT_EQ(sampleDistributionFolder(QStringLiteral("/opt/qtx/bin/")),
              QStringLiteral("/opt/qtx/bin/distribution"));
}

TEST(ServerLocation, DataIsBesideTheProgramInTheBuildTreeElseInShareWhenInstalled) {
    QTemporaryDir root;
    const QString build = root.path() + QStringLiteral("/build/bin");
    const QString installed = root.path() + QStringLiteral("/usr/bin");
    const QString bare = root.path() + QStringLiteral("/bare/bin");
    ASSERT_TRUE(QDir().mkpath(build + QStringLiteral("/distribution")));
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/usr/share/corvalen/distribution")));
    ASSERT_TRUE(QDir().mkpath(bare));

    EXPECT_EQ(dataFolder(build), build);
    EXPECT_EQ(dataFolder(installed), root.path() + QStringLiteral("/usr/share/corvalen"));
    EXPECT_EQ(dataFolder(bare), bare) << "nothing installed: the program's own folder, as before";
}

struct FtpCase {
    const char* name;
    const char* base;
    const char* storedFtp;
    const char* expected; // "" when there is no FTP side
};

void PrintTo(const FtpCase& c, std::ostream* os) {
    *os << c.name;
}

class FtpServerChoice : public ::testing::TestWithParam<FtpCase> {};

TEST_P(FtpServerChoice, StoredFtpAddressElseTheWebHost) {
    const FtpCase& c = GetParam();
    platform::MemorySettingsStore store;
    ASSERT_TRUE(settings::write(store, settings::kServerFtpUrl, QLatin1String(c.storedFtp)));

    const FtpChoice choice = ftpAccount(store, QStringLiteral("Kd738PqZt!"), QUrl(QLatin1String(c.base)));

    if (*c.expected == '\0') {
        EXPECT_FALSE(choice.ok());
        EXPECT_FALSE(choice.error().isEmpty());
        return;
    }
    ASSERT_TRUE(choice.ok()) << choice.error().toStdString();
    EXPECT_EQ(choice->server.toString(), QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FtpServerChoice,
    ::testing::Values(
        FtpCase{"web_host_when_not_set", "https://net.example/corvalen/", "", "ftp://net.example:21/"},
        FtpCase{"stored_url_with_port", "https://net.example/", "ftp://127.0.0.1:2121/pub",
                "ftp://127.0.0.1:2121/"},
        FtpCase{"bare_host_is_ftp", "https://net.example/", "files.net.example",
                "ftp://files.net.example:21/"},
        FtpCase{"stored_used_with_folder_server", "file:///srv/dist/", "ftp://net.example/",
                "ftp://net.example:21/"},
        // The sample distribution is a folder: nothing to upload to.
        FtpCase{"folder_server_has_no_ftp_side", "file:///srv/dist/", "", ""},
        FtpCase{"web_address_stored_as_ftp_refused", "https://net.example/", "https://net.example/", ""}),
    [](const ::testing::TestParamInfo<FtpCase>& info) { return std::string(info.param.name); });

TEST(FtpAccount, UserAndPasswordAreTheNetsAccountUntilStored) {
    platform::MemorySettingsStore store;
    platform::MemorySecretStore secrets;
    settings::Passwords passwords(secrets, store);
    bool read = false;
    passwords.fetch({settings::kServerFtpPassword}, &passwords, [&] { read = true; });
    ASSERT_TRUE(testing::waitUntil([&] { return read; }));
    const QUrl web(QStringLiteral("https://net.example/"));
    FtpChoice choice = ftpAccount(store, passwords.value(settings::kServerFtpPassword), web);
    EXPECT_EQ(choice->user, QStringLiteral("TelRowan31"));
    EXPECT_EQ(choice->password, QStringLiteral("Kd738PqZt!"));

    ASSERT_TRUE(settings::write(store, settings::kServerFtpUser, QStringLiteral("mirror")));
    passwords.keep(settings::kServerFtpPassword, QStringLiteral("s3cret, with comma"), nullptr, {});
    choice = ftpAccount(store, passwords.value(settings::kServerFtpPassword), web);
    EXPECT_EQ(choice->user, QStringLiteral("mirror"));
    EXPECT_EQ(choice->password, QStringLiteral("s3cret, with comma"));
}

} // namespace
} // namespace corvalen::app
