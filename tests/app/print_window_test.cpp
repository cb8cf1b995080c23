/*
 * Drives printing from the session window through fake printers and fake setup dialogs.
 * SessionWindowTest checks stations in, and the File > Print menu items build documents that the
 * fake printers collect line by line. The dialogs hand back queued answers in turn and record what
 * they were shown. One test checks the printed layout of a session; the other checks that the
 * chosen font, printer and page setup carry over to every later print and into the settings kept
 * for the next run.
 */
#include "session_window_fixture.h"
#include "settings/catalogue.h"
#include "support/print_checks.h"

#include <gtest/gtest.h>

namespace corvalen {
namespace {

using platform::Answer;
using testing::SessionWindowTest;

TEST_F(SessionWindowTest, PrintSessionPutsTheNumberedListUnderItsHeading) {
    checkIn({"K1ABC", "N2XYZ"});
    // With no printer installed the print command makes no document; with one installed it makes
    // exactly one.
    printers.installed = 0;
    menu("mnuFilePrintSession");
    EXPECT_TRUE(printers.documents.empty());
    printers.installed = 1;
    menu("mnuFilePrintSession");
    ASSERT_EQ(printers.documents.size(), 1u);
    const auto& lines = printers.documents[0]->lines;
    // The heading is placed at column 30. fixedPitch renders a check-in line as plain text, so 29
    // spaces put each numbered entry at that same column.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3],
              (platform::PrintedLine{{30, QStringLiteral("CORVALEN SECTION NET SESSION    3/5/2024  "
                                                         "Checkins: 2 Traffic: 0")}}));
    const QString column30(29, QLatin1Char(' '));
    EXPECT_EQ(testing::fixedPitch(lines[5]), column30 + QStringLiteral("1  K1ABC BOB   ROCKPORT, ME"));
    EXPECT_EQ(testing::fixedPitch(lines[6]), column30 + QStringLiteral("2  N2XYZ ANN  WED ALBANY NY"));
}

// File > Print > Font and Page Setup: each dialog starts from what the printers hold, and what is
// chosen there (the font; the printer and its paper) is what every later print uses (the session and
// the listing alike); the font is kept for the next run. Cancel changes nothing; a dialog that fails
// shows the printer error; without a printer no dialog opens.
TEST_F(SessionWindowTest, ThePrintFontAndPageSetupChosenAreUsedByEveryLaterPrint) {
    checkIn({"K1ABC"});
    const QFont before = printers.font();
    QPageLayout landscape = printers.pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    // Each dialog takes its answers in order: first a choice, then an empty optional, which stands
    // for Cancel.
    printSetupDialogs.fonts = {std::optional<QFont>(QFont(QStringLiteral("Courier"), 13)),
                               std::optional<QFont>()};
    printSetupDialogs.setups = {std::optional(platform::PrintSetup{QStringLiteral("B"), landscape}),
                                std::optional<platform::PrintSetup>()};
    menu("mnuFilePrintFont");
    menu("mnuFilePrintPageSetup");
    ASSERT_EQ(printSetupDialogs.fontsShown.size(), 1u);
    // The first dialogs start from the printers' own font and from the default printer, whose name
    // is empty, in portrait.
    EXPECT_EQ(printSetupDialogs.fontsShown[0], before);
    ASSERT_EQ(printSetupDialogs.setupsShown.size(), 1u);
    EXPECT_EQ(printSetupDialogs.setupsShown[0].printerName, QString()); // the default printer
    EXPECT_EQ(printSetupDialogs.setupsShown[0].layout.orientation(), QPageLayout::Portrait);

    // A session print, then the database listing (its sort question answered No), then both
    // dialogs again, each cancelled.
    menu("mnuFilePrintSession");
    prompts.answers = {Answer::No};
    menu("mnuFilePrintDatabase");
    menu("mnuFilePrintFont");      // cancelled
    menu("mnuFilePrintPageSetup"); // cancelled
    ASSERT_EQ(printSetupDialogs.setupsShown.size(), 2u);
    // The second page setup starts from printer B in landscape, so the first choice was kept.
    EXPECT_EQ(printSetupDialogs.setupsShown[1].printerName, QStringLiteral("B"));
    EXPECT_EQ(printSetupDialogs.setupsShown[1].layout.orientation(), QPageLayout::Landscape);
    menu("mnuFilePrintSession");
    // Two session prints and one listing, each with printer B, Courier 13 and landscape; the
    // cancelled dialogs changed none of them.
    ASSERT_EQ(printers.documents.size(), 3u);
    for (const auto& document : printers.documents) {
        EXPECT_EQ(document->printerName, QStringLiteral("B"));
        EXPECT_EQ(document->font.family(), QStringLiteral("Courier"));
        EXPECT_EQ(document->font.pointSize(), 13);
        EXPECT_EQ(document->pageLayout.orientation(), QPageLayout::Landscape);
    }
    EXPECT_TRUE(prompts.asked.size() == 1u); // the sort question only

    // A dialog that fails shows the printer error, and the printer already chosen stays selected.
    printSetupDialogs.setups = {
        platform::Expected<std::optional<platform::PrintSetup>>::failure(QStringLiteral("x"))};
    menu("mnuFilePrintPageSetup");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, QStringLiteral("PRINTER ERROR - FIX PROBLEM AND TRY AGAIN!"));
    EXPECT_EQ(printers.printerName(), QStringLiteral("B"));

    printers.installed = 0;
    menu("mnuFilePrintFont");
    menu("mnuFilePrintPageSetup");
    // With no printer installed neither dialog opens, so the counts of dialogs shown stay at two
    // and three.
    EXPECT_EQ(printSetupDialogs.fontsShown.size(), 2u);
    EXPECT_EQ(printSetupDialogs.setupsShown.size(), 3u);
    printers.installed = 1;

    prompts.answers = {Answer::No, Answer::No};
    // Both exit questions are answered No; the exit still stores the font family and size in the
    // settings.
    menu("mnuFileExit");
    namespace catalogue = ::corvalen::settings;
    EXPECT_EQ(catalogue::read(*settings, catalogue::kPrintFont), QStringLiteral("Courier"));
    EXPECT_EQ(catalogue::read(*settings, catalogue::kPrintSize), 13);
}

} // namespace
} // namespace corvalen
