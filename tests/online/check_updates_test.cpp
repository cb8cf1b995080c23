/*
 * Runs the whole update check, checkForUpdates, against loopback web servers that publish the
 * sample distribution. It uses in-memory settings, scripted prompt answers, a fixed date and a
 * temporary home. One test checks which files each stage fetches, and in what order, on a first
 * start with picture updates off and then on. The other shows that a server refusing connections
 * or never answering ends the check quickly, with no stage asking the operator anything.
 */
#include "app/program_values.h"
#include "platform/curl_transfers.h"
#include "run_stages.h"
#include "settings/catalogue.h"
#include "support/loopback_servers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

namespace corvalen::online {
namespace {

using namespace std::chrono_literals;

// The sample distribution as the build copies it, published on the loopback web server.
void publishSampleDistribution(const testing::LoopbackServers& servers) {
    // A build-time folder; each file is published under its path relative to it, so request paths
    // match the distribution layout.
    const QString root = QStringLiteral(CORVALEN_DISTRIBUTION_DIR);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ASSERT_TRUE(servers.publish(QDir(root).relativeFilePath(path), f.readAll()));
    }
}

class CheckUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString(); }

    // A fresh fetcher is made for each run. The settings, prompts, home and clock persist across
    // the runs of one test.
    UpdateReport runAgainst(const QUrl& base) {
        UpdateServices services{settings,     prompts,   programs,  clock,
                                home.folders, QString(), QString(), QLatin1String(app::kProgramVersion)};
        UpdateFetcher fetcher(transfers, base);
        return checkForUpdates(services, fetcher, progress);
    }

    testing::LoopbackServers servers;
    testing::TempHome home;
    platform::CurlTransfers transfers;
    platform::MemorySettingsStore settings;
    platform::ScriptedPrompts prompts;
    platform::QtPrograms programs;
    platform::FixedClock clock{QDate(2026, 12, 14)};
    NoProgress progress;
};

TEST_F(CheckUpdatesTest, AFirstStartAsksForEachStagesFilesInOrder) {
    publishSampleDistribution(servers); // no station database at home: its download is offered
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "pictures on" : "pictures off");
        // Removing the log makes each pass's request list start empty.
        QFile::remove(servers.root() + QStringLiteral("/requests.log"));
        ASSERT_TRUE(settings::write(settings, settings::kEnablePictureUpdate, pictures));
        // Removing this flag makes the second pass fetch the text files again, as the first did.
        ASSERT_TRUE(settings.removeKey(QLatin1String(settings::kTextsDownloaded.section),
                                       QLatin1String(settings::kTextsDownloaded.key)));
        // With pictures on the test's installed self-extractor is none, so the picture update
        // fails and says so before the database question.
        prompts.answers = pictures ? std::deque{platform::Answer::Ok, platform::Answer::No}
                                   : std::deque{platform::Answer::No};
        const UpdateReport report = runAgainst(servers.baseUrl());
        EXPECT_FALSE(report.installerStarted);
        // The server's database date is reported even though its download was declined.
        EXPECT_EQ(report.dbDate, QStringLiteral("12/10/26"));
        // The update, preamble and installer stages run first, then pictures only when enabled,
        // and the database stage last.
        QStringList expected{QStringLiteral("updates/build.txt"), QStringLiteral("updates/PreambleDate.txt"),
                             QStringLiteral("updates/InstDate.txt"), QStringLiteral("files/QtxInst.txt"),
                             QStringLiteral("files/Preamble.txt")};
        if (pictures)
            expected << QStringLiteral("updates/PictureUpdate.txt") << QStringLiteral("files/Snapcrate.exe");
        expected << QStringLiteral("updates/dBupdate.txt") << QStringLiteral("updates/qtx.dat");
        EXPECT_EQ(servers.requestLog(), expected);
    }
}

TEST_F(CheckUpdatesTest, ADeadOrSilentServerCostsOneTimeOutAndNoStageWaitsAgain) {
    ASSERT_TRUE(settings::write(settings, settings::kEnablePictureUpdate, true));
    QTcpServer listener;
    // Listening and then closing gives a port that surely has no listener, so the connection is
    // refused.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort()));
    listener.close();
    QElapsedTimer clock;
    clock.start();
    // A refused connection gives no database date and ends the whole check within two seconds.
    EXPECT_TRUE(runAgainst(closed).dbDate.isEmpty());
    EXPECT_LT(clock.elapsed(), 2'000);

    clock.restart();
    // This path is expected to accept requests but never answer them.
    const UpdateReport silent = runAgainst(servers.url(QStringLiteral("_test/silent/")));
    const qint64 ms = clock.elapsed();
    EXPECT_TRUE(silent.dbDate.isEmpty());
    EXPECT_LT(ms, 40'000) << "the start must reach the main window within 40 s";
    // Only the first file is requested: after it times out, no later stage sends another request
    // or asks a question.
    EXPECT_EQ(servers.requestLog(), QStringList({QStringLiteral("_test/silent/updates/build.txt")}));
    EXPECT_TRUE(prompts.asked.empty());
    // Prints the measured time for information only; it is not checked.
    std::printf("a silent server held the start for %lld ms\n", static_cast<long long>(ms));
}

} // namespace
} // namespace corvalen::online
