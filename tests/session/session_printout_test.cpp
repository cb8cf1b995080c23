#include "platform/qt_printer.h"
#include "platform/recording_printer.h"
#include "session/session_printout.h"
#include "support/print_checks.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::session {
namespace {

using platform::PrintedLine;
using testing::at;
using ::testing::ElementsAre;

// Line 2 has "-" as the eighth character once numbered ("2  ----- ..."), so it stays off the paper
// while line 3 keeps its own number; line 1 has a "-" elsewhere and is printed.
SessionPrintout threeCheckIns() {
    SessionPrintout s;
    for (const char* text :
         {" W1AW JOHN 3-7 NET CONTROL NEWINGTON", " ----- BREAK", " K2ABC ANN  MEMBER BOSTON"})
        s.lines.push_back(lineFromText(QLatin1String(text)));
    s.checkIns = 3;
    s.traffic = 2;
    s.sessionDate = QStringLiteral("3/5/2024");
    s.today = QDate(2024, 3, 9);
    return s;
}

std::vector<PrintedLine> printed(const SessionPrintout& s) {
    platform::RecordingPrinters printers;
    const auto job = printers.startOnPrinter(QString());
    printSessionPages(*job, s);
    (void)job->endDocument();
    return printers.documents.front()->lines;
}

TEST(SessionPrintout, NumbersTheLinesFrom1AtColumn30UnderTheHeading) {
    EXPECT_THAT(printed(threeCheckIns()),
                ElementsAre(PrintedLine{}, PrintedLine{}, PrintedLine{},
                            at(30, QStringLiteral(
                                       "CORVALEN SECTION NET SESSION    3/5/2024  Checkins: 3 Traffic: 2")),
                            PrintedLine{}, at(30, QStringLiteral("1  W1AW JOHN 3-7 NET CONTROL NEWINGTON")),
                            at(30, QStringLiteral("3  K2ABC ANN  MEMBER BOSTON"))));
}

TEST(SessionPrintout, HeadingTakesTodayWhenTheSessionHasNoDateYet) {
    SessionPrintout s = threeCheckIns();
    s.sessionDate.clear();
    EXPECT_EQ(printed(s).at(3),
              at(30, QStringLiteral("CORVALEN SECTION NET SESSION    3/9/2024  Checkins: 3 Traffic: 2")));
}

class SessionPrintCommandsTest : public ::testing::Test {
protected:
    SessionPrintCommandsTest() { folders.sessionsFolder = dir.path() + QStringLiteral("/Sessions/"); }

    QTemporaryDir dir;
    platform::Folders folders;
    platform::ScriptedPrompts prompts;
    platform::RecordingPrinters printers;
    SessionPrintCommands commands{prompts, printers, folders, QFont(QStringLiteral("Courier"), 11)};
};

TEST_F(SessionPrintCommandsTest, PrintsTheWholeSessionInThePrintFontAndEndsIt) {
    commands.printSession(threeCheckIns());
    ASSERT_EQ(printers.documents.size(), 1u);
    EXPECT_TRUE(printers.documents[0]->ended);
    EXPECT_EQ(printers.documents[0]->font.family(), QStringLiteral("Courier"));
    EXPECT_EQ(printers.documents[0]->lines, printed(threeCheckIns()));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(SessionPrintCommandsTest, WithoutAPrinterNothingIsPrintedOrSaid) {
    printers.installed = 0;
    commands.printSession(threeCheckIns());
    EXPECT_TRUE(printers.documents.empty());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(SessionPrintCommandsTest, APrinterFaultShowsThePrinterError) {
    printers.failAtEnd = true;
    commands.printSession(threeCheckIns());
    ASSERT_EQ(prompts.asked.size(), 1u);
    const platform::Message& m = prompts.asked[0];
    EXPECT_EQ(m.text, QStringLiteral("PRINTER ERROR - FIX PROBLEM AND TRY AGAIN!"));
    EXPECT_EQ(m.title, QString());
    EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
}

// The export needs no printer; it offers the session file's name, or today's before there is one.
TEST_F(SessionPrintCommandsTest, ExportOffersAPdfNamedAfterTheSessionInTheSessionsFolder) {
    printers.installed = 0;
    prompts.files = {QString(), dir.path() + QStringLiteral("/net")};
    EXPECT_EQ(commands.exportSessionPdf(threeCheckIns(), QStringLiteral("/x/Sessions/240305.txt")),
              QString());
    EXPECT_EQ(commands.exportSessionPdf(threeCheckIns(), QString()), dir.path() + QStringLiteral("/net.pdf"));

    ASSERT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("240305.pdf"));
    EXPECT_EQ(prompts.fileDialogs[1].fileName, QStringLiteral("240309.pdf"));
    EXPECT_EQ(prompts.fileDialogs[0].folder, folders.sessionsFolder);
    EXPECT_EQ(prompts.fileDialogs[0].filter, QStringLiteral("PDF files (*.pdf)"));
    // The cancelled dialog started nothing; the chosen name got its ".pdf".
    ASSERT_EQ(printers.documents.size(), 1u);
    EXPECT_EQ(printers.documents[0]->pdfPath, dir.path() + QStringLiteral("/net.pdf"));
    EXPECT_EQ(printers.documents[0]->lines, printed(threeCheckIns()));
}

TEST_F(SessionPrintCommandsTest, AFailedExportSaysSo) {
    printers.failAtEnd = true;
    prompts.files = {dir.path() + QStringLiteral("/net.pdf")};
    EXPECT_EQ(commands.exportSessionPdf(threeCheckIns(), QString()), QString());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_THAT(prompts.asked[0].text.toStdString(), ::testing::HasSubstr("PDF"));
}

// The real renderer: the PDF holds the same lines, the heading and the list starting in one column.
TEST(SessionPdf, HoldsWhatThePaperWould) {
    QTemporaryDir dir;
    platform::Folders folders;
    folders.sessionsFolder = dir.path() + QStringLiteral("/");
    platform::ScriptedPrompts prompts;
    prompts.files = {dir.path() + QStringLiteral("/240305.pdf")};
    platform::QtPrinters printers;
    SessionPrintCommands commands{prompts, printers, folders, QFont(QStringLiteral("DejaVu Sans Mono"), 10)};
    const QString pdf = commands.exportSessionPdf(threeCheckIns(), QString());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(prompts.asked.empty());

    const QList<QStringList> pages = testing::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 3);
    EXPECT_EQ(pages[0][0].simplified(),
              QStringLiteral("CORVALEN SECTION NET SESSION 3/5/2024 Checkins: 3 Traffic: 2"));
    EXPECT_EQ(pages[0][1].simplified(), QStringLiteral("1 W1AW JOHN 3-7 NET CONTROL NEWINGTON"));
    EXPECT_EQ(pages[0][2].simplified(), QStringLiteral("3 K2ABC ANN MEMBER BOSTON"));
    // Heading and list begin at the same column, well in from the margin where column 1 would be.
    const QList<testing::PdfWord> words = testing::pdfWords(pdf);
    const auto firstWord = [&words](const QString& text) {
        for (const auto& w : words) {
            if (w.text == text)
                return w;
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return testing::PdfWord{};
    };
    const double column30 = firstWord(QStringLiteral("CORVALEN")).x;
    EXPECT_GT(column30, 150.0);
    EXPECT_NEAR(firstWord(QStringLiteral("1")).x, column30, 0.5);
    EXPECT_NEAR(firstWord(QStringLiteral("3")).x, column30, 0.5);
    testing::renderFirstPage(pdf, testing::testOutputFolder() + QStringLiteral("/session"));
}

} // namespace
} // namespace corvalen::session
