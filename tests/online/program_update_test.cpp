/*
 * These tests exercise the program-update stage. runProgramUpdate reads updates/build.txt and
 * compares it with the running build, which these cases treat as 7.8.4. Only when the served build
 * is newer does it fetch files/QtxBldUpdate.zip and refuse anything that is not a program for this
 * system. It then backs up the running program and saves the download and an executable copy of it
 * in the temp folder, shows a ready prompt and starts the copy. The fake installer leaves a ".ran"
 * file beside the copy it was started as, so that file proves the start. Further tests cover
 * blocked saves, failed starts, refused downloads and a missing backup or installer.
 */
#include "online/validators.h"
#include "run_stages.h"
#include "support/wait.h"
#include "update_fixture.h"

#include <optional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace corvalen::online {
namespace {

const QString kReady = QStringLiteral(
    "A NEW BUILD HAS BEEN DOWNLOADED. CLICK OK TO INSTALL THE NEW BUILD AND RESTART THE PROGRAM. IF THE "
    "PROGRAM DOES NOT RESTART CLOSE IT AND RESTART MANUALLY.");
// Shown both when the download cannot be saved and when the saved copy cannot be started.
const QString kBlocked =
    QStringLiteral("ERROR! YOUR ANTIVIRUS PROGRAM MAY BE BLOCKING THE NEW BUILD DOWNLOAD");

// Returns an empty array when the file cannot be opened, so a comparison with the expected bytes
// simply fails.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool appearsWithin(const QString& path, int milliseconds) {
    return testing::waitUntil([&] { return QFileInfo::exists(path); }, milliseconds);
}

class ProgramUpdateTest : public UpdateStageTest {
protected:
    // The running program is a small file in the version folder. The marker is the started copy's
    // path plus ".ran", because the fake installer appends that to its argv[0]. The real installer
    // must be at least kSmallestProgram bytes, or the size check would refuse it in every test.
    void SetUp() override {
        UpdateStageTest::SetUp();
        services.runningProgram = home.folders.versionFolder + QStringLiteral("Qtx");
        ASSERT_TRUE(platform::saveWholeFile(services.runningProgram, runningBytes));
        marker = startedCopy() + QStringLiteral(".ran");
        installer = contents(QStringLiteral(FAKE_INSTALLER_PATH));
        ASSERT_GE(installer.size(), kSmallestProgram);
    }

    QString backup() const { return home.folders.fileBackupFolder + QStringLiteral("Qtx"); }
    // The download keeps the .zip name; the copy that is started drops it.
    QString download() const { return home.folders.tempFolder + QStringLiteral("QtxBldUpdate.zip"); }
    QString startedCopy() const { return home.folders.tempFolder + QStringLiteral("QtxBldUpdate"); }

    // The literal is split after \x7f because "\x7fE" would be read as a single hex escape. The
    // length 28 is the 0x7f byte plus the 27 characters that follow, without the terminating null.
    const QByteArray runningBytes = QByteArray("\x7f"
                                               "ELF the build that runs now",
                                               28);
    QString marker;
    QByteArray installer;
};

struct ServedBuild {
    const char* name;
    // A nullopt body means "updates/build.txt" is served as a 404 page.
    std::optional<QByteArray> body; // nothing: "updates/build.txt" is a 404 page
    bool installs;
};

class ProgramUpdateByBuildTest : public ProgramUpdateTest,
                                 public ::testing::WithParamInterface<ServedBuild> {};

TEST_P(ProgramUpdateByBuildTest, ANewerBuildIsBackedUpAgainstDownloadedAndStarted) {
    const ServedBuild& c = GetParam();
    if (c.body)
        ASSERT_TRUE(publish(QStringLiteral("updates/build.txt"), *c.body));
    else
        ASSERT_TRUE(publishErrorPage(QStringLiteral("updates/build.txt")));
    ASSERT_TRUE(publish(QStringLiteral("files/QtxBldUpdate.zip"), installer));
    UpdateFetcher fetch = fetcher();

    // True only when the installer was started.
    const bool started = runProgramUpdate(services, fetch);

    EXPECT_EQ(started, c.installs);
    // No newer build: only build.txt is requested, with no prompt, no backup and no temp folder.
    if (!c.installs) {
        EXPECT_EQ(servers.requestLog(), QStringList{QStringLiteral("updates/build.txt")});
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_FALSE(QFileInfo::exists(backup()));
        EXPECT_FALSE(QFileInfo::exists(home.folders.tempFolder));
        return;
    }
    EXPECT_EQ(servers.requestLog(),
              QStringList({QStringLiteral("updates/build.txt"), QStringLiteral("files/QtxBldUpdate.zip")}));
    // The backup holds the running bytes, while both the download and the started copy hold the
    // installer, and the copy is executable by its owner.
    EXPECT_EQ(contents(backup()), runningBytes);
    EXPECT_EQ(contents(download()), installer);
    EXPECT_EQ(contents(startedCopy()), installer);
    EXPECT_TRUE(QFileInfo(startedCopy()).permissions().testFlag(QFileDevice::ExeOwner));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, kReady);
    EXPECT_EQ(prompts.asked[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(prompts.asked[0].icon, platform::Icon::None);
    // The installer runs detached, so its marker is polled for up to 5 s.
    EXPECT_TRUE(appearsWithin(marker, 5'000)) << "the installer did not run";
}

// "7.10.0" counts as newer, so versions are compared by number, not as text, where "7.10" sorts
// before "7.8". Trailing CRLF is ignored, and an empty body installs nothing.
INSTANTIATE_TEST_SUITE_P(Builds, ProgramUpdateByBuildTest,
                         ::testing::Values(ServedBuild{"Same", QByteArray("7.8.4"), false},
                                           ServedBuild{"SameWithLineEnd", QByteArray("7.8.4\r\n"), false},
                                           ServedBuild{"Older", QByteArray("7.8.3\r\n"), false},
                                           ServedBuild{"NextPatch", QByteArray("7.8.5\r\n"), true},
                                           ServedBuild{"NextMinor", QByteArray("7.9"), true},
                                           ServedBuild{"TwoDigitMinor", QByteArray("7.10.0"), true},
                                           ServedBuild{"Empty", QByteArray(), false},
                                           ServedBuild{"ErrorPage", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<ServedBuild>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ProgramUpdateTest, AnInstallerThatCannotBeWrittenOrStartedIsReportedNeverTakenForStarted) {
    ASSERT_TRUE(publish(QStringLiteral("updates/build.txt"), "7.8.5"));
    ASSERT_TRUE(publish(QStringLiteral("files/QtxBldUpdate.zip"), installer));

    // The scratch folder's name taken by a file: nothing can be saved there.
    ASSERT_TRUE(platform::saveWholeFile(home.folders.programFolder + QStringLiteral("Temp"), "in the way"));
    UpdateFetcher blockedFetch = fetcher();
    EXPECT_FALSE(runProgramUpdate(services, blockedFetch));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, kBlocked);
    EXPECT_EQ(prompts.asked[0].buttons, platform::Buttons::Ok);

    // Saved, but it will not start: an ELF header over nothing this system can run.
    ASSERT_TRUE(QFile::remove(home.folders.programFolder + QStringLiteral("Temp")));
    // An ELF header over 16 KB of 0xFF passes the checks and is saved, so the ready prompt comes
    // first and the blocked prompt follows once starting fails.
    ASSERT_TRUE(publish(QStringLiteral("files/QtxBldUpdate.zip"), "\x7F"
                                                                  "ELF" +
                                                                      QByteArray(16 * 1024, '\xFF')));
    prompts.asked.clear();
    UpdateFetcher unstartableFetch = fetcher();
    EXPECT_FALSE(runProgramUpdate(services, unstartableFetch));
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, kReady);
    EXPECT_EQ(prompts.asked[1].text, kBlocked);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// An error page, a stump or another system's program answered in place of the installer: refused
// before the running program is backed up, and nothing is written.
TEST_F(ProgramUpdateTest, WhatIsNoProgramForThisSystemIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(publish(QStringLiteral("updates/build.txt"), "7.8.5"));
    // Served in turn: an HTML page, only the first 4000 bytes of the installer, and a Windows
    // program header.
    const QByteArray page = "<!DOCTYPE html><html><body>" + QByteArray(20'000, 'x') + "</body></html>";
    QByteArray windowsProgram = "MZ" + QByteArray(20'000, '\0');
    for (const QByteArray& served : {page, installer.left(4000), windowsProgram}) {
        ASSERT_TRUE(publish(QStringLiteral("files/QtxBldUpdate.zip"), served));
        UpdateFetcher fetch = fetcher();
        // Each download is refused silently, with no backup and no temp folder; prompts stays
        // empty across all three.
        EXPECT_FALSE(runProgramUpdate(services, fetch));
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_FALSE(QFileInfo::exists(backup()));
        EXPECT_FALSE(QFileInfo::exists(home.folders.tempFolder));
    }
}

TEST_F(ProgramUpdateTest, NoBackupOrNoInstallerEndsTheUpdateWithoutAWord) {
    ASSERT_TRUE(publish(QStringLiteral("updates/build.txt"), "7.8.5"));
    // The installer itself is a 404 page: nothing is saved, and the backup is not taken first.
    ASSERT_TRUE(publishErrorPage(QStringLiteral("files/QtxBldUpdate.zip")));
    UpdateFetcher errorPageFetch = fetcher();
    EXPECT_FALSE(runProgramUpdate(services, errorPageFetch));
    EXPECT_FALSE(QFileInfo::exists(download()));
    EXPECT_FALSE(QFileInfo::exists(startedCopy()));
    EXPECT_FALSE(QFileInfo::exists(backup())) << "backed up for an installer that never came";

    // Without a copy of the build that runs there is no way back, so no new build is installed.
    ASSERT_TRUE(publish(QStringLiteral("files/QtxBldUpdate.zip"), installer));
    // With the running program gone no backup can be taken, so nothing is started and nothing is
    // said.
    ASSERT_TRUE(QFile::remove(services.runningProgram));
    UpdateFetcher unbackedFetch = fetcher();
    EXPECT_FALSE(runProgramUpdate(services, unbackedFetch));
    EXPECT_FALSE(QFileInfo::exists(backup()));
    EXPECT_FALSE(QFileInfo::exists(startedCopy()));
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
} // namespace corvalen::online
