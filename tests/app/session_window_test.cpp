#include "session_window_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using platform::Answer;
using testing::SessionWindowTest;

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
    // The database's date stays in the title beside the session's.
    EXPECT_TRUE(window->windowTitle().endsWith(
        QStringLiteral("Current dB Date: NO INTERNET CONNECTION DETECTED - Session: 3/5/2024")));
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
    const QString huge = home.dir.path() + QStringLiteral("/240305.txt"); // 3 GB, sparse: never read
    QFile h(huge);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly) && h.resize(3LL << 30));
    h.close();
    for (const QString& chosen : {QString(), cut, huge}) {
        prompts.answers = {Answer::No}; // do not save the running net first
        prompts.files = {chosen};
        menu("mnuFileOpen");
        EXPECT_EQ(lines("lst1").size(), 2) << chosen.toStdString();
        EXPECT_EQ(window->net().lineCount(), 2);
    }
    EXPECT_TRUE(status().startsWith(QStringLiteral("\r\nSESSION NOT OPENED: 240305.txt HOLDS 3.0 GB")))
        << status().toStdString();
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

} // namespace
} // namespace corvalen
