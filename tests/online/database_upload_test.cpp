// The maintainer's upload through the real loopback FTP server, and what another installation
// then downloads from the web side.
#include "online/database_upload.h"
#include "platform/short_date.h"
#include "run_stages.h"
#include "settings/catalogue.h"
#include "stage_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace corvalen::online {
namespace {

// The maintainer's station file bytes; SetUp writes them, the first test expects them on the
// server as qtx.dat, and later in another profile's station file after its download.
const QByteArray kMaintainersDatabase = stationFileOf(30, 'M');

class DatabaseUploadTest : public ::testing::Test {
protected:
    // The loopback servers report why they failed to start through error(), so every test stops
    // here with that reason. The station file is written with age 0 (dated today). The upload's
    // target folder is created beforehand; the refusal case later makes a folder inside it.
    void SetUp() override {
        ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString();
        writeDated(maintainer.home.folders.stationFile(), kMaintainersDatabase, 0);
        ASSERT_TRUE(QDir().mkpath(serverFolder()));
    }

    // Builds UploadServices from the maintainer profile with the given FTP account (std::nullopt
    // means there is no FTP side) and returns the Result that the task's finished signal carried.
    // If waitUntil gives up, result stays empty and a fixed failure Result comes back, so callers
    // get a readable reason instead of an empty optional.
    platform::Result upload(bool changed, std::optional<platform::FtpAccount> account) {
        const UploadServices services{maintainer.settings,     maintainer.transfers, maintainer.clock,
                                      maintainer.home.folders, std::move(account),   {}};
        // As the orderly end runs it: a task, its one `finished` awaited from the event loop.
        DatabaseUploadTask task(services, maintainer.progress, changed);
        // Filled only by the lambda connected to finished; it is empty until the signal arrives.
        std::optional<platform::Result> result;
        QObject::connect(&task, &DatabaseUploadTask::finished,
                         [&](const platform::Result& finished) { result = finished; });
        task.start();
        EXPECT_FALSE(result.has_value()); // never from inside start()
        EXPECT_TRUE(testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(platform::Result::failure(QStringLiteral("the upload did not finish")));
    }
    // The usual case: the loopback server's own, correct FTP account.
    platform::Result upload(bool changed) { return upload(changed, servers.ftpAccount()); }

    // Whether an upload is still due for a later exit; a failed or skipped upload must leave it
    // true, and a finished one must clear it.
    bool pending() const { return settings::read(maintainer.settings, settings::kDatabaseUploadPending); }
    QString serverFolder() const { return servers.webRoot() + QStringLiteral("/updates/"); }
    // Lists only files, sorted by name. A folder made in qtx.dat's place is not counted, so an
    // empty list means nothing at all was stored.
    QStringList serverFiles() const { return QDir(serverFolder()).entryList(QDir::Files, QDir::Name); }

    testing::LoopbackServers servers;
    Profile maintainer;
};

TEST_F(DatabaseUploadTest, TheServerGetsTheDatabaseWithItsStampsAndAnotherProfileDownloadsIt) {
    // changed is true, so this run altered the database and an upload is owed.
    const platform::Result uploaded = upload(true);
    ASSERT_TRUE(uploaded) << uploaded.error().toStdString();
    EXPECT_EQ(readFile(serverFolder() + QStringLiteral("qtx.dat")), kMaintainersDatabase);
    // The date stamp is the short date of the maintainer's clock followed by CRLF.
    EXPECT_EQ(readFile(serverFolder() + QStringLiteral("dBupdate.txt")),
              platform::shortDate(maintainer.clock.today()).toLatin1() + "\r\n");
    // The time stamp is a 12-hour clock with no leading zero on the hour: "9:05:07 PM\r\n"
    // matches, while "09:05:07 PM" or a 24-hour "21:05:07" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9] [AP]M\r\n$"))
                    .match(QString::fromLatin1(readFile(serverFolder() + QStringLiteral("dBupdateTime.txt"))))
                    .hasMatch());
    // Exactly one progress caption is shown during the upload.
    EXPECT_EQ(maintainer.progress.captions, std::vector<QString>({QStringLiteral("UPLOADING dB TO SERVER")}));
    EXPECT_FALSE(pending());

    // A second installation whose own station file is 5 days old answers Yes to its one prompt. It
    // downloads from the web side and must return the maintainer's date in MM/dd/yy form and end
    // up with the maintainer's bytes.
    Profile member;
    writeDated(member.home.folders.stationFile(), stationFileOf(20, 'O'), 5);
    member.prompts.answers = {platform::Answer::Yes};
    UpdateFetcher fetcher(member.transfers, servers.baseUrl());
    EXPECT_EQ(runDatabaseUpdate(member.services, fetcher, member.progress),
              maintainer.clock.today().toString(QStringLiteral("MM/dd/yy")));
    EXPECT_EQ(readFile(member.home.folders.stationFile()), kMaintainersDatabase);
}

TEST_F(DatabaseUploadTest, NothingChangedAndNothingPendingSendsNothing) {
    // A fresh profile has nothing pending, and changed is false, so nothing is sent, nothing is
    // stored and no caption is shown, yet the result is still a success.
    EXPECT_TRUE(upload(false));
    EXPECT_TRUE(serverFiles().isEmpty());
    EXPECT_TRUE(maintainer.progress.captions.empty());
}

TEST_F(DatabaseUploadTest, WithoutAnFtpSideTheUploadIsSkippedButStaysDue) {
    // With no FTP account the result is still a success, but the pending flag is set so that a
    // later exit uploads.
    EXPECT_TRUE(upload(true, std::nullopt));
    EXPECT_TRUE(serverFiles().isEmpty());
    EXPECT_TRUE(pending());
}

// A session that fails before the database arrived: no stamp may date it on the server, the
// reason comes back, and the next orderly exit, with nothing changed in its run, tries again.
struct FailureCase {
    const char* name;
    bool wrongPassword;
    bool databaseRefused; // the server cannot store qtx.dat
};

// Reuses the upload fixture with one FailureCase per instance.
class UploadFailures : public DatabaseUploadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UploadFailures, NoStampIsSentAndTheNextExitTriesAgain) {
    platform::FtpAccount account = servers.ftpAccount();
    // A wrong password makes the FTP login fail before any file is sent.
    if (GetParam().wrongPassword)
        account.password = QStringLiteral("not the password");
    const QString refusing = serverFolder() + QStringLiteral("qtx.dat");
    if (GetParam().databaseRefused) {
        ASSERT_TRUE(QDir().mkpath(refusing)); // a folder in the file's place
    }

    const platform::Result failed = upload(true, account);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().isEmpty());
    // Neither qtx.dat nor either stamp file reached the server; on failure the stream lists
    // whatever did arrive.
    EXPECT_TRUE(serverFiles().isEmpty()) << serverFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(pending());

    // Removes the blocking folder. When no folder was made this is harmless, and then the retry
    // can store qtx.dat.
    QDir(refusing).removeRecursively();
    // changed is false here, so only the pending flag left by the failed attempt can cause this
    // upload.
    const platform::Result retried = upload(false);
    ASSERT_TRUE(retried) << retried.error().toStdString();
    EXPECT_EQ(readFile(serverFolder() + QStringLiteral("qtx.dat")), kMaintainersDatabase);
    EXPECT_FALSE(pending());
}

// An empty prefix; each instance is named after its FailureCase name.
INSTANTIATE_TEST_SUITE_P(, UploadFailures,
                         ::testing::Values(FailureCase{"WrongPassword", true, false},
                                           FailureCase{"DatabaseRefused", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen::online
