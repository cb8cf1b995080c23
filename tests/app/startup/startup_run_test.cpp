// The start-up with the real update stages, the real transfers and the update window, against a
// loopback server that misbehaves the ways a cheap hosting account does. Whatever the server does,
// the start reaches its end within the deadlines, nothing under the program and data folders
// changes except the log, and a refused download is told.
#include "app/startup/startup_sequence.h"
#include "app/startup/ui/update_window.h"
#include "online/database_backups.h"
#include "online/update_fetch.h"
#include "platform/curl_transfers.h"
#include "platform/durable_file.h"
#include "platform/event_log.h"
#include "platform/settings_store.h"
#include "settings/catalogue.h"
#include "stations/station_record.h"
#include "support/loopback_servers.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <map>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace corvalen::app {
namespace {

using namespace std::chrono_literals;

struct TypedOnce final : IdentityPrompts {
    TypedIdentity askNameAndCall() override { return {QStringLiteral("ann"), QStringLiteral("k1abc")}; }
    QString askCall(const QString&) override { return QStringLiteral("K1ABC"); }
};

// Every file and folder under `folder` with a hash of its bytes, the log left out.
std::map<QString, QByteArray> snapshot(const QString& folder, const QString& log) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == log)
            continue;
        QFile f(path);
        files[path] = it.fileInfo().isDir() || !f.open(QIODevice::ReadOnly)
                          ? QByteArray("folder")
                          : QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

QByteArray stationFile() {
    stations::StationRecord member;
    member.call = QStringLiteral("K1ABC");
    member.name = QStringLiteral("ANN");
    member.lastCheckIn = QStringLiteral("03/01/2026");
    stations::StationRecord end;
    end.call = stations::endMarkerCall();
    return stations::encodeRecord(member) + stations::encodeRecord(end);
}

class StartupRunTest : public ::testing::Test {
protected:
    StartupRunTest() {
        // Short deadlines, so that a test of every mode takes seconds; the figures of the program
        // are the same shape, only longer.
        for (online::FetchBudget* budget :
             {&budgets.smallFile, &budgets.text, &budgets.database, &budgets.bundle, &budgets.program})
            budget->deadline = 2s;
        budgets.bundleRun = 2s;
        limits.connectTimeout = 2s;
        limits.stallTimeout = 2s;
    }

    void SetUp() override {
        ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString();
        services.budgets = budgets;
    }

    // What an operator's machine holds after some weeks of nets.
    void makeExistingProfile() {
        const platform::Folders& f = home.folders;
        ASSERT_TRUE(settings::write(settings, settings::kUserName, QStringLiteral("ANN")));
        ASSERT_TRUE(settings::write(settings, settings::kUserCall, QStringLiteral("K1ABC")));
        ASSERT_TRUE(settings::write(settings, settings::kTextsDownloaded, true));
        ASSERT_TRUE(settings::write(settings, settings::kEnablePictureUpdate, true));
        for (const auto& [path, bytes] : std::initializer_list<std::pair<QString, QByteArray>>{
                 {f.dataFolder + QStringLiteral("Preamble.txt"), "Good morning\r\n"},
                 {f.dataFolder + QStringLiteral("Preamble.rtf"), "{\\rtf1 Good morning}"},
                 {f.dataFolder + QStringLiteral("QtxInst.txt"), "Instructions\r\n"},
                 {f.stationFile(), stationFile()},
                 {f.versionFolder + QStringLiteral("Qtx"), "\x7F"
                                                           "ELF the build that runs"},
                 {f.systemFolder + QStringLiteral("K1ABC.jpg"), "a picture"},
                 {f.systemFolder + QStringLiteral("PixDate.txt"), "3/1/2026\r\n"}})
            ASSERT_TRUE(platform::saveWholeFile(path, bytes));
        ASSERT_TRUE(online::backUpStationFile(f, QDateTime::currentDateTime().addDays(-3)));
    }

    // The start-up as main() wires it, with the real update stages against `fetcher`.
    StartupServices startupWith(online::UpdateFetcher& fetcher) {
        return {settings,
                clock,
                identity,
                window,
                [this, &fetcher](online::UpdateProgress& progress) {
                    return std::make_unique<online::UpdateRun>(services, fetcher, progress);
                },
                [](int, int) { return 1; }};
    }

    online::UpdateReport start(const QString& mode, qint64* elapsed) {
        EXPECT_TRUE(servers.setMode(mode));
        online::UpdateFetcher fetcher(transfers, servers.baseUrl(), limits);
        StartupServices startup = startupWith(fetcher);
        StartupSequence sequence(startup);
        window.setSkipAction([&sequence] { sequence.skipUpdates(); });
        QElapsedTimer clock;
        clock.start();
        sequence.start();
        // Generous: the stage deadlines add up to 40 s here, and a loaded machine adds its own.
        EXPECT_TRUE(testing::waitUntil([&] { return sequence.isFinished(); }, 120'000)) << mode.toStdString();
        *elapsed = clock.elapsed();
        window.setSkipAction({});
        return sequence.outcome().updates;
    }

    QString log() const { return platform::eventLogFile(home.folders.dataFolder); }

    testing::LoopbackServers servers;
    testing::TempHome home;
    platform::CurlTransfers transfers;
    platform::MemorySettingsStore settings;
    platform::ScriptedPrompts prompts;
    platform::QtPrograms programs;
    platform::FixedClock clock{QDateTime::currentDateTime()};
    TypedOnce identity;
    UpdateWindow window{QSize(1280, 1024)};
    online::UpdateBudgets budgets;
    platform::TransferLimits limits = online::UpdateFetcher::startupLimits();
    online::UpdateServices services{settings,     prompts,
                                    programs,     clock,
                                    home.folders, home.folders.versionFolder + QStringLiteral("Qtx"),
                                    QString(),    QStringLiteral("7.8.4")};
};

struct ModeCase {
    const char* mode;
    bool existingProfile;
};

class ServerModes : public StartupRunTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ServerModes, TheStartEndsInTimeAndChangesNothingButTheLog) {
    const ModeCase& c = GetParam();
    if (c.existingProfile)
        makeExistingProfile();
    // Some content the broken server once served well, so every stage has something to ask for.
    ASSERT_TRUE(servers.publish(QStringLiteral("updates/build.txt"), "7.9.0\r\n"));
    ASSERT_TRUE(servers.publish(QStringLiteral("files/Preamble.txt"), "New preamble\r\n"));
    ASSERT_TRUE(servers.publish(QStringLiteral("updates/qtx.dat"), stationFile()));
    const platform::EventLog eventLog(log(), clock);
    const auto programBefore = snapshot(home.folders.programFolder, log());
    const auto dataBefore = snapshot(home.folders.dataFolder, log());

    qint64 elapsed = 0;
    const online::UpdateReport report = start(QLatin1String(c.mode), &elapsed);
    std::printf("mode %s, %s profile: the start took %lld ms\n", c.mode,
                c.existingProfile ? "existing" : "fresh", static_cast<long long>(elapsed));

    EXPECT_FALSE(report.installerStarted);
    EXPECT_TRUE(report.dbDate.isEmpty());
    EXPECT_EQ(snapshot(home.folders.programFolder, log()), programBefore);
    EXPECT_EQ(snapshot(home.folders.dataFolder, log()), dataBefore);
    // The one question a start may ask on its own is the database's; none comes from a broken server.
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front().text.toStdString();
    // What was refused or given up is in the log, with its reason.
    QFile written(log());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("qtx.online")) << "nothing logged";
    // A text refused on a first start is told in the window.
    if (!report.refusals.isEmpty()) {
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblUpdate1"))->text(), report.refusals.last());
    }
    if (!c.existingProfile && (QLatin1String(c.mode) == QLatin1String("html200") ||
                               QLatin1String(c.mode) == QLatin1String("random"))) {
        EXPECT_TRUE(report.refusals.contains(
            QStringLiteral("THE INSTRUCTIONS ON THE SERVER ARE NOT TEXT - NOT INSTALLED")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ServerModes,
    ::testing::Values(ModeCase{"html200", false}, ModeCase{"html200", true}, ModeCase{"truncated", false},
                      ModeCase{"truncated", true}, ModeCase{"huge", false}, ModeCase{"huge", true},
                      ModeCase{"drip", false}, ModeCase{"drip", true}, ModeCase{"silent", false},
                      ModeCase{"silent", true}, ModeCase{"redirect", false}, ModeCase{"redirect", true},
                      ModeCase{"random", false}, ModeCase{"random", true}),
    [](const auto& info) {
        return std::string(info.param.mode) + (info.param.existingProfile ? "Existing" : "Fresh");
    });

// SKIP, Escape or closing the window while a download drips: the start ends at once, nothing changed.
TEST_F(StartupRunTest, SkipOrEscapeDuringADripEndsTheStartAtOnce) {
    makeExistingProfile();
    budgets.smallFile.deadline = 60s; // only the operator ends this one
    services.budgets = budgets;
    const auto before = snapshot(home.folders.programFolder, log());
    enum class WayOut { Skip, Escape, Close };
    for (const WayOut way : {WayOut::Skip, WayOut::Escape, WayOut::Close}) {
        SCOPED_TRACE(static_cast<int>(way));
        ASSERT_TRUE(servers.setMode(QStringLiteral("drip")));
        online::UpdateFetcher fetcher(transfers, servers.baseUrl(), limits);
        StartupServices startup = startupWith(fetcher);
        StartupSequence sequence(startup);
        window.setSkipAction([&sequence] { sequence.skipUpdates(); });
        sequence.start();
        auto* received = window.findChild<QLabel*>(QStringLiteral("lblTransfer"));
        ASSERT_TRUE(testing::waitUntil([&] {
            return received->text().startsWith(QStringLiteral("2 BYTES"));
        })) << received->text().toStdString();
        EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("cmdSkip"))->isVisible());
        QElapsedTimer clock;
        clock.start();
        if (way == WayOut::Escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else if (way == WayOut::Close)
            window.close();
        else
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSkip")), Qt::LeftButton);
        // The skip waits for nothing: two turns of the event loop. A second leaves room for a
        // loaded machine while a drip (one byte every 200 ms of 100000) would take minutes.
        ASSERT_TRUE(testing::waitUntil([&] { return sequence.isFinished(); }, 1'000));
        EXPECT_LT(clock.elapsed(), 1'000);
        EXPECT_TRUE(sequence.outcome().updates.skipped);
        EXPECT_TRUE(sequence.outcome().goodMorning);
        window.setSkipAction({});
    }
    EXPECT_EQ(snapshot(home.folders.programFolder, log()), before);
}

TEST(UpdateWindowText, BytesAndRateReadAsAnOperatorExpects) {
    EXPECT_EQ(receivedText(0, 0), QStringLiteral("0 BYTES RECEIVED"));
    EXPECT_EQ(receivedText(123456, 2000), QStringLiteral("123,456 BYTES RECEIVED - 60.3 KB/S"));
}

} // namespace
} // namespace corvalen::app
