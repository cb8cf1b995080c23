// What a new list, a save over another file, a restore and an opened session do with the check-ins
// already taken: nothing is dropped or counted twice without the operator's word.
#include "app/program_values.h"
#include "report/report_totals.h"
#include "session/session_file.h"
#include "workspace_fixture.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>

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

    void checkIn(std::initializer_list<const char*> calls) {
        for (const char* c : calls)
            ASSERT_EQ(ws.checkIn(QLatin1String(c)).kind, session::CheckInOutcome::Kind::Logged) << c;
    }
    std::optional<session::CheckInOutcome> newNetControlAnn() {
        return ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false});
    }
    QString sessionFile(const char* name) const { return home.folders.sessionsFolder + QLatin1String(name); }
    QStringList callsInFile(const QString& path) const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        const session::SessionFileRead read = session::readSessionFile(f.readAll(), ws.table());
        QStringList calls;
        if (read.ok())
            for (const session::CheckInLine& line : read->session.lines)
                calls.append(line.call);
        return calls;
    }
    // A start after a crash, with the same home and settings.
    std::unique_ptr<NetWorkspace> restartedAfterCrash() {
        auto next = std::make_unique<NetWorkspace>(WorkspaceServices{home.folders, settings, clock, prompts});
        (void)next->loadSettings();
        next->takeTodaysRoster();
        (void)next->loadStations();
        notices = next->restoreUnfinishedSession();
        return next;
    }

    QStringList notices;
};

TEST_F(NewListTest, ANewNetControlAsksBeforeAnUnsavedListGoesAndCancelKeepsIt) {
    checkIn({"N3QRS", "K1ABC"});
    prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(newNetControlAnn());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_THAT(prompts.asked[0].text.toStdString(), HasSubstr("THE LIST HOLDS 2 CHECK-INS NOT SAVED"));
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(ws.net().lineCount(), 2);
    EXPECT_EQ(ws.heading().netControl.call, QStringLiteral("W2XYZ"));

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

// Answered No, the replaced list is still in the journal: after a crash the restore gives both
// back, the replaced one as a numbered session file of today.
TEST_F(NewListTest, AListReplacedUnsavedComesBackFromTheJournalAfterACrash) {
    checkIn({"N3QRS", "K1ABC"});
    prompts.answers = {Answer::No};
    ASSERT_TRUE(newNetControlAnn());
    ASSERT_TRUE(QDir().mkpath(home.folders.sessionsFolder));
    QFile taken(sessionFile("261212.txt"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly)); // today's name is taken: the copy is numbered
    taken.close();

    prompts.answers = {Answer::Yes};
    const std::unique_ptr<NetWorkspace> next = restartedAfterCrash();
    EXPECT_THAT(prompts.asked.back().text.toStdString(),
                HasSubstr("RESTORE ITS 1 CHECK-IN?\r\nAN EARLIER LIST OF 2 CHECK-INS"));
    EXPECT_THAT(textsOf(next->net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")));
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
