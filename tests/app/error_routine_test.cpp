#include "app/error_routine.h"
#include "report/report_totals.h"
#include "settings/catalogue.h"

#include <gtest/gtest.h>

namespace corvalen::app {
namespace {

using platform::Answer;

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
                                      12,
                                      3,
                                      true,
                                      std::move(printerFont),
                                      [this] {
                                          ++saveAsCalls;
                                          return SaveOutcome::Saved;
                                      },
                                      std::nullopt};
        return runErrorRoutine(services, QStringLiteral("cannot read the station file"));
    }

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

} // namespace
} // namespace corvalen::app
