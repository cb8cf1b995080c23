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
    const auto job = printers.startOnPrinter({});
    printSessionPages(*job, s);
    (void)job->endDocument();
    return printers.documents.front()->lines;
}

// What a fixed-pitch printer shows: each numbered line as the net always printed it, from column 30.
QStringList shown(const std::vector<PrintedLine>& lines) {
    QStringList texts;
    for (const PrintedLine& line : lines)
        texts << testing::fixedPitch(line);
    return texts;
}

const QString kColumn30 = QString(29, QLatin1Char(' '));

TEST(SessionPrintout, NumbersTheLinesFrom1AtColumn30UnderTheHeading) {
    EXPECT_EQ(
        shown(printed(threeCheckIns())),
        QStringList(
            {QString(), QString(), QString(),
             kColumn30 + QStringLiteral("CORVALEN SECTION NET SESSION    3/5/2024  Checkins: 3 Traffic: 2"),
             QString(), kColumn30 + QStringLiteral("1  W1AW JOHN 3-7 NET CONTROL NEWINGTON"),
             kColumn30 + QStringLiteral("3  K2ABC ANN  MEMBER BOSTON")}));
}

// The number and the line are printed apart, the line at the one column after the widest number,
// so "9" and "10" do not push their calls to different places.
TEST(SessionPrintout, EveryLineStartsAtTheColumnAfterTheWidestNumber) {
    SessionPrintout s = threeCheckIns();
    s.lines.resize(12, lineFromText(QStringLiteral(" W1AW JOHN 3-7 NET CONTROL NEWINGTON")));
    const std::vector<PrintedLine> lines = printed(s);
    ASSERT_EQ(lines.size(), 5u + 11u); // line 2 stays off the paper
    for (std::size_t i = 5; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 2u);
        EXPECT_EQ(lines[i][0].column, 30);
        EXPECT_EQ(lines[i][1].column, 33) << lines[i][0].text.toStdString(); // after "12 "
    }
    EXPECT_EQ(shown(lines).last(), kColumn30 + QStringLiteral("12  W1AW JOHN 3-7 NET CONTROL NEWINGTON"));
}

TEST(SessionPrintout, HeadingTakesTodayWhenTheSessionHasNoDateYet) {
    SessionPrintout s = threeCheckIns();
    s.sessionDate.clear();
    EXPECT_EQ(printed(s).at(3),
              at(30, QStringLiteral("CORVALEN SECTION NET SESSION    3/9/2024  Checkins: 3 Traffic: 2")));
    EXPECT_EQ(sessionHeading(s),
              (platform::PrintHeading{QStringLiteral("CORVALEN SECTION NET SESSION"), QDate(2024, 3, 9)}));
}

class SessionPrintCommandsTest : public ::testing::Test {
protected:
    SessionPrintCommandsTest() { folders.sessionsFolder = dir.path() + QStringLiteral("/Sessions/"); }

    QTemporaryDir dir;
    platform::Folders folders;
    platform::ScriptedPrompts prompts;
    platform::RecordingPrinters printers;
    SessionPrintCommands commands{prompts, printers, folders};
};

// The font is the printers' as it is at each print: one chosen after the commands were made is used.
TEST_F(SessionPrintCommandsTest, PrintsTheWholeSessionInThePrintersCurrentFontAndEndsIt) {
    printers.setFont(QFont(QStringLiteral("Courier"), 11));
    commands.printSession(threeCheckIns());
    ASSERT_EQ(printers.documents.size(), 1u);
    EXPECT_TRUE(printers.documents[0]->ended);
    EXPECT_EQ(printers.documents[0]->font.family(), QStringLiteral("Courier"));
    EXPECT_EQ(printers.documents[0]->heading.title, QStringLiteral("CORVALEN SECTION NET SESSION"));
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

// The real renderer, in a fixed-pitch and a proportional font: the page is headed by the title and
// the date and numbered at its foot; the heading and the numbers start at column 30, and the calls
// of lines 9 and 10 (and all the others) stand in one column.
class SessionPdf : public ::testing::TestWithParam<const char*> {};

TEST_P(SessionPdf, IsHeadedNumberedAndItsColumnsLineUp) {
    QTemporaryDir dir;
    platform::Folders folders;
    folders.sessionsFolder = dir.path() + QStringLiteral("/");
    platform::ScriptedPrompts prompts;
    prompts.files = {dir.path() + QStringLiteral("/240305.pdf")};
    platform::QtPrinters printers;
    printers.setFont(QFont(QLatin1String(GetParam()), 10));
    SessionPrintCommands commands{prompts, printers, folders};
    SessionPrintout session = threeCheckIns();
    session.lines.clear();
    for (int k = 1; k <= 12; ++k)
        session.lines.push_back(lineFromText(QStringLiteral(" W%1AW JOHN 3-7 MEMBER NEWINGTON").arg(k)));
    const QString pdf = commands.exportSessionPdf(session, QString());
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(prompts.asked.empty());

    const QList<QStringList> pages = testing::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 1 + 1 + 12 + 1);
    EXPECT_EQ(pages[0][0].simplified(), QStringLiteral("CORVALEN SECTION NET SESSION 3/9/2024"));
    EXPECT_EQ(pages[0][1].simplified(),
              QStringLiteral("CORVALEN SECTION NET SESSION 3/5/2024 Checkins: 3 Traffic: 2"));
    EXPECT_EQ(pages[0][11].simplified(), QStringLiteral("10 W10AW JOHN 3-7 MEMBER NEWINGTON"));
    EXPECT_EQ(pages[0].last().simplified(), QStringLiteral("Page 1 of 1"));

    const QList<testing::PdfWord> words = testing::pdfWords(pdf);
    const auto firstWord = [&words](const QString& text) {
        for (const auto& w : words) {
            if (w.text == text)
                return w;
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return testing::PdfWord{};
    };
    double column30 = 0;
    for (const auto& w : words) {
        if (w.text == QStringLiteral("Checkins:"))
            break;
        if (w.text == QStringLiteral("CORVALEN"))
            column30 = w.x; // the second one: the session's own heading line
    }
    EXPECT_GT(column30, 150.0);
    const double call1 = firstWord(QStringLiteral("W1AW")).x;
    EXPECT_GT(call1, firstWord(QStringLiteral("1")).right);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(firstWord(QString::number(k)).x, column30, 0.5) << k;
        EXPECT_NEAR(firstWord(QStringLiteral("W%1AW").arg(k)).x, call1, 0.5) << k;
    }
    EXPECT_GT(call1, firstWord(QStringLiteral("12")).right);
    testing::renderFirstPage(pdf, testing::testOutputFolder() + QStringLiteral("/session-") +
                                      QString::fromLatin1(GetParam()).remove(QLatin1Char(' ')));
}

INSTANTIATE_TEST_SUITE_P(Fonts, SessionPdf, ::testing::Values("DejaVu Sans Mono", "DejaVu Sans"));

} // namespace
} // namespace corvalen::session
