// The maintainer's upload at the orderly end of a run, through the real FTP server.
#include "main_window_fixture.h"
#include "settings/catalogue.h"
#include "support/loopback_servers.h"
#include "support/station_files.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace corvalen::testing {
namespace {

namespace catalogue = ::corvalen::settings;

// Each test runs the real main window against the loopback servers this fixture holds, with the
// FTP account stored as a run before it left it.
class MaintainerUploadTest : public ::testing::Test, protected MainWindowFixture {
protected:
    void SetUp() override {
        // Every check reads uploads from these servers, so a failed start stops the test before
        // anything is written.
        ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString();
        // The first test runs as the first member, and that run uploads; the last test runs as the
        // second member, and that run does not. The second member is also the station that
        // editAStation changes.
        writeStationFile(home.folders.stationFile(),
                         {member("K7MHL", "MARGARET", "SUN", "CORVALLIS OR", ""),
                          member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026")});
        afterFirstRun(true);
        serverBaseUrl = servers.baseUrl();
        const platform::FtpAccount ftp = servers.ftpAccount();
        // The address and user go into the settings, while the password is kept apart in the
        // secret store. This lets a test put a different password in the settings file.
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kServerFtpUrl, ftp.server.toString()));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kServerFtpUser, ftp.user));
        // As an earlier run kept it: in the desktop's secret store.
        secretStore.write(catalogue::Passwords::secretName(catalogue::kServerFtpPassword), ftp.password,
                          nullptr, {});
    }

    void runAs(const char* name, const char* call) {
        // Name and call are written before open(), so the window takes them as this run's
        // operator. The exposed wait lets the later clicks reach a shown window.
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kUserName, QLatin1String(name)));
        ASSERT_TRUE(catalogue::write(*settings, catalogue::kUserCall, QLatin1String(call)));
        open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A station saved through the member panel: the database changed in this run.
    void editAStation() {
        // Finds the station by its call, selects the list's first line, opens it for editing,
        // replaces its city and saves. The save is what marks the database as changed.
        enter(QStringLiteral("W1AW"));
        clickItem("lst1", 0);
        child<QAction>("mnuEditEdit")->trigger();
        auto* city = child<QLineEdit>("txtCS");
        city->setFocus();
        // Selecting everything first makes the typed text replace the old city rather than add to
        // it.
        city->selectAll();
        QTest::keyClicks(city, QStringLiteral("hartford ct"));
        QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton);
    }

    // The window closes once its orderly end (the upload among it) has finished.
    void closeAndWait() {
        window->close();
        // close() only starts the orderly end. The wait lasts until that end has finished and the
        // window is hidden, so the upload is over before anything is checked.
        ASSERT_TRUE(waitUntil([&] { return !window->orderlyEndRunning() && !window->isVisible(); }));
    }

    QString uploaded(const char* name) const {
        // Files sent by FTP land under the updates folder of the web root, so the tests read them
        // straight from disk.
        return servers.webRoot() + QStringLiteral("/updates/") + QLatin1String(name);
    }

    QByteArray contents(const QString& path) const {
        QFile f(path);
        // A missing or unreadable file reads as an empty array, so a comparison against a missing
        // upload fails instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    LoopbackServers servers;
};

TEST_F(MaintainerUploadTest, TheMaintainersChangedDatabaseReachesTheServerAtTheEnd) {
    runAs("MARGARET", "K7MHL");
    editAStation();
    closeAndWait();
    // The uploaded station file must match the local one byte for byte, and the second file must
    // hold a single date line ending in CR LF.
    EXPECT_EQ(contents(uploaded("qtx.dat")), contents(home.folders.stationFile()));
    EXPECT_EQ(contents(uploaded("dBupdate.txt")), "12/12/2026\r\n");
    // A successful upload clears the pending flag and asks the operator nothing.
    EXPECT_FALSE(catalogue::read(*settings, catalogue::kDatabaseUploadPending));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MaintainerUploadTest, AFailedUploadIsToldAndKeptForTheNextExit) {
    // Where an older version kept it, or a hand edit put it: the settings file's comes first.
    storeText(catalogue::kServerFtpPassword, "wr0ngPW");
    runAs("MARGARET", "K7MHL");
    editAStation();
    closeAndWait();
    // The failure must reach the operator in exactly one prompt whose text does not repeat the
    // password. No station file may be left on the server, and the flag stays set so the next exit
    // tries again.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("DATABASE UPLOAD FAILED"));
    EXPECT_FALSE(prompts.asked[0].text.contains(QStringLiteral("wr0ngPW")))
        << prompts.asked[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(uploaded("qtx.dat")));
    EXPECT_TRUE(catalogue::read(*settings, catalogue::kDatabaseUploadPending));
}

TEST_F(MaintainerUploadTest, AnotherOperatorNeverUploads) {
    runAs("HIRAM", "W1AW");
    editAStation();
    closeAndWait();
    // The database changed in this run too, yet nothing is sent and nothing is asked.
    EXPECT_FALSE(QFile::exists(uploaded("qtx.dat")));
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
} // namespace corvalen::testing
