/*
 * Tests the preamble and instructions printouts. Each one reads its own plain Windows-1252 file,
 * never the formatted copy, through TextPrintCommands with a recording printer, a fixed clock and
 * scripted prompts. The printed lines start with one empty line for the preamble and two for the
 * instructions, then the file's lines, under a heading with the title and the clock's date. With
 * no printer nothing prints yet the call succeeds, and a printing fault is returned without
 * prompting. The last test exports a PDF through the real renderer and reads it back with
 * pdftotext and pdffonts.
 */
#include "platform/qt_printer.h"
#include "platform/recording_printer.h"
#include "platform/text_codec.h"
#include "preamble/text_printout.h"
#include "support/print_checks.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFile>

namespace corvalen::preamble {
namespace {

using platform::PrintedLine;
using testing::at;
using ::testing::ElementsAre;

// Windows-1252 with CR LF line ends, an empty line inside and a letter outside ASCII.
const QByteArray kPreamble = "THIS IS THE CORVALEN SECTION NET\r\n\r\nQST: caf\xe9 at 7 \x80 5\r\n";
// LF line ends only, unlike kPreamble, so both line-end styles get printed.
const QByteArray kInstructions = "1. CALL FOR CHECK-INS\n2. LOG EACH STATION\n";

class TextPrintoutTest : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(home.folders.dataFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    testing::TempHome home;
    // A fixed date so the heading date is known: 5 March 2024.
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    platform::RecordingPrinters printers;
    // Declared after the helpers it takes, since members are initialized in declaration order.
    TextPrintCommands commands{prompts, printers, home.folders, clock};
};

// Each text from its own plain file, once, after its own number of empty lines; the formatted copy
// is never what is printed.
TEST_F(TextPrintoutTest, PreambleThenInstructionsEachFromItsOwnPlainFile) {
    write(QStringLiteral("Preamble.txt"), kPreamble);
    write(QStringLiteral("Preamble.rtf"), "{\\rtf1 FORMATTED}");
    write(QStringLiteral("QtxInst.txt"), kInstructions);
    ASSERT_TRUE(commands.print(preamblePrintout(home.folders)).ok());
    ASSERT_TRUE(commands.print(instructionsPrintout(home.folders)).ok());

    ASSERT_EQ(printers.documents.size(), 2u);
    // The first empty line comes before the text and the second is the file's own empty line; the
    // bytes beyond ASCII print decoded.
    EXPECT_THAT(printers.documents[0]->lines,
                ElementsAre(PrintedLine{}, at(1, QStringLiteral("THIS IS THE CORVALEN SECTION NET")),
                            PrintedLine{}, at(1, QStringLiteral("QST: café at 7 € 5"))));
    EXPECT_EQ(printers.documents[0]->heading,
              (platform::PrintHeading{QStringLiteral("PREAMBLE"), QDate(2024, 3, 5)}));
    // ended shows that the document was finished, not left open.
    EXPECT_TRUE(printers.documents[0]->ended);
    EXPECT_THAT(printers.documents[1]->lines,
                ElementsAre(PrintedLine{}, PrintedLine{}, at(1, QStringLiteral("1. CALL FOR CHECK-INS")),
                            at(1, QStringLiteral("2. LOG EACH STATION"))));
    EXPECT_EQ(printers.documents[1]->heading.title, QStringLiteral("INSTRUCTIONS"));
}

TEST_F(TextPrintoutTest, AMissingFilePrintsTheEmptyLinesOnly) {
    ASSERT_TRUE(commands.print(instructionsPrintout(home.folders)).ok());
    ASSERT_EQ(printers.documents.size(), 1u);
    // With no QtxInst.txt the two leading empty lines still print.
    EXPECT_THAT(printers.documents[0]->lines, ElementsAre(PrintedLine{}, PrintedLine{}));
}

// Without a printer nothing happens; a printing fault is handed back, never shown.
TEST_F(TextPrintoutTest, NothingWithoutAPrinterAndAFaultIsReturnedUnshown) {
    write(QStringLiteral("Preamble.txt"), kPreamble);
    // With installed at zero, print still succeeds but records no document.
    printers.installed = 0;
    EXPECT_TRUE(commands.print(preamblePrintout(home.folders)).ok());
    EXPECT_TRUE(printers.documents.empty());
    printers.installed = 1;
    // failAtEnd makes the print fail as the document ends; the error comes back as the result and
    // prompts records no question.
    printers.failAtEnd = true;
    EXPECT_FALSE(commands.print(preamblePrintout(home.folders)).ok());
    EXPECT_TRUE(prompts.asked.empty());
}

// The real renderer in the printers' current font: the PDF, read back, is the plain file's text
// under the page's heading and above its number.
TEST(TextPdf, ThePreamblePdfReadsBackAsThePlainFile) {
    testing::TempHome home;
    QFile f(home.folders.dataFolder + QStringLiteral("Preamble.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kPreamble);
    f.close();
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    // The scripted answer to the save dialog has no extension; exportPdf adds ".pdf" and returns
    // the full path.
    prompts.files = {home.dir.path() + QStringLiteral("/Preamble")};
    platform::QtPrinters printers;
    printers.setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    TextPrintCommands commands{prompts, printers, home.folders, clock};
    const QString pdf = commands.exportPdf(preamblePrintout(home.folders));
    ASSERT_EQ(pdf, home.dir.path() + QStringLiteral("/Preamble.pdf"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    // The dialog opens once, proposing Preamble.pdf.
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("Preamble.pdf"));

    const QString text = testing::popplerOutput(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines;
    // pdftotext ends pages with form feeds; these and the layout's outer spacing are dropped from
    // each line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << QString(line).remove(QLatin1Char('\f')).trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_GE(lines.size(), 3);
    // simplified collapses the layout's gap between title and date; the fixed date prints as
    // 3/5/2024.
    EXPECT_EQ(lines.takeFirst().simplified(), QStringLiteral("PREAMBLE 3/5/2024"));
    EXPECT_EQ(lines.takeLast(), QStringLiteral("Page 1 of 1"));
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The body between heading and footer must equal the file decoded from Windows-1252, with CR
    // removed and outer blank lines trimmed.
    EXPECT_EQ(lines.join(QLatin1Char('\n')),
              platform::fromWindows1252(kPreamble).remove(QLatin1Char('\r')).trimmed());
    // pdffonts lists the fonts in the PDF, so this checks that the printers' font reached it.
    EXPECT_THAT(testing::popplerOutput(QStringLiteral("pdffonts"), {pdf}).toStdString(),
                ::testing::HasSubstr("DejaVuSerif"));
}

} // namespace
} // namespace corvalen::preamble
