#include "history/history_database.h"
#include "report/ui/report_window.h"
#include "session_window_fixture.h"
#include "settings/catalogue.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QTableView>
#include <stdexcept>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using platform::Answer;
using testing::SessionWindowTest;

// Following the reset reminder: the report is reset during the run, then the net ends. The session
// is added to the reset totals, not to those of last month.
TEST_F(SessionWindowTest, AReportResetDuringTheRunIsWhatTheEndOfTheNetAddsTo) {
    ASSERT_TRUE(settings::write(*settings, settings::kReportSessions, 4));
    ASSERT_TRUE(settings::write(*settings, settings::kReportCheckIns, 100));
    ASSERT_TRUE(settings::write(*settings, settings::kReportTraffic, 7));
    QList<stations::StationRecord> many;
    for (int i = 0; i < 12; ++i)
        many.append(testing::member(qPrintable(QStringLiteral("K%1AA%2").arg(i % 10).arg(QChar(u'A' + i)))));
    testing::writeStationFile(home.folders.stationFile(), many);
    restartShown();
    for (const auto& m : many)
        enter(m.call);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);

    menu("mnuReportsMonthly");
    auto* report = window->findChild<report::ReportWindow*>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    prompts.answers = {Answer::Yes};
    report->resetReport();
    report->close();

    prompts.answers = {Answer::No, Answer::Yes}; // no session file; to the report
    QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
    EXPECT_EQ(storedTotal(settings::kReportSessions), 1);
    EXPECT_EQ(storedTotal(settings::kReportCheckIns), 12);
    EXPECT_EQ(storedTotal(settings::kReportTraffic), 3);
}

// Twenty check-ins, traffic, a save, another save, "73": the history holds the net once, with its
// check-ins and their times, and nothing is written to it by a check-in.
TEST_F(SessionWindowTest, TheHistoryKeepsTheNetOnceThroughSavesAndTheEndWithItsTimes) {
    QList<stations::StationRecord> many;
    for (int i = 0; i < 20; ++i)
        many.append(testing::member(qPrintable(QStringLiteral("K%1AB%2").arg(i % 10).arg(QChar(u'A' + i)))));
    testing::writeStationFile(home.folders.stationFile(), many);
    restartShown();
    const QDateTime start(QDate(2024, 3, 5), QTime(19, 0));
    for (int i = 0; i < 20; ++i) {
        clock.set(start.addSecs(60 * i));
        enter(many.at(i).call);
    }
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    const QString path = history::historyDatabasePath(home.folders.dataFolder);
    EXPECT_FALSE(QFile::exists(path)) << "a check-in wrote to the history";

    const auto keptNet = [&]() -> std::optional<history::NetRecord> {
        auto db = history::HistoryDatabase::open(path);
        EXPECT_TRUE(db.ok()) << db.error().toStdString();
        if (!db || (*db)->netCount().value_or(-1) != 1)
            return std::nullopt;
        return (*db)->nets(QDate(2024, 3, 5), QDate(2024, 3, 5)).value().front();
    };
    prompts.files = {todaysFile()};
    menu("mnuFileSave");
    std::optional<history::NetRecord> net = keptNet();
    ASSERT_TRUE(net);
    ASSERT_EQ(net->checkIns.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(net->checkIns.at(i).call, many.at(i).call);
        EXPECT_EQ(net->checkIns.at(i).loggedAt, start.addSecs(60 * i).toUTC()) << i;
    }
    EXPECT_EQ(net->firstCheckIn, start.toUTC());
    EXPECT_EQ(net->traffic, 2);

    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    menu("mnuFileSave");
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton); // kept by the end alone
    prompts.answers = {Answer::No, Answer::No}; // the change since the save not saved; not to the report
    QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    net = keptNet();
    ASSERT_TRUE(net) << "one net however often it is saved";
    EXPECT_EQ(net->checkIns.size(), 20u);
    EXPECT_EQ(net->traffic, 4);
}

// The folder is asked for, starting at the Sessions folder: a copy from an older computer is as
// good as the Sessions folder itself. A cancelled dialog imports nothing.
TEST_F(SessionWindowTest, ImportSessionsBringsInThePastNetsOfTheChosenFolderAndCountsTheDamagedOnes) {
    const QString chosen = home.folders.sessionsFolder + QStringLiteral("from the old laptop/");
    QDir().mkpath(chosen);
    const auto write = [&chosen](const char* name, const QByteArray& bytes) {
        QFile f(chosen + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("240301.txt", "1\r\n0\r\n3/1/2024\r\n K1ABC BOB   ROCKPORT, ME\r\n");
    write("240302.txt", "2\r\n1\r\n3/2/2024\r\n N2XYZ ANN  WED ALBANY NY\r\n W4NC NED   RALEIGH NC\r\n");
    write("240303.txt", "3\r\n"); // cut short

    for (const char* added : {"2 NETS ADDED, 0 ALREADY THERE", "0 NETS ADDED, 2 ALREADY THERE"}) {
        prompts.files.push_back(chosen);
        menu("mnuFileImportSessions");
        ASSERT_TRUE(testing::waitUntil([&] { return status().contains(QLatin1String(added)); }))
            << status().toStdString();
        EXPECT_TRUE(status().contains(QStringLiteral("1 DAMAGED"))) << status().toStdString();
    }
    ASSERT_FALSE(prompts.fileDialogs.empty());
    EXPECT_EQ(prompts.fileDialogs.back().folder, home.folders.sessionsFolder);

    const QString before = status();
    menu("mnuFileImportSessions"); // the script is used up: the dialog is cancelled
    ASSERT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(status(), before);
    auto db = history::HistoryDatabase::open(history::historyDatabasePath(home.folders.dataFolder));
    ASSERT_TRUE(db.ok());
    EXPECT_EQ((*db)->checkInCount().value_or(-1), 3);
}

// Reports > History opens one window beside the main window, on the nets kept so far.
TEST_F(SessionWindowTest, ReportsHistoryOpensOneWindowBesideTheMainWindowOnTheKeptNets) {
    QDir().mkpath(home.folders.sessionsFolder);
    for (const auto& [name, bytes] :
         {std::pair{"240301.txt", "1\r\n0\r\n3/1/2024\r\n K1ABC BOB   ROCKPORT, ME\r\n"},
          std::pair{"240302.txt", "2\r\n1\r\n3/2/2024\r\n N2XYZ ANN  WED ALBANY NY\r\n"
                                  " K1ABC BOB   ROCKPORT, ME\r\n"}}) {
        QFile f(home.folders.sessionsFolder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
    prompts.files.push_back(home.folders.sessionsFolder);
    menu("mnuFileImportSessions");
    ASSERT_TRUE(testing::waitUntil([&] { return status().contains(QLatin1String("2 NETS ADDED")); }));

    menu("mnuReportsHistory");
    // The window is the history module's own class: it is found by its name and read as it shows.
    const auto historyWindows = [this] {
        return window->findChildren<QWidget*>(QStringLiteral("frmHistory"));
    };
    ASSERT_EQ(historyWindows().size(), 1);
    QWidget* shown = historyWindows().front();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    auto* table = shown->findChild<QTableView*>(QStringLiteral("grdStations"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(testing::waitUntil([table] { return table->model()->rowCount() == 2; }));
    const auto topRow = [table](int column) { return table->model()->index(0, column).data().toString(); };
    EXPECT_EQ(topRow(0), QStringLiteral("K1ABC"));
    EXPECT_EQ(topRow(2), QStringLiteral("2")) << "nets";
    EXPECT_EQ(topRow(5), QStringLiteral("100.0")) << "per cent of the nets";

    menu("mnuReportsHistory");
    EXPECT_EQ(historyWindows().size(), 1) << "the open one is raised";
}

// Without the history module the net runs as ever: its session is saved, and the history's uses
// say it cannot be opened and write nothing.
TEST_F(SessionWindowTest, WithoutTheHistoryModuleTheNetIsSavedAndTheHistorySaysItCannotBeOpened) {
    testing::writeStationFile(home.folders.stationFile(),
                              {testing::member("K1ABC", "BOB", "", "ROCKPORT ME")});
    restartShown();
    window->setHistoryModuleFiles({home.dir.path() + QStringLiteral("/nowhere/libcorvalen_history.so")});
    enter(QStringLiteral("K1ABC"));
    prompts.files = {todaysFile()};
    menu("mnuFileSave");
    EXPECT_TRUE(QFile::exists(todaysFile()));
    EXPECT_FALSE(QFile::exists(history::historyDatabasePath(home.folders.dataFolder)));

    const std::size_t dialogs = prompts.fileDialogs.size();
    for (const char* use : {"mnuReportsHistory", "mnuFileImportSessions"}) {
        menu(use);
        EXPECT_TRUE(status().contains(QStringLiteral("THE HISTORY CANNOT BE OPENED (SEE THE LOG)")))
            << use << ": " << status().toStdString();
    }
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("frmHistory")), nullptr);
    EXPECT_EQ(prompts.fileDialogs.size(), dialogs) << "no folder asked for an import that cannot be kept";
}

TEST_F(SessionWindowTest, TheEndOfTheNetTidiesUpWithoutFollowingALinkOutOfTheScratchFolder) {
    const QString outside = home.dir.path() + QStringLiteral("/keep");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(home.folders.tempFolder));
    QFile kept(outside + QStringLiteral("/pictures.zip"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    QFile scratch(home.folders.tempFolder + QStringLiteral("download.tmp"));
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    scratch.close();
    ASSERT_TRUE(QFile::link(outside, home.folders.tempFolder + QStringLiteral("link")));
    ASSERT_TRUE(keyboard.caps); // the load switched it on for calls

    prompts.answers = {Answer::No, Answer::No};
    menu("mnuFileExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QDir(home.folders.tempFolder).exists());
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/pictures.zip")));
    EXPECT_FALSE(keyboard.caps);
    EXPECT_EQ(settings::storedText(*settings, settings::kFirstTime), QStringLiteral("FALSE"));
}

// The program dies mid-net (no close, no "73") and is started again.
TEST_F(SessionWindowTest, ANetCutShortIsOfferedBackAtTheNextStart) {
    checkIn({"K1ABC", "N2XYZ", "W4NC"});
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    window.reset(); // gone without closing
    ASSERT_TRUE(QFile::exists(home.folders.sessionJournal()));

    prompts.answers = {Answer::Yes};
    open().show();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral("THE LAST SESSION DID NOT END NORMALLY. RESTORE ITS 3 CHECK-INS?"));
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(lines("lst1").size(), 3);
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>("lblTraffic")->text(), QStringLiteral("1"));
    enter(QStringLiteral("n2xyz"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE"));
    enter(QStringLiteral("W1AW"));
    window.reset();

    prompts.answers = {Answer::No};
    open().show();
    EXPECT_TRUE(lines("lst1").isEmpty());
    EXPECT_FALSE(QFile::exists(home.folders.sessionJournal()));
}

TEST_F(SessionWindowTest, ADamagedJournalBringsBackWhatCameBeforeTheDamageAndSaysSo) {
    checkIn({"K1ABC", "N2XYZ"});
    window.reset();
    QFile journal(home.folders.sessionJournal());
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    journal.resize(journal.size() - 3); // the last record is cut short
    journal.close();
    prompts.answers = {Answer::Yes};
    open().show();
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K1ABC BOB   ROCKPORT, ME")));
    EXPECT_TRUE(status().startsWith(QStringLiteral("\r\nSESSION RESTORED UP TO DAMAGE: ")))
        << status().toStdString();
}

TEST_F(SessionWindowTest, AnOrderlyEndOrASaveLeavesNoJournal) {
    checkIn({"K1ABC"});
    ASSERT_TRUE(QFile::exists(home.folders.sessionJournal()));
    prompts.files = {todaysFile()};
    menu("mnuFileSaveAs");
    EXPECT_FALSE(QFile::exists(home.folders.sessionJournal()));
    checkIn({"N2XYZ"});
    ASSERT_TRUE(QFile::exists(home.folders.sessionJournal()));
    prompts.answers = {Answer::No, Answer::No};
    menu("mnuFileExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(home.folders.sessionJournal()));
}

// The keyboard's lock keys cannot be set: the first step of the window's load fails.
class FailingKeyboardLocks final : public platform::KeyboardLocks {
public:
    bool isOn(platform::LockKey) const override { return false; }
    void toggle(platform::LockKey) override { throw std::runtime_error("NO KEYBOARD"); }
};

class FailedLoadTest : public ::testing::Test, protected testing::MainWindowFixture {};

// Cancel in the error routine goes on with the rest of the load, so the window is whole and its
// close runs the orderly end (here: the first run marked over).
TEST_F(FailedLoadTest, CancelAfterAFailedStepLoadsTheRestAndTheCloseEndsInOrder) {
    testing::writeStationFile(home.folders.stationFile(),
                              {testing::member("K1ABC", "BOB", "", "ROCKPORT ME")});
    FailingKeyboardLocks failing;
    window = std::make_unique<app::MainWindow>(app::MainWindowServices{
        home.folders, *settings, *passwords, clock, sound, prompts, failing, QSize(1280, 1024), QString(),
        transfers, serverBaseUrl, printers, shell, appearanceDialogs, printSetupDialogs, QRect()});
    prompts.answers = {Answer::Ok, Answer::Cancel}; // the failure shown; Cancel: the net goes on
    ASSERT_TRUE(window->loadAnsweringFailures());
    ASSERT_GE(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("NO KEYBOARD"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Corvalen Net Version")));
    enter(QStringLiteral("K1ABC"));
    EXPECT_EQ(lines("lst1").size(), 1);

    prompts.answers = {Answer::No, Answer::No};
    window->close();
    EXPECT_TRUE(testing::waitUntil([&] { return !window->orderlyEndRunning(); }));
    EXPECT_FALSE(app::isFirstRun(*settings));
}

} // namespace
} // namespace corvalen
