// The picture stage end to end: a bundle made by the real packer, served by the loopback web
// server, unpacked by the real self-extractor into the profile's own system folder.
#include "platform/durable_file.h"
#include "run_stages.h"
#include "settings/catalogue.h"
#include "stage_fixture.h"

#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace corvalen::online {
namespace {

// The exact success text, trailing space included; a successful run must show only this message.
const QString kSuccess =
    QStringLiteral("YOUR SYSTEM FOLDER HAS BEEN UPDATED WITH NEW PICTURES. CLICK OK TO CONTINUE ");
// The server paths of the date file and the bundle, as they appear in the loopback request log.
const QString kDateFile = QStringLiteral("updates/PictureUpdate.txt");
const QString kBundle = QStringLiteral("files/Snapcrate.exe");

class PictureUpdateTest : public ::testing::Test {
protected:
    // SNAPCRATE_PATH is the built self-extractor. The picture option is switched on here (a later
    // test turns it off), and the server's date file says today, so the bundle counts as dated
    // today.
    void SetUp() override {
        ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString();
        profile.services.snapcrateProgram = QStringLiteral(SNAPCRATE_PATH);
        ASSERT_TRUE(settings::write(profile.settings, settings::kEnablePictureUpdate, true));
        ASSERT_TRUE(servers.publish(kDateFile, dateFileOf(QDate::currentDate())));
    }

    // The net's bundle: unattended, into "C:\Corvalen Net\System", two pictures and its date file;
    // `extra` files (name, bytes) and `options` of the packer make the hostile ones.
    QByteArray makeBundle(const QString& destination = QStringLiteral("C:\\Corvalen Net\\System"),
                          const std::vector<std::pair<QString, QByteArray>>& extra = {},
                          const QStringList& options = {}) {
        // Builds the source folder for the packer. Every file is aged 30 days, and PixDate.txt
        // holds the text the bundle carries as its picture date.
        const QString pictures = work.path() + QStringLiteral("/pictures");
        QDir().mkpath(pictures);
        writeDated(pictures + QStringLiteral("/W1AW.jpg"), QByteArray(3000, 'w'), 30);
        writeDated(pictures + QStringLiteral("/K2XY.jpg"), QByteArray(3000, 'k'), 30);
        writeDated(pictures + QStringLiteral("/PixDate.txt"), "09/02/2024", 30);
        QStringList files{pictures + QStringLiteral("/W1AW.jpg"), pictures + QStringLiteral("/K2XY.jpg"),
                          pictures + QStringLiteral("/PixDate.txt")};
        // Extra files are written and listed after the three normal ones, so they travel in the
        // same bundle.
        for (const auto& [name, bytes] : extra) {
            writeDated(pictures + QLatin1Char('/') + name, bytes, 30);
            files.append(pictures + QLatin1Char('/') + name);
        }
        // The packer's command line: the real extractor as stub, stored (uncompressed) entries,
        // unattended, the chosen destination, then the hostile options, the base folder and the
        // file list.
        const QString out = work.path() + QStringLiteral("/Snapcrate.exe");
        QProcess packer;
        packer.start(QStringLiteral(SNAPCRATE_PACK_PATH),
                     QStringList{QStringLiteral("--stub"), QStringLiteral(SNAPCRATE_PATH),
                                 QStringLiteral("--out"), out, QStringLiteral("--store"),
                                 QStringLiteral("--unattended"), QStringLiteral("--destination"),
                                 destination} +
                         options + QStringList{QStringLiteral("--base"), pictures} + files);
        // A packer that runs past 30 seconds or exits non-zero fails the test with its standard
        // error, but the bytes read from out are still returned.
        EXPECT_TRUE(packer.waitForFinished(30000));
        EXPECT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
        return readFile(out);
    }

    // Each run uses a new fetcher on the loopback base URL. The outcome is judged only by files,
    // messages, prompts, captions and the request log.
    void run() {
        UpdateFetcher fetcher(profile.transfers, servers.baseUrl());
        runPictureUpdate(profile.services, fetcher, profile.progress);
    }

    // The picture date marker in the system folder. Tests age it with writeDated to decide whether
    // the bundle dated today is fetched.
    QString marker() const { return profile.home.folders.systemFolder + QStringLiteral("PixDate.txt"); }
    QString picture(const char* call) const {
        return profile.home.folders.pictureOf(QString::fromLatin1(call));
    }

    testing::LoopbackServers servers;
    QTemporaryDir work;
    Profile profile;
};

TEST_F(PictureUpdateTest, ANewBundleIsUnpackedByTheInstalledExtractorAndTheMarkerRenewed) {
    ASSERT_TRUE(servers.publish(kBundle, makeBundle()));
    // Taken two seconds early so that a marker written within the same second still compares as
    // new enough.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-2);
    run();

    EXPECT_EQ(readFile(picture("W1AW")), QByteArray(3000, 'w'));
    EXPECT_EQ(readFile(picture("K2XY")), QByteArray(3000, 'k'));
    EXPECT_GE(QFileInfo(marker()).lastModified(), started);
    EXPECT_EQ(profile.messages(), std::vector<QString>({kSuccess}));
    // The temp folder used for the download is gone after a successful unpack.
    EXPECT_FALSE(QFileInfo::exists(profile.home.folders.tempFolder));
    // The date file and then the bundle, each requested exactly once.
    EXPECT_EQ(servers.requestLog(), QStringList({kDateFile, kBundle}));
}

// The marker's age in days before today (nothing: no marker), and whether the bundle dated today
// is fetched.
struct DateCase {
    const char* name;
    std::optional<int> markerAge;
    bool fetched;
};

class PictureDates : public PictureUpdateTest, public ::testing::WithParamInterface<DateCase> {};

// The marker is aged by markerAge days before today; the fetch decision then shows in the request
// log and in whether a picture was unpacked.
TEST_P(PictureDates, OnlyABundleADayNewerThanTheMarkerIsFetched) {
    ASSERT_TRUE(servers.publish(kBundle, makeBundle()));
    if (GetParam().markerAge)
        writeDated(marker(), "old", *GetParam().markerAge);
    run();
    const QStringList expected =
        GetParam().fetched ? QStringList({kDateFile, kBundle}) : QStringList({kDateFile});
    EXPECT_EQ(servers.requestLog(), expected);
    EXPECT_EQ(QFileInfo::exists(picture("W1AW")), GetParam().fetched);
}

// A missing marker or one from yesterday leads to a fetch. A marker from today, or from tomorrow
// (-1), leaves only the date file requested.
INSTANTIATE_TEST_SUITE_P(, PictureDates,
                         ::testing::Values(DateCase{"NoMarkerYet", std::nullopt, true},
                                           DateCase{"MarkerOfYesterday", 1, true},
                                           DateCase{"MarkerOfToday", 0, false},
                                           DateCase{"MarkerNewerThanTheServer", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bundles that aim elsewhere, carry more than pictures or name a command: only the pictures and
// the picture date reach the system folder; the version folder (the station database's) and the
// rest of the program folder stay as they were.
TEST_F(PictureUpdateTest, AHostileBundleWritesOnlyPicturesIntoTheSystemFolder) {
    const platform::Folders& folders = profile.home.folders;
    const QByteArray database = stationFileOf(3, 'D');
    // The station database is saved before each run and must come out byte for byte the same.
    ASSERT_TRUE(platform::saveWholeFile(folders.stationFile(), database));
    // qtx.dat shares the station database's name, Update.exe starts with a Windows program header,
    // and run.sh would create a file named ran if it were ever run.
    const std::vector<std::pair<QString, QByteArray>> extra{
        {QStringLiteral("qtx.dat"), "56 bytes of text"},
        {QStringLiteral("Update.exe"), "MZ not a picture"},
        {QStringLiteral("run.sh"), "#!/bin/sh\ntouch ran\n"}};
    // Once with no extra option, and once asking the extractor to run run.sh after unpacking.
    const QStringList hostile[] = {{}, {QStringLiteral("--command"), QStringLiteral("run.sh")}};
    // Both destinations (the version folder and the drive root) are tried with both option sets,
    // four runs in all.
    for (const QString& destination :
         {QStringLiteral("C:\\Corvalen Net\\Version 5"), QStringLiteral("C:\\")}) {
        for (const QStringList& options : hostile) {
            SCOPED_TRACE(destination.toStdString() + " " + options.join(QLatin1Char(' ')).toStdString());
            // The system folder is emptied each round, so the listing shows only what this run
            // wrote.
            ASSERT_TRUE(QDir(folders.systemFolder).removeRecursively() &&
                        QDir().mkpath(folders.systemFolder));
            ASSERT_TRUE(servers.publish(kBundle, makeBundle(destination, extra, options)));
            profile.prompts.asked.clear();
            run();
            // Only the two pictures and PixDate.txt may arrive, whatever the bundle aimed at or
            // carried.
            QStringList written = QDir(folders.systemFolder).entryList(QDir::Files);
            written.sort();
            EXPECT_EQ(written, QStringList({QStringLiteral("K2XY.jpg"), QStringLiteral("PixDate.txt"),
                                            QStringLiteral("W1AW.jpg")}));
            EXPECT_EQ(readFile(folders.stationFile()), database);
            // The version folder still holds qtx.dat alone.
            EXPECT_EQ(QDir(folders.versionFolder).entryList(QDir::Files),
                      QStringList{QStringLiteral("qtx.dat")});
            EXPECT_FALSE(QFileInfo::exists(folders.programFolder + QStringLiteral("ran")));
        }
    }
}

TEST_F(PictureUpdateTest, TheSelfExtractorIsToldToStayInTheSystemFolderAndRunNothing) {
    // The full command line for the extractor, order included: the forced destination, an allow
    // list of five picture kinds plus PixDate.txt, no command, then the bundle path last.
    EXPECT_EQ(
        confinedBundleArguments(QStringLiteral("/home/ann/Corvalen Net/System/"), QStringLiteral("/t/S.exe")),
        QStringList({QStringLiteral("--force-destination=/home/ann/Corvalen Net/System/"),
                     QStringLiteral("--allow=*.jpg"), QStringLiteral("--allow=*.jpeg"),
                     QStringLiteral("--allow=*.png"), QStringLiteral("--allow=*.bmp"),
                     QStringLiteral("--allow=*.gif"), QStringLiteral("--allow=PixDate.txt"),
                     QStringLiteral("--no-command"), QStringLiteral("/t/S.exe")}));
}

// A self-extractor that never ends is stopped at its deadline: the start goes on, the marker stays.
TEST_F(PictureUpdateTest, ASelfExtractorThatHangsIsStoppedAtItsDeadline) {
    const QString hanging = work.path() + QStringLiteral("/hanging-extractor");
    // A shell script that execs sleep, so the process the update starts is the sleep itself,
    // lasting 600 seconds.
    ASSERT_TRUE(
        platform::saveWholeFile(hanging, "#!/bin/sh\nexec sleep 600\n",
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    profile.services.snapcrateProgram = hanging;
    // A 1.5 s budget for the bundle run keeps the test short.
    profile.services.budgets.bundleRun = std::chrono::milliseconds(1500);
    // Plain bytes, not an archive.
    ASSERT_TRUE(servers.publish(kBundle, QByteArray(5000, 'b')));
    QElapsedTimer clock;
    clock.start();
    run();
    // At least 1400 ms shows the run waited for the deadline rather than ending early; the 100 ms
    // gap below the budget allows for timer slack.
    EXPECT_GE(clock.elapsed(), 1'400);
    // A stopped extractor writes no marker, and exactly one prompt explains the deadline.
    EXPECT_FALSE(QFileInfo::exists(marker()));
    ASSERT_EQ(profile.prompts.asked.size(), 1u);
    EXPECT_TRUE(profile.prompts.asked[0].text.contains(QStringLiteral("did not end within")))
        << profile.prompts.asked[0].text.toStdString();
}

TEST_F(PictureUpdateTest, WithTheOptionOffOrMissingTheServerIsNotAsked) {
    // The option is stored first as "False" and then as an empty string, overriding SetUp's true;
    // neither run may request anything or prompt.
    for (const char* stored : {"False", ""}) {
        ASSERT_TRUE(profile.settings.save(QStringLiteral("Options"), QStringLiteral("Enable_PictureUpdate"),
                                          QString::fromLatin1(stored)));
        run();
    }
    EXPECT_TRUE(servers.requestLog().isEmpty());
    EXPECT_TRUE(profile.prompts.asked.empty());
}

TEST_F(PictureUpdateTest, ABundleThatFailsLeavesTheMarkerAloneAndSaysSo) {
    const QByteArray bundle = makeBundle();
    // A truncated download makes the extractor give up in the middle; a page served in the
    // bundle's place is no archive at all, and the extractor says so by its exit status alone.
    const std::pair<const char*, QByteArray> served[] = {
        {"truncated", bundle.left(bundle.size() - 2500)},
        {"a web page", QByteArray("<html><body>") + QByteArray(3000, 'x') + QByteArray("</body></html>")}};
    // A 3-day-old marker holding "old"; both its time and its text must survive every failed run.
    writeDated(marker(), "old", 3);
    const QDateTime markerTime = QFileInfo(marker()).lastModified();
    for (const auto& [what, body] : served) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(servers.publish(kBundle, body));
        // Cleared each round, so the single expected prompt belongs to this round.
        profile.prompts.asked.clear();
        run();

        EXPECT_EQ(QFileInfo(marker()).lastModified(), markerTime);
        EXPECT_EQ(readFile(marker()), "old");
        ASSERT_EQ(profile.prompts.asked.size(), 1u);
        // The failure prompt starts with this fixed text, and the temp folder is removed on
        // failure too.
        EXPECT_TRUE(profile.prompts.asked[0].text.startsWith(QStringLiteral("THE PICTURE UPDATE FAILED")))
            << profile.prompts.asked[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(profile.home.folders.tempFolder));
    }
}

// No bundle is published. The bundle is still requested, but nothing is unpacked, no marker is
// written, and no prompt or caption appears.
TEST_F(PictureUpdateTest, AMissingBundleStartsNothingAndShowsNoSuccess) {
    run(); // the server answers the bundle with its 2 KB error page
    EXPECT_EQ(servers.requestLog(), QStringList({kDateFile, kBundle}));
    EXPECT_TRUE(profile.prompts.asked.empty());
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_TRUE(profile.progress.captions.empty());
}

} // namespace
} // namespace corvalen::online
