/*
 * Tests the station database's print, display and PDF export commands. The fixture connects
 * DatabaseCommands to ScriptedPrompts, RecordingPrinters, a FixedClock and a two-station table
 * kept in a temporary folder. Each test sets the prompt answers first, then checks which questions
 * were asked, what was printed or what the sort window shows. The PDF tests use QtPrinters instead
 * and read the file back as positioned words, so they can check page headings, page numbers and
 * column alignment.
 */
#include "platform/qt_printer.h"
#include "platform/recording_printer.h"
#include "stations/ui/database_commands.h"
#include "stations/ui/sort_window.h"
#include "support/print_checks.h"
#include "support/station_files.h"

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>

namespace corvalen::stations {
namespace {

using platform::Answer;
using platform::PrintedLine;
using testing::at;
using ::testing::ElementsAre;

class DatabaseCommandsTest : public ::testing::Test {
protected:
    // The members are built in declaration order, and `commands` is declared last so that
    // everything it holds a reference to already exists. Slot 3 holds the end marker, so the
    // listing covers slots 1 and 2.
    DatabaseCommandsTest() {
        folders.systemFolder = dir.path() + QStringLiteral("/SYSTEM/");
        folders.sessionsFolder = dir.path() + QStringLiteral("/Sessions/");
        QDir().mkpath(folders.systemFolder);
        // An empty file is enough. Opening it creates W1AW's picture, which is why W1AW's row ends
        // in "Picture" and K2ABC's row does not.
        QFile picture(folders.pictureOf(QStringLiteral("W1AW")));
        EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
        put(1, corvalen::testing::member("W1AW", "JOHN", "NET CONTROL", "NEWINGTON"));
        put(2, corvalen::testing::member("K2ABC", "ANN", "MEMBER", "BOSTON"));
        put(3, corvalen::testing::endMarker());
        table.setEndSlot(3);
    }
    // Writes through a StationRecord reference, so only the record's fields in the slot are
    // replaced.
    void put(int n, const StationRecord& r) { static_cast<StationRecord&>(table.slot(n)) = r; }

    QTemporaryDir dir;
    platform::Folders folders;
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    platform::RecordingPrinters printers;
    StationTable table;
    QWidget mainWindow;
    DatabaseCommands commands{prompts, printers, folders, clock, table, &mainWindow};
};

TEST_F(DatabaseCommandsTest, PrintAsksFirstThenPrintsTwoEmptyLinesAndTheListing) {
    // Yes answers "PRINT SORTED?". The listing then runs by call: K2ABC comes before W1AW even
    // though W1AW is in slot 1.
    prompts.answers = {Answer::Yes};
    commands.printDatabase();

    ASSERT_EQ(prompts.asked.size(), 1u);
    const platform::Message& q = prompts.asked[0];
    EXPECT_EQ(q.text, QStringLiteral("PRINT SORTED?"));
    EXPECT_EQ(q.title, QStringLiteral("Print Database"));
    EXPECT_EQ(q.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(q.icon, platform::Icon::Information);
    EXPECT_EQ(q.defaultAnswer, Answer::Cancel);
    ASSERT_EQ(printers.documents.size(), 1u);
    EXPECT_TRUE(printers.documents[0]->ended);
    EXPECT_EQ(printers.documents[0]->heading,
              (platform::PrintHeading{QStringLiteral("STATION DATABASE"), QDate(2024, 3, 5)}));
    // This is the index into `lines`: two empty lines (0 and 1), then the column headings at 2.
    EXPECT_EQ(printers.documents[0]->repeatedLine, 2u); // the column headings head every page
    QStringList shown;
    for (const PrintedLine& line : printers.documents[0]->lines)
        shown << testing::fixedPitch(line).simplified();
    // fixedPitch plus simplified folds each field's padding to single spaces, so only order and
    // content are compared. Each row is followed by an empty line.
    EXPECT_EQ(shown, QStringList({QString(), QString(),
                                  QStringLiteral("SLOT CALL NAME BDAY STATUS CITY LAST IN PICTURE"),
                                  QString(), QStringLiteral("2 K2ABC ANN MEMBER BOSTON"), QString(),
                                  QStringLiteral("1 W1AW JOHN NET CONTROL NEWINGTON Picture"), QString()}));
}

TEST_F(DatabaseCommandsTest, CancelAtTheQuestionPrintsNothing) {
    prompts.answers = {Answer::Cancel};
    commands.printDatabase();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(printers.documents.empty());
}

TEST_F(DatabaseCommandsTest, WithoutAPrinterNothingIsAskedOrPrinted) {
    // With no printer installed the command returns before it asks anything.
    printers.installed = 0;
    commands.printDatabase();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(printers.documents.empty());
}

TEST_F(DatabaseCommandsTest, APrinterFaultShowsThePrinterError) {
    printers.failAtEnd = true;
    // No chooses the unsorted listing. The fault only appears when the document ends, and it shows
    // up as a second question.
    prompts.answers = {Answer::No};
    commands.printDatabase();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, QStringLiteral("PRINTER ERROR - FIX PROBLEM AND TRY AGAIN!"));
    EXPECT_EQ(prompts.asked[1].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(prompts.asked[1].icon, platform::Icon::Exclamation);
}

TEST_F(DatabaseCommandsTest, DisplayAsksThenShowsTheListWithoutWaiting) {
    // One answer per display in turn: Cancel stops the first display before any window is made,
    // Yes sorts the second and No leaves the third unsorted.
    prompts.answers = {Answer::Cancel, Answer::Yes, Answer::No};
    commands.displayDatabase();
    EXPECT_EQ(commands.sortWindow(), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Do you want to Sort the Database?"));
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("Display Database"));
    EXPECT_EQ(prompts.asked[0].icon, platform::Icon::Question);
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::Cancel);

    // A sorted display shows List2 with its first row in call order, K2ABC in slot 2. List1 stays
    // hidden but still holds two rows.
    commands.displayDatabase();
    SortWindow* window = commands.sortWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    auto* list1 = window->findChild<QListWidget*>(QStringLiteral("List1"));
    auto* list2 = window->findChild<QListWidget*>(QStringLiteral("List2"));
    ASSERT_TRUE(list1 && list2);
    EXPECT_FALSE(list1->isVisible());
    EXPECT_TRUE(list2->isVisible());
    ASSERT_EQ(list2->count(), 2);
    EXPECT_EQ(list2->item(0)->text(), QStringLiteral(" 2 K2ABC ANN  MEMBER BOSTON"));
    EXPECT_EQ(list1->count(), 2);
    window->grab().save(testing::testOutputFolder() + QStringLiteral("/frmSort.png"));

    // A second display empties the lists before it fills them.
    commands.displayDatabase();
    // The window is reused rather than made again.
    EXPECT_EQ(commands.sortWindow(), window);
    ASSERT_EQ(list2->count(), 2);
    // An unsorted display fills List2 in slot order with wider padding, and leaves List1 empty.
    EXPECT_EQ(list2->item(0)->text(), QStringLiteral("   1 W1AW JOHN  NET CONTROL NEWINGTON   "));
    EXPECT_EQ(list1->count(), 0);
}

TEST_F(DatabaseCommandsTest, ExportAsksToSortThenOffersTodaysDatabasePdf) {
    prompts.answers = {Answer::No};
    prompts.files = {dir.path() + QStringLiteral("/db.pdf")};
    EXPECT_EQ(commands.exportDatabasePdf(), dir.path() + QStringLiteral("/db.pdf"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    // The name comes from the FixedClock's date 2024-03-05 as yymmdd, giving 240305.
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("Database 240305.pdf"));
    EXPECT_EQ(prompts.fileDialogs[0].folder, folders.sessionsFolder);
    ASSERT_EQ(printers.documents.size(), 1u);
    // Index 4 is the first station row: two empty lines, the headings, an empty line, then slot 1.
    // Export numbers a row "1." where the printed listing shows "1".
    EXPECT_EQ(testing::fixedPitch(printers.documents[0]->lines.at(4)).simplified(),
              QStringLiteral("1. W1AW JOHN NET CONTROL NEWINGTON Picture"));

    // Cancel at the sort question returns an empty path without opening another file dialog.
    prompts.answers = {Answer::Cancel};
    EXPECT_EQ(commands.exportDatabasePdf(), QString());
    EXPECT_EQ(prompts.fileDialogs.size(), 1u);
}

// A full table through the real renderer, in a fixed-pitch and a proportional font: many pages,
// each headed by the title and the date, then the column headings, and numbered "Page n of m" at
// its foot; every slot there; and each field starting where its heading does on every page.
class DatabasePdf : public ::testing::TestWithParam<const char*> {};

TEST_P(DatabasePdf, AThousandStationsFillHeadedNumberedPagesWithFieldsInColumns) {
    QTemporaryDir dir;
    platform::Folders folders;
    folders.systemFolder = dir.path() + QStringLiteral("/SYSTEM/");
    folders.sessionsFolder = dir.path() + QStringLiteral("/Sessions/");
    StationTable table;
    // Odd slots get "WWWWWW" and even slots get "IIII". In a proportional font a column only lines
    // up if it is placed by position rather than by character count.
    for (int n = 1; n <= kMaxRecords; ++n) {
        // Names of different widths: "W" is three times as wide as "I" in a proportional face.
        static_cast<StationRecord&>(table.slot(n)) = corvalen::testing::member(
            qPrintable(QStringLiteral("K%1").arg(n)), n % 2 ? "WWWWWW" : "IIII", "MEMBER", "HARTFORD");
    }
    // No end marker is written. The end slot alone stops the listing after the last full slot.
    table.setEndSlot(kMaxRecords + 1);
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    prompts.answers = {Answer::No};
    prompts.files = {dir.path() + QStringLiteral("/db.pdf")};
    platform::QtPrinters printers;
    printers.setFont(QFont(QLatin1String(GetParam()), 9));
    DatabaseCommands commands{prompts, printers, folders, clock, table, nullptr};
    const QString pdf = commands.exportDatabasePdf();
    ASSERT_FALSE(pdf.isEmpty());

    const int pageCount = testing::pdfPageCount(pdf);
    EXPECT_GT(pageCount, 20);
    const QList<QStringList> pages = testing::pdfPages(pdf);
    ASSERT_EQ(pages.size(), pageCount);
    QStringList stations;
    for (int p = 0; p < pageCount; ++p) {
        const QStringList& page = pages[p];
        // Each page needs at least the title line, the headings and the page number, with stations
        // in between.
        ASSERT_GT(page.size(), 2);
        EXPECT_EQ(page.first().simplified(), QStringLiteral("STATION DATABASE 3/5/2024"));
        EXPECT_EQ(page.last().simplified(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pageCount));
        EXPECT_EQ(page[1].simplified(), QStringLiteral("SLOT CALL NAME BDAY STATUS CITY LAST IN PICTURE"));
        // Takes everything between the headings line and the page-number line.
        stations << page.mid(2, page.size() - 3);
    }
    ASSERT_EQ(stations.size(), kMaxRecords);
    for (int n = 1; n <= kMaxRecords; ++n)
        EXPECT_EQ(stations[n - 1].simplified(), QStringLiteral("%1. K%1 %2 MEMBER HARTFORD")
                                                    .arg(n)
                                                    .arg(QLatin1String(n % 2 ? "WWWWWW" : "IIII")));

    // Every call, every status and every city starts where its heading does.
    const QList<testing::PdfWord> words = testing::pdfWords(pdf);
    // Returns the x of the first word equal to the heading. If there is none it records a failure
    // and returns 0, so the remaining checks still run and report.
    const auto headingX = [&words](const QString& heading) {
        for (const auto& w : words) {
            if (w.text == heading)
                return w.x;
        }
        ADD_FAILURE() << "no heading " << heading.toStdString();
        return 0.0;
    };
    const double call = headingX(QStringLiteral("CALL"));
    const double name = headingX(QStringLiteral("NAME"));
    const double status = headingX(QStringLiteral("STATUS"));
    const double city = headingX(QStringLiteral("CITY"));
    int checked = 0;
    for (const auto& w : words) {
        // Maps each word to the column it should start in: the call (any word beginning with K),
        // the name, the status, the city, or the heading itself. Every other word, such as SLOT,
        // BDAY, page numbers and title words, gets -1 and is skipped.
        const double expected = w.text.startsWith(QLatin1Char('K')) || w.text == QStringLiteral("CALL") ? call
                                : w.text == QStringLiteral("NAME")                                      ? name
                                : w.text == QStringLiteral("STATUS")   ? status
                                : w.text == QStringLiteral("CITY")     ? city
                                : w.text == QStringLiteral("WWWWWW")   ? name
                                : w.text == QStringLiteral("IIII")     ? name
                                : w.text == QStringLiteral("MEMBER")   ? status
                                : w.text == QStringLiteral("HARTFORD") ? city
                                                                       : -1;
        if (expected < 0)
            continue;
        ++checked;
        ASSERT_NEAR(w.x, expected, 0.5) << w.text.toStdString();
    }
    // Four fields per station plus four headings per page. For example, 30 pages give 4 ×
    // kMaxRecords + 120 checked words.
    EXPECT_EQ(checked, 4 * kMaxRecords + 4 * pageCount);
    testing::renderFirstPage(pdf, testing::testOutputFolder() + QStringLiteral("/database-") +
                                      QString::fromLatin1(GetParam()).remove(QLatin1Char(' ')));
}

// Stations whose fields fill the record, in the 10-point fixed-pitch font on Letter: the row is
// wider than the paper holds from column 30, so it starts further left and ends on the paper, each
// station on one line.
TEST(DatabasePdfWidth, TheWidestStationsFitThePaperOnOneLine) {
    QTemporaryDir dir;
    platform::Folders folders;
    folders.systemFolder = dir.path() + QStringLiteral("/SYSTEM/");
    folders.sessionsFolder = dir.path() + QStringLiteral("/Sessions/");
    QDir().mkpath(folders.systemFolder);
    StationTable table;
    for (int n = 1; n <= 3; ++n) {
        StationRecord r =
            corvalen::testing::member(qPrintable(QStringLiteral("KB%1ABC").arg(n)), "MARGARETHA LYNN",
                                      "NET CONTROL", "NORTH SPRINGFIELD HEIGHTS", "12/31/2026");
        r.birthday = QStringLiteral("12-25");
        static_cast<StationRecord&>(table.slot(n)) = r;
        QFile picture(folders.pictureOf(r.call));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    static_cast<StationRecord&>(table.slot(4)) = corvalen::testing::endMarker();
    table.setEndSlot(4);
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    prompts.answers = {Answer::No};
    prompts.files = {dir.path() + QStringLiteral("/wide.pdf")};
    platform::QtPrinters printers;
    printers.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    DatabaseCommands commands{prompts, printers, folders, clock, table, nullptr};
    const QString pdf = commands.exportDatabasePdf();
    ASSERT_FALSE(pdf.isEmpty());

    // Letter is 8.5 inches wide; less a quarter-inch margin that is 8.25 × 72 = 594 points.
    constexpr double kRightEdgePoints = (8.5 - 0.25) * 72;
    const QList<testing::PdfWord> words = testing::pdfWords(pdf);
    int pictures = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].text != QStringLiteral("Picture"))
            continue;
        // Only the rows' "Picture" counts here; the heading is spelled "PICTURE" and does not
        // match.
        ++pictures;
        EXPECT_LE(words[i].right, kRightEdgePoints + 0.5);
        EXPECT_DOUBLE_EQ(words[i].y, words[i - 1].y); // on the line of the date before it
    }
    // One "Picture" per station, because each of the three has a picture file created above.
    EXPECT_EQ(pictures, 3);
    testing::renderFirstPage(pdf, testing::testOutputFolder() + QStringLiteral("/database-wide"));
}

// One fixed-pitch and one proportional face, so column placement is tested where character counts
// would and would not line up.
INSTANTIATE_TEST_SUITE_P(Fonts, DatabasePdf, ::testing::Values("DejaVu Sans Mono", "DejaVu Sans"));

} // namespace
} // namespace corvalen::stations
