#include "app/error_routine.h"
#include "report/report_totals.h"
#include "settings/catalogue.h"
#include "workspace/workspace_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvalen::app {
namespace {

using platform::Answer;
using ::testing::HasSubstr;

class ErrorRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Totals as a reset during the run left them: the routine must add to these, not to
        // what the window loaded at start.
        ASSERT_TRUE(report::storeTotals(settings, {1, 9, 2}));
    }

    AfterFailure run(std::deque<Answer> answers, std::optional<QFont> printerFont = std::nullopt) {
        prompts.answers = std::move(answers);
        ErrorRoutineServices services{prompts,
                                      settings,
                                      session,
                                      true,
                                      std::move(printerFont),
                                      [this] {
                                          ++saveAsCalls;
                                          return SaveOutcome::Saved;
                                      },
                                      std::nullopt};
        return runErrorRoutine(services, QStringLiteral("cannot read the station file"));
    }

    const report::SessionForReport session{{QStringLiteral("261212"), QStringLiteral("5eed")}, 12, 3};
    platform::ScriptedPrompts prompts;
    platform::MemorySettingsStore settings;
    int saveAsCalls = 0;
};

TEST_F(ErrorRoutineTest, CancelShowsTheFailureAndChangesNothing) {
    EXPECT_EQ(run({Answer::Ok, Answer::Cancel}), AfterFailure::GoOn);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("cannot read the station file"));
    EXPECT_EQ(prompts.asked[0].icon, platform::Icon::Critical);
    EXPECT_EQ(prompts.asked[1].text,
              QStringLiteral("Do you want to save this Session's data to the monthly report?"));
    EXPECT_EQ(prompts.asked[1].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(prompts.asked[1].defaultAnswer, Answer::Cancel);
    EXPECT_EQ(report::storedTotals(settings), (report::ReportTotals{1, 9, 2}));
    EXPECT_TRUE(settings.read(QStringLiteral("Settings"), QStringLiteral("Play")).isEmpty());
    EXPECT_EQ(saveAsCalls, 0);
}

TEST_F(ErrorRoutineTest, YesAddsTheSessionToTheTotalsAsStoredNowThenSavesAndEnds) {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(11);
    font.setBold(true);
    EXPECT_EQ(run({Answer::Ok, Answer::Yes}, font), AfterFailure::EndProgram);
    EXPECT_EQ(report::storedTotals(settings), (report::ReportTotals{2, 21, 5}));
    EXPECT_EQ(report::earlierReportOf(settings, session.session), report::EarlierReport::SameContent);
    EXPECT_EQ(settings::read(settings, settings::kBirthdaySoundDisabledCopy), true);
    EXPECT_EQ(settings::read(settings, settings::kPrintFont), QStringLiteral("Courier New"));
    EXPECT_EQ(settings::read(settings, settings::kPrintSize), 11);
    EXPECT_TRUE(settings::read(settings, settings::kPrintBold));
    // No appearance was applied in this run: the stored one is not overwritten with the design.
    EXPECT_TRUE(settings::storedText(settings, settings::kScreenFont).isEmpty());
    EXPECT_TRUE(settings::storedText(settings, settings::kFormTextColour).isEmpty());
    EXPECT_EQ(saveAsCalls, 1);
}

TEST_F(ErrorRoutineTest, NoSavesTheSessionButLeavesTheTotals) {
    EXPECT_EQ(run({Answer::Ok, Answer::No}), AfterFailure::EndProgram);
    EXPECT_EQ(report::storedTotals(settings), (report::ReportTotals{1, 9, 2}));
    EXPECT_EQ(saveAsCalls, 1);
}

// The error routine beside "73" and the restore after a crash: whichever way a net reaches the
// month's report, it counts once.
class ReportOnceTest : public NetWorkspaceTest {
protected:
    void SetUp() override {
        load();
        checkIn({"N3QRS", "K1ABC"});
    }
    AfterFailure errorRoutine(NetWorkspace& w) {
        const ErrorRoutineServices services{
            prompts,     settings,     w.sessionCommands().sessionForReport(),
            false,       std::nullopt, [&w] { return w.sessionCommands().saveAs(); },
            std::nullopt};
        return runErrorRoutine(services, QStringLiteral("cannot write the station file"));
    }
    report::ReportTotals totals() const { return report::storedTotals(settings); }
    std::string lastQuestion() const { return prompts.asked.back().text.toStdString(); }
};

TEST_F(ReportOnceTest, TheErrorRoutinesNetIsNotAddedAgainWhenItIsRestoredAndEnded) {
    prompts.answers = {Answer::Ok, Answer::Yes}; // its Save As cancelled: the journal stays
    ASSERT_EQ(errorRoutine(ws), AfterFailure::EndProgram);
    ASSERT_EQ(totals(), (report::ReportTotals{1, 2, 0}));

    prompts.answers = {}; // restored (its default)
    const std::unique_ptr<NetWorkspace> next = restartedAfterCrash();
    ASSERT_EQ(next->net().lineCount(), 2);
    prompts.answers = {Answer::No}; // no file; the report's question takes its default
    ASSERT_TRUE(next->endTheNet());
    EXPECT_THAT(lastQuestion(), HasSubstr("ADDED TO THE MONTHLY REPORT ALREADY"));
    EXPECT_EQ(totals(), (report::ReportTotals{1, 2, 0}));
}

TEST_F(ReportOnceTest, AFailureAfterTheEndOfTheNetDoesNotAddItAgain) {
    prompts.files = {sessionFile("261212.txt")};
    prompts.answers = {Answer::Yes, Answer::Yes};
    ASSERT_TRUE(ws.endTheNet());
    prompts.answers = {Answer::Ok}; // the report's question takes its default
    EXPECT_EQ(errorRoutine(ws), AfterFailure::EndProgram);
    EXPECT_THAT(lastQuestion(), HasSubstr("ADDED TO THE MONTHLY REPORT ALREADY"));
    EXPECT_EQ(totals(), (report::ReportTotals{1, 2, 0}));
}

// A name the settings file cannot hold on one line, as a session file's name may be, is recorded
// all the same: "73" adds the net at once, and its file opened again is known.
TEST_F(ReportOnceTest, ASessionFileNamedWithALineBreakIsAddedOnce) {
    prompts.files = {sessionFile("morning\nnet.txt")};
    ASSERT_EQ(ws.saveSession(true), SaveOutcome::Saved);
    prompts.answers = {Answer::No, Answer::Yes}; // no file of today's name; to the report
    ASSERT_TRUE(ws.endTheNet());
    EXPECT_EQ(totals(), (report::ReportTotals{1, 2, 0}));

    prompts.files = {sessionFile("morning\nnet.txt")};
    ASSERT_EQ(ws.openSession().kind, OpenOutcome::Kind::Opened);
    prompts.answers = {Answer::No};
    ASSERT_TRUE(ws.endTheNet());
    EXPECT_THAT(lastQuestion(), HasSubstr("ADDED TO THE MONTHLY REPORT ALREADY"));
    EXPECT_EQ(totals(), (report::ReportTotals{1, 2, 0}));
}

} // namespace
} // namespace corvalen::app
