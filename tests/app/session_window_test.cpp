#include "main_window_fixture.h"
#include "report/ui/report_window.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QPushButton>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using platform::Answer;

// A net on the fifth of March 2024, with the File menu's session commands.
class SessionWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    SessionWindowTest() : MainWindowFixture(QDate(2024, 3, 5)) {}

    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "", "NEWINGTON CT"),
                                   testing::member("K1ABC", "BOB", "", "ROCKPORT, ME"),
                                   testing::member("N2XYZ", "ANN", "WED", "ALBANY NY"),
                                   testing::member("W4NC", "NED", "", "RALEIGH NC"),
                                   testing::member("K5ABD", "ABE", "", "TYLER TX")});
        afterFirstRun(true); // today's net control is not checked in by itself
        open().show();
    }
    void restartShown() { restart().show(); }

    void menu(const char* name) { child<QAction>(name)->trigger(); }
    void checkIn(std::initializer_list<const char*> calls) {
        for (const char* c : calls)
            enter(QLatin1String(c));
    }
    QString todaysFile() const { return home.folders.sessionsFolder + QStringLiteral("240305.txt"); }
    QString status() const { return child<QLabel>("lblStatus")->text(); }
    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int storedTotal(const settings::IntegerSetting& s) const { return settings::read(*settings, s); }
};

TEST_F(SessionWindowTest, SaveAsWritesTheSixLineFileAndOpenBringsTheNetBack) {
    checkIn({"K1ABC", "N2XYZ", "W4NC"});
    QLabel* traffic = child<QLabel>("lblTraffic");
    QTest::mouseClick(traffic, Qt::LeftButton);
    QTest::mouseClick(traffic, Qt::LeftButton);
    prompts.files = {todaysFile()};
    menu("mnuFileSaveAs");
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("240305.txt"));
    EXPECT_EQ(prompts.fileDialogs[0].folder, home.folders.sessionsFolder);
    EXPECT_EQ(fileBytes(todaysFile()), QByteArray("3\r\n2\r\n3/5/2024\r\n"
                                                  " K1ABC BOB   ROCKPORT, ME\r\n"
                                                  " N2XYZ ANN  WED ALBANY NY\r\n"
                                                  " W4NC NED   RALEIGH NC\r\n"));

    restartShown(); // a new run: an empty net
    ASSERT_TRUE(lines("lst1").isEmpty());
    prompts.files = {todaysFile()};
    menu("mnuFileOpen");
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K1ABC BOB   ROCKPORT, ME"),
                                           QStringLiteral(" N2XYZ ANN  WED ALBANY NY"),
                                           QStringLiteral(" W4NC NED   RALEIGH NC")));
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>("lblTraffic")->text(), QStringLiteral("2"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("- 3/5/2024")));
    EXPECT_EQ(child<QLabel>("Label4")->text(), QStringLiteral("ALT NET CONTROL"));
    EXPECT_EQ(window->net().slotAtLine(3), 4);
    enter(QStringLiteral("N2XYZ"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE"));
    enter(QStringLiteral("K5ABD"));
    EXPECT_EQ(lines("lst1").size(), 4);
}

TEST_F(SessionWindowTest, ACancelledDialogOrABadFileLeavesTheRunningNetAsItWas) {
    checkIn({"K1ABC", "N2XYZ"});
    const QString cut = home.dir.path() + QStringLiteral("/cut.txt");
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3\r\n0\r\n3/5/2024\r\n W1AW HIRAM\r\n");
    f.close();
    for (const QString& chosen : {QString(), cut}) {
        prompts.answers = {Answer::No}; // do not save the running net first
        prompts.files = {chosen};
        menu("mnuFileOpen");
        EXPECT_EQ(lines("lst1").size(), 2) << chosen.toStdString();
        EXPECT_EQ(window->net().lineCount(), 2);
    }
    EXPECT_TRUE(status().startsWith(QStringLiteral("\r\nSESSION NOT OPENED: ")));
    enter(QStringLiteral("K1ABC"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE")); // the bookkeeping stayed too
}

TEST_F(SessionWindowTest, CheckInsAfterAMidNetSaveAreOfferedForSavingAtTheEnd) {
    checkIn({"K1ABC", "N2XYZ", "W4NC"});
    prompts.files = {todaysFile()};
    menu("mnuFileSaveAs");
    checkIn({"W1AW", "K5ABD"});
    prompts.answers = {Answer::Yes, Answer::No}; // save the session; not to the report
    prompts.files = {todaysFile()};
    QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
    ASSERT_GE(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("SAVE TO SESSIONS FOLDER"));
    EXPECT_EQ(prompts.asked[1].title, QStringLiteral("SAVE TO REPORT"));
    EXPECT_TRUE(fileBytes(todaysFile()).startsWith("5\r\n0\r\n"));
    EXPECT_EQ(fileBytes(todaysFile()).count("\r\n"), 8);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SessionWindowTest, EndOfNetAsksOnlyTheReportQuestionWhenTodaysFileHoldsTheNet) {
    ASSERT_TRUE(settings::write(*settings, settings::kReportSessions, 4));
    ASSERT_TRUE(settings::write(*settings, settings::kReportCheckIns, 100));
    ASSERT_TRUE(settings::write(*settings, settings::kReportTraffic, 7));
    QStringList calls;
    for (int i = 0; i < 12; ++i)
        calls.append(QStringLiteral("K%1AA%2").arg(i % 10).arg(QChar(u'A' + i)));
    QList<stations::StationRecord> many;
    for (const QString& c : calls)
        many.append(testing::member(qPrintable(c)));
    testing::writeStationFile(home.folders.stationFile(), many);
    restartShown();
    for (const QString& c : calls)
        enter(c);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    prompts.files = {todaysFile()};
    menu("mnuFileSave"); // no file yet: Save asks for one
    ASSERT_TRUE(QFile::exists(todaysFile()));

    prompts.asked.clear();
    prompts.answers = {Answer::Cancel};
    menu("mnuFileExit");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(storedTotal(settings::kReportSessions), 4);

    prompts.asked.clear();
    prompts.answers = {Answer::Yes};
    menu("mnuFileExit");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral("Do you want to save this Session's data to the monthly report?"));
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::Cancel);
    EXPECT_EQ(storedTotal(settings::kReportSessions), 5);
    EXPECT_EQ(storedTotal(settings::kReportCheckIns), 112);
    EXPECT_EQ(storedTotal(settings::kReportTraffic), 10);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SessionWindowTest, CancelAtTheSaveQuestionOrInItsDialogKeepsTheNetGoing) {
    checkIn({"K1ABC"});
    for (const std::deque<Answer>& answers :
         {std::deque<Answer>{Answer::Cancel}, std::deque<Answer>{Answer::Yes}}) {
        prompts.answers = answers;
        prompts.files = {QString()}; // the dialog, when it comes, is cancelled
        QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(QFile::exists(todaysFile()));
        EXPECT_EQ(storedTotal(settings::kReportSessions), 0);
        EXPECT_EQ(prompts.asked.back().title, QStringLiteral("SAVE TO SESSIONS FOLDER"));
    }
}

TEST_F(SessionWindowTest, SaveWithNothingNewWritesNothingAndSaveAfterACancelledSaveAsToo) {
    prompts.files = {QString()};
    menu("mnuFileSave"); // the Save As it needs is cancelled
    EXPECT_FALSE(QDir(home.folders.sessionsFolder).entryList(QDir::Files).size() > 0);

    checkIn({"K1ABC"});
    prompts.files = {todaysFile()};
    menu("mnuFileSave");
    QFile::remove(todaysFile());
    menu("mnuFileSave"); // nothing changed since: nothing is written
    EXPECT_FALSE(QFile::exists(todaysFile()));
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton); // a traffic click is a change
    menu("mnuFileSave");
    EXPECT_TRUE(fileBytes(todaysFile()).startsWith("1\r\n1\r\n"));
}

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

// Tuesday's net control (LINDA N7LKT in the built-in roster) is reminded of last month's report;
// anyone else is not, and their start changes nothing.
TEST_F(SessionWindowTest, OnlyTodaysNetControlIsRemindedOfAReportNotReset) {
    ASSERT_TRUE(settings::write(*settings, settings::kReportResetThisMonth, false));
    ASSERT_TRUE(settings::write(*settings, settings::kReportCheckIns, 10));
    ASSERT_TRUE(settings::write(*settings, settings::kUserName, QStringLiteral("SALLY")));
    ASSERT_TRUE(settings::write(*settings, settings::kUserCall, QStringLiteral("AC7SA")));
    prompts.asked.clear();
    restartShown();
    EXPECT_TRUE(prompts.asked.empty());

    ASSERT_TRUE(settings::write(*settings, settings::kUserName, QStringLiteral("LINDA")));
    ASSERT_TRUE(settings::write(*settings, settings::kUserCall, QStringLiteral("N7LKT")));
    restartShown();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("RESET NET REPORT"));
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral("Your Net Report for last month has not been reset.\r\n"
                             "Please reset your report before you save todays report!"));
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
              QStringLiteral("THE LAST SESSION DID NOT END NORMALLY. RESTORE ITS CHECK-INS?"));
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

TEST_F(SessionWindowTest, PrintSessionPutsTheNumberedListUnderItsHeading) {
    checkIn({"K1ABC", "N2XYZ"});
    printers.installed = 0;
    menu("mnuFilePrintSession");
    EXPECT_TRUE(printers.documents.empty());
    printers.installed = 1;
    menu("mnuFilePrintSession");
    ASSERT_EQ(printers.documents.size(), 1u);
    const auto& lines = printers.documents[0]->lines;
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3],
              (platform::PrintedLine{{30, QStringLiteral("CORVALEN SECTION NET SESSION    3/5/2024  "
                                                         "Checkins: 2 Traffic: 0")}}));
    EXPECT_EQ(lines[5], (platform::PrintedLine{{30, QStringLiteral("1  K1ABC BOB   ROCKPORT, ME")}}));
    EXPECT_EQ(lines[6], (platform::PrintedLine{{30, QStringLiteral("2  N2XYZ ANN  WED ALBANY NY")}}));
}

} // namespace
} // namespace corvalen
