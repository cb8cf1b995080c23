// What a new list, a save over another file, a restore and an opened session do with the check-ins
// already taken: nothing is dropped or counted twice without the operator's word.
#include "app/program_values.h"
#include "report/report_totals.h"
#include "session/session_file.h"
#include "workspace_fixture.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace corvalen::app {
namespace {

using platform::Answer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class NewListTest : public NetWorkspaceTest {
protected:
    // Saturday's post is K1ABC's; the operator does not check today's net control in by itself.
    void SetUp() override {
        ASSERT_TRUE(catalogue::write(settings, catalogue::kRosterNames, QStringLiteral("Saturday"),
                                     QStringLiteral("BOB")));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kRosterCalls, QStringLiteral("Saturday"),
                                     QStringLiteral("K1ABC")));
        load();
        ASSERT_EQ(ws.heading().netControl.call, QStringLiteral("K1ABC"));
    }

    std::optional<session::CheckInOutcome> newNetControlAnn() {
        return ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false});
    }
};

TEST_F(NewListTest, ANewNetControlAsksBeforeAnUnsavedListGoesAndCancelKeepsIt) {
    checkIn({"N3QRS", "K1ABC"});
    prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(newNetControlAnn());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_THAT(prompts.asked[0].text.toStdString(), HasSubstr("THE LIST HOLDS 2 CHECK-INS NOT SAVED"));
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(ws.net().lineCount(), 2);
    EXPECT_EQ(ws.heading().netControl.call, QStringLiteral("K1ABC")); // Cancel changes nothing

    // Yes saves the list where the operator says, then the new list starts with the new net control.
    prompts.answers = {Answer::Yes};
    prompts.files = {sessionFile("morning.txt")};
    ASSERT_TRUE(newNetControlAnn());
    EXPECT_THAT(callsInFile(sessionFile("morning.txt")),
                ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
    EXPECT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")));

    // A saved list goes without a question; a cancelled save keeps the list.
    const std::size_t asked = prompts.asked.size();
    ws.net().markSaved();
    ASSERT_TRUE(newNetControlAnn());
    EXPECT_EQ(prompts.asked.size(), asked);
    checkIn({"N3QRS"});
    prompts.answers = {Answer::Yes};
    prompts.files = {QString()};
    EXPECT_FALSE(newNetControlAnn());
    EXPECT_EQ(ws.net().lineCount(), 2);
}

// What may follow "No" to the new net control's question. Save, Open and "73" remove the journal;
// a crash leaves it behind.
enum class AfterNo { Crash, SaveThenCrash, EndOfNet, OpenTheKeptList };

void PrintTo(AfterNo a, std::ostream* os) {
    const char* names[] = {"Crash", "SaveThenCrash", "EndOfNet", "OpenTheKeptList"};
    *os << names[static_cast<int>(a)];
}

class ReplacedListTest : public NewListTest, public ::testing::WithParamInterface<AfterNo> {};

// Answered No, the replaced list goes to a numbered session file of today at once, named on the
// status line; it is there, once, whatever comes next, and Open reads it.
TEST_P(ReplacedListTest, NoKeepsTheListInASessionFileAtOnce) {
    checkIn({"N3QRS", "K1ABC"});
    QSignalSpy lasting(&ws, &NetWorkspace::lastingNotice);
    prompts.answers = {Answer::No};
    ASSERT_TRUE(newNetControlAnn());
    EXPECT_THAT(prompts.asked.back().text.toStdString(),
                HasSubstr("NO: IT IS KEPT AS A NUMBERED SESSION FILE"));
    ASSERT_EQ(lasting.size(), 1);
    EXPECT_EQ(lasting[0][0].toString(),
              QStringLiteral("\r\nEARLIER LIST OF 2 CHECK-INS SAVED AS 261212-1.txt"));
    EXPECT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")));

    switch (GetParam()) {
    case AfterNo::Crash:
        break;
    case AfterNo::SaveThenCrash:
        prompts.files = {sessionFile("261212.txt")};
        ASSERT_EQ(ws.saveSession(true), SaveOutcome::Saved);
        break;
    case AfterNo::EndOfNet:
        prompts.files = {sessionFile("261212.txt")};
        prompts.answers = {Answer::Yes, Answer::No}; // saved, not to the report
        ASSERT_TRUE(ws.endTheNet());
        break;
    case AfterNo::OpenTheKeptList:
        prompts.files = {sessionFile("261212-1.txt")};
        prompts.answers = {Answer::No}; // the new list not saved
        ASSERT_EQ(ws.openSession().kind, OpenOutcome::Kind::Opened);
        EXPECT_THAT(callsOf(ws.net()), ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
        break;
    }

    prompts.answers = {}; // a journal left behind is restored (its default)
    const std::unique_ptr<NetWorkspace> next = restartedAfterCrash();
    EXPECT_THAT(notices.join(QString()).toStdString(), ::testing::Not(HasSubstr("EARLIER LIST")));
    EXPECT_FALSE(QFile::exists(sessionFile("261212-2.txt"))); // kept once, not again by the restore
    if (next->net().sessionChanged())
        prompts.answers = {Answer::No};
    prompts.files = {sessionFile("261212-1.txt")};
    ASSERT_EQ(next->openSession().kind, OpenOutcome::Kind::Opened);
    EXPECT_THAT(callsOf(next->net()), ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
}

INSTANTIATE_TEST_SUITE_P(Paths, ReplacedListTest,
                         ::testing::Values(AfterNo::Crash, AfterNo::SaveThenCrash, AfterNo::EndOfNet,
                                           AfterNo::OpenTheKeptList));

// A numbered file that cannot be written: the operator is told and the list stays, in the journal.
TEST_F(NewListTest, NoKeepsTheListWhenItsFileCannotBeWritten) {
    checkIn({"N3QRS", "K1ABC"});
    QFile blocker(QDir::cleanPath(home.folders.sessionsFolder)); // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.answers = {Answer::No};
    EXPECT_FALSE(newNetControlAnn());
    EXPECT_EQ(prompts.asked.back().title, QStringLiteral("SESSION NOT SAVED"));
    EXPECT_THAT(prompts.asked.back().text.toStdString(), HasSubstr("THE LIST STAYS"));
    EXPECT_THAT(callsOf(ws.net()), ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
    EXPECT_TRUE(ws.net().sessionChanged());
    const session::JournalReplay replay = session::SessionJournal::replayFile(ws.journal().path());
    EXPECT_EQ(replay.session.lineCount(), 2);
}

// A journal of an earlier version, whose "No" left the replaced list in the journal alone: the
// restore gives both lists back, the replaced one as a numbered session file of today.
TEST_F(NewListTest, AListReplacedUnsavedComesBackFromTheJournalAfterACrash) {
    checkIn({"N3QRS", "K1ABC"});
    ws.net().restartList();
    checkIn({"W2XYZ"});
    ASSERT_TRUE(QDir().mkpath(home.folders.sessionsFolder));
    QFile taken(sessionFile("261212.txt"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly)); // today's name is taken: the copy is numbered
    taken.close();

    prompts.answers = {Answer::Yes};
    const std::unique_ptr<NetWorkspace> next = restartedAfterCrash();
    EXPECT_THAT(prompts.asked.back().text.toStdString(),
                HasSubstr("RESTORE ITS 1 CHECK-IN?\r\nAN EARLIER LIST OF 2 CHECK-INS"));
    EXPECT_THAT(callsOf(next->net()), ElementsAre(QStringLiteral("W2XYZ")));
    EXPECT_THAT(callsInFile(sessionFile("261212-1.txt")),
                ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
    EXPECT_THAT(notices.join(QString()).toStdString(),
                HasSubstr("EARLIER LIST OF 2 CHECK-INS SAVED AS 261212-1.txt"));
}

// Restored with today's net control on it: no second check-in, so no "DUPLICATE" at start.
TEST_F(NewListTest, ARestoredListHoldingTodaysNetControlIsNotCheckedInAgain) {
    checkIn({"K1ABC", "N3QRS"});
    ASSERT_TRUE(catalogue::write(settings, catalogue::kDisableAutoInsert, false));
    prompts.answers = {Answer::Yes};
    const std::unique_ptr<NetWorkspace> next = restartedAfterCrash();
    EXPECT_THAT(prompts.asked.back().text.toStdString(), HasSubstr("RESTORE ITS 2 CHECK-INS?"));
    EXPECT_FALSE(next->checkInTodaysNetControl({}));
    EXPECT_EQ(next->net().lineCount(), 2);
}

TEST_F(NewListTest, SaveKeepsAnEarlierFileWithOtherCheckInsAsTheOperatorAnswers) {
    checkIn({"N3QRS", "K1ABC"});
    prompts.files = {sessionFile("261212.txt")};
    ASSERT_EQ(ws.saveSession(true), SaveOutcome::Saved);
    prompts.answers = {Answer::No};
    ASSERT_TRUE(newNetControlAnn());
    const std::size_t asked = prompts.asked.size();

    // The new list has no file: Save asks for one, and today's file holds other check-ins.
    prompts.files = {sessionFile("261212.txt"), sessionFile("261212.txt"), sessionFile("261212.txt")};
    prompts.answers = {Answer::Cancel};
    EXPECT_EQ(ws.saveSession(false), SaveOutcome::Cancelled);
    ASSERT_EQ(prompts.asked.size(), asked + 1);
    EXPECT_THAT(prompts.asked.back().text.toStdString(),
                HasSubstr("261212.txt HOLDS 2 CHECK-INS THAT ARE NOT IN THIS LIST"));
    EXPECT_THAT(callsInFile(sessionFile("261212.txt")),
                ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));

    prompts.answers = {Answer::Yes}; // keep the earlier file beside it
    EXPECT_EQ(ws.saveSession(false), SaveOutcome::Saved);
    EXPECT_THAT(callsInFile(sessionFile("261212-1.txt")),
                ElementsAre(QStringLiteral("N3QRS"), QStringLiteral("K1ABC")));
    EXPECT_THAT(callsInFile(sessionFile("261212.txt")), ElementsAre(QStringLiteral("W2XYZ")));

    // The same list saved again holds nothing else: no question.
    checkIn({"N3QRS"});
    const std::size_t before = prompts.asked.size();
    EXPECT_EQ(ws.saveSession(false), SaveOutcome::Saved);
    EXPECT_EQ(prompts.asked.size(), before);
    EXPECT_THAT(callsInFile(sessionFile("261212.txt")),
                ElementsAre(QStringLiteral("W2XYZ"), QStringLiteral("N3QRS")));
}

// Added, opened again to export it, the program ended once more: the net counts once.
TEST_F(NewListTest, ASessionAddedToTheReportIsOfferedAgainOnlyWithNoAsTheDefault) {
    checkIn({"N3QRS", "K1ABC"});
    prompts.files = {sessionFile("261212.txt")};
    prompts.answers = {Answer::Yes, Answer::Yes}; // saved, and to the report
    ASSERT_TRUE(ws.endTheNet());
    EXPECT_EQ(report::storedTotals(settings), (report::ReportTotals{1, 2, 0}));

    prompts.files = {sessionFile("261212.txt")};
    ASSERT_EQ(ws.openSession().kind, OpenOutcome::Kind::Opened);
    const std::size_t asked = prompts.asked.size();
    prompts.answers = {}; // each question takes its default
    ASSERT_TRUE(ws.endTheNet());
    ASSERT_EQ(prompts.asked.size(), asked + 1);
    EXPECT_THAT(prompts.asked.back().text.toStdString(), HasSubstr("ADDED TO THE MONTHLY REPORT ALREADY"));
    EXPECT_EQ(prompts.asked.back().defaultAnswer, Answer::No);
    EXPECT_EQ(report::storedTotals(settings), (report::ReportTotals{1, 2, 0}));

    // A new month forgets what was added.
    ASSERT_TRUE(report::resetTotals(settings));
    prompts.answers = {Answer::No};
    ASSERT_TRUE(ws.endTheNet());
    EXPECT_THAT(prompts.asked.back().text.toStdString(), ::testing::Not(HasSubstr("ALREADY")));
}

// The morning's file opened after a roster change: its first station is today's own net control.
TEST_F(NewListTest, AnOpenedSessionOfTodaysNetControlIsHeadedAsTheNetControl) {
    checkIn({"K1ABC", "N3QRS"});
    prompts.files = {sessionFile("261212.txt")};
    ASSERT_EQ(ws.saveSession(true), SaveOutcome::Saved);
    ASSERT_TRUE(newNetControlAnn());
    ASSERT_TRUE(ws.heading().alternate);
    ws.net().markSaved();

    prompts.files = {sessionFile("261212.txt")};
    ASSERT_EQ(ws.openSession().kind, OpenOutcome::Kind::Opened);
    EXPECT_FALSE(ws.heading().alternate);
    EXPECT_EQ(ws.heading().rosterChoice, NetHeading::RosterChoice::None);
    EXPECT_EQ(ws.heading().netControl.call, QStringLiteral("K1ABC"));
    EXPECT_EQ(ws.heading().netControl.name, QStringLiteral("BOB"));
}

TEST(SessionCaption, KeepsTheDatabaseDateBesideTheSessionsDate) {
    EXPECT_EQ(captionWithSessionDate(mainWindowCaption(QDate(2026, 12, 13), QStringLiteral("12/13/2026")),
                                     QStringLiteral("12/13/2026")),
              QStringLiteral("Corvalen Net Version 5 B7.8.4  12/13/2026 - Current dB Date: 12/13/2026 - "
                             "Session: 12/13/2026"));
}

} // namespace
} // namespace corvalen::app
