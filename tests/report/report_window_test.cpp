/*
 * Drives the monthly participation report window and its totals editor against a settings file in
 * a temporary home, a fixed clock of 5 March 2024, scripted prompts and a recording printer. The
 * fixture seeds three totals and a cleared reset flag before each test. Each call to open() builds
 * a fresh window over those services, so every call replaces the earlier window and re-reads the
 * store. Tests find widgets by object name, then compare label texts, the store's raw bytes, and
 * what the recording printer or the real PDF renderer received. The message number offered in the
 * number box is followed across openings, prints, exports and a reopened store.
 */
#include "platform/qt_printer.h"
#include "platform/recording_printer.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_window.h"
#include "settings/catalogue.h"
#include "support/print_checks.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace corvalen {
namespace {

using platform::Answer;

class ReportWindowTest : public ::testing::Test {
protected:
    // The config file's folder is created first so the INI store can write into it. Each seed is
    // asserted because every expectation below, such as 3 sessions, 25 check-ins and 4 traffic,
    // comes from these values.
    void SetUp() override {
        QDir().mkpath(QFileInfo(home.folders.configFile).path());
        store = std::make_unique<platform::IniSettingsStore>(home.folders.configFile);
        ASSERT_TRUE(settings::write(*store, settings::kReportSessions, 3));
        ASSERT_TRUE(settings::write(*store, settings::kReportCheckIns, 25));
        ASSERT_TRUE(settings::write(*store, settings::kReportTraffic, 4));
        ASSERT_TRUE(settings::write(*store, settings::kReportResetThisMonth, false));
    }

    // Replacing the unique_ptr destroys any earlier window, so the returned window has read the
    // store as it stands now. The people are the sender SALLY AC7SA and the addressee BOB K0BOB,
    // as the labels below show.
    report::ReportWindow& open() {
        window = std::make_unique<report::ReportWindow>(
            report::ReportWindowServices{*store, prompts, printers, home.folders, clock},
            report::ReportPeople{QStringLiteral("SALLY"), QStringLiteral("AC7SA"), QStringLiteral("BOB"),
                                 QStringLiteral("K0BOB")});
        return *window;
    }
    // Looks up a descendant of the current window by object name; it gives null when no widget of
    // that type has the name.
    template <typename W> W* child(const char* name) const {
        return window->findChild<W*>(QLatin1String(name));
    }
    // Dereferences the lookup directly, so it is only for labels known to exist.
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    // Reads the settings file as bytes so a test can show that a step wrote nothing at all; a file
    // that cannot be opened compares as an empty array.
    QByteArray storeBytes() const {
        QFile f(home.folders.configFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testing::TempHome home;
    std::unique_ptr<platform::IniSettingsStore> store;
    // Every date on the report derives from this: the radiogram date 03/05/24, the month before it
    // (FEBRUARY), and the PDF name Report 240305.pdf.
    platform::FixedClock clock{QDate(2024, 3, 5)};
    platform::ScriptedPrompts prompts;
    platform::RecordingPrinters printers;
    std::unique_ptr<report::ReportWindow> window;
};

TEST_F(ReportWindowTest, EveryLabelOfTheRadiogram) {
    open();
    // Each pair is an object name and its expected text. The totals 3, 25 and 4 appear both in
    // their own labels and among the numbered words, and the empty place of origin must still
    // exist as a label.
    const std::vector<std::pair<const char*, const char*>> labels = {{"lblSessions", "SESSIONS CALLED:"},
                                                                     {"lblSC", "3"},
                                                                     {"Label1", "TOTAL CHECKINS:"},
                                                                     {"lblTchkin", "25"},
                                                                     {"Label2", "TRAFFIC COUNT:"},
                                                                     {"lblTC", "4"},
                                                                     {"lblNumber", "NUMBER"},
                                                                     {"lblPres", "PRECEDENCE"},
                                                                     {"lblPresf", "ROUTINE"},
                                                                     {"lblHX", "HX"},
                                                                     {"lblHXf", "G"},
                                                                     {"lblSOO", "STATION OF ORIGIN"},
                                                                     {"lblSoc", "AC7SA"},
                                                                     {"lblChk", "CHECK"},
                                                                     {"lblCheck", "17"},
                                                                     {"lblPOO", "PLACE OF ORIGIN"},
                                                                     {"lblPOOD", ""},
                                                                     {"lblDate", "DATE"},
                                                                     {"lblDateD", "03/05/24"},
                                                                     {"lblTO", "TO:"},
                                                                     {"lblNetMgr", "BOB  K0BOB"},
                                                                     {"lblWord1", "CORVALEN"},
                                                                     {"lblWord2", "NET"},
                                                                     {"lblWord3", "REPORT"},
                                                                     {"lblWord4", "FOR"},
                                                                     {"lblWord5", "FEBRUARY"},
                                                                     {"lblWord6", "X"},
                                                                     {"lblWord7", "3"},
                                                                     {"lblWord8", "SESSIONS"},
                                                                     {"lblWord9", "CALLED"},
                                                                     {"lblWord10", "X"},
                                                                     {"lblWord11", "25"},
                                                                     {"lblWord12", "CHECKINS"},
                                                                     {"lblWord13", "X"},
                                                                     {"lblWord14", "TRAFFIC"},
                                                                     {"lblWord15", "COUNT"},
                                                                     {"lblWord16", "4"},
                                                                     {"lblWord17", "73"},
                                                                     {"lblWord18", "SALLY"},
                                                                     {"lblWord19", "AC7SA"}};
    // The name is streamed into each failure so a missing or wrong label is identified, and the
    // null assertion stops the text comparison from dereferencing a missing child.
    for (const auto& [name, expected] : labels) {
        ASSERT_NE(child<QLabel>(name), nullptr) << name;
        EXPECT_EQ(text(name), QLatin1String(expected)) << name;
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("CSPN MONTHLY REPORT"));
    EXPECT_EQ(child<QWidget>("fraMR")->property("title").toString(), QStringLiteral("PARTICIPATION REPORT"));
    // The window is shown before grabbing so the saved picture holds a laid-out window.
    window->show();
    ASSERT_TRUE(window->grab().save(testing::testOutputFolder() + QStringLiteral("/report_window.png")));
}

TEST_F(ReportWindowTest, ATotalThatIsNoNumberShowsNought) {
    // Writes raw text under the Report section's Checkins key, bypassing the typed writer, so the
    // window meets a total that does not parse.
    ASSERT_TRUE(store->save(QStringLiteral("Report"), QStringLiteral("Checkins"), QStringLiteral("abc")));
    open();
    // Both the total label and the matching word in the message body fall back to 0.
    EXPECT_EQ(text("lblTchkin"), QStringLiteral("0"));
    EXPECT_EQ(text("lblWord11"), QStringLiteral("0"));
}

TEST_F(ReportWindowTest, PrintWithoutAPrinterIsOffAndAFailureSaysSoAndKeepsTheWindow) {
    // With no printer installed, the print button starts disabled, and calling printReport
    // directly produces no document.
    printers.installed = 0;
    open();
    EXPECT_FALSE(child<QPushButton>("cmdPrint")->isEnabled());
    window->printReport();
    EXPECT_TRUE(printers.documents.empty());

    // Reopening picks up the installed printer. failAtEnd lets the document be built and recorded
    // before it fails, which must raise the error prompt and leave the window open.
    printers.installed = 1;
    printers.failAtEnd = true;
    open().show();
    child<QLineEdit>("TxtNum")->setText(QStringLiteral("12"));
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("PRINTER ERROR - FIX PROBLEM AND TRY AGAIN!"));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(printers.documents.size(), 1u);
    // The failed job is still recorded, so its font and lines can be inspected.
    EXPECT_EQ(printers.documents[0]->font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(printers.documents[0]->lines[2].front().text, QStringLiteral("12")); // the typed number
}

TEST_F(ReportWindowTest, ResetNoLeavesTheStoreAloneYesZeroesItAndOffersNoSecondReset) {
    open();
    const QByteArray before = storeBytes();
    // The scripted No is returned to the confirmation, which must leave the file byte for byte as
    // it was.
    prompts.answers = {Answer::No};
    window->resetReport();
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("DELETE MONTHLY REPORT"));
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("ARE YOU SURE!"));
    EXPECT_EQ(prompts.asked[0].defaultAnswer, Answer::No);

    // Yes zeroes all three totals, stores the month's reset flag as the text True, refreshes the
    // shown labels and disables the reset button.
    prompts.answers = {Answer::Yes};
    window->resetReport();
    EXPECT_EQ(report::storedTotals(*store), (report::ReportTotals{0, 0, 0}));
    EXPECT_EQ(settings::storedText(*store, settings::kReportSessions), QStringLiteral("0"));
    EXPECT_EQ(settings::storedText(*store, settings::kReportResetThisMonth), QStringLiteral("True"));
    EXPECT_EQ(text("lblSC"), QStringLiteral("0"));
    EXPECT_EQ(text("lblTC"), QStringLiteral("0"));
    EXPECT_FALSE(child<QPushButton>("cmdReset")->isEnabled());
}

// The same pages as paper, through the real renderer: read back as text, and one page to look at.
TEST_F(ReportWindowTest, ThePdfHoldsTheRadiogram) {
    // QtPrinters is the real renderer, so this window is built by hand rather than through open(),
    // which uses the recording printers.
    platform::QtPrinters real;
    window = std::make_unique<report::ReportWindow>(
        report::ReportWindowServices{*store, prompts, real, home.folders, clock},
        report::ReportPeople{QStringLiteral("SALLY"), QStringLiteral("AC7SA"), QStringLiteral("BOB"),
                             QStringLiteral("K0BOB")});
    child<QLineEdit>("TxtNum")->setText(QStringLiteral("12"));
    // The scripted file dialog returns this path; the name the dialog was offered is checked after
    // the export.
    prompts.files = {home.dir.path() + QStringLiteral("/report.pdf")};
    const QString pdf = window->exportPdf();
    ASSERT_FALSE(pdf.isEmpty());
    // The offered name is built from the clock date as two-digit year, month and day.
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QStringLiteral("Report 240305.pdf"));
    // pdftotext with -layout keeps each printed row on one text line, and the trailing dash sends
    // it to standard output.
    const QString layout = testing::popplerOutput(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines;
    // Blank lines are dropped and runs of spaces collapsed, so only words and their order are
    // compared, not column positions.
    for (const QString& l : layout.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l.simplified();
    // The page is headed by the window's title and today, and numbered at its foot.
    ASSERT_EQ(lines.size(), 7) << layout.toStdString();
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("CSPN MONTHLY REPORT 3/5/2024"));
    EXPECT_EQ(lines.takeLast(), QStringLiteral("Page 1 of 1"));
    // Between header and footer come the heading row, then the values row with the typed number 12
    // and an empty place of origin, then the address, then the message body wrapped over two
    // lines.
    EXPECT_EQ(lines[0], QStringLiteral("NUMBER PRECEDENCE HX STATION OF ORIGIN CHECK PLACE OF ORIGIN DATE"));
    EXPECT_EQ(lines[1], QStringLiteral("12 ROUTINE G AC7SA 17 03/05/24"));
    EXPECT_EQ(lines[2], QStringLiteral("TO: BOB K0BOB"));
    EXPECT_EQ(lines[3],
              QStringLiteral("CORVALEN NET REPORT FOR FEBRUARY X 3 SESSIONS CALLED X 25 CHECKINS X"));
    EXPECT_EQ(lines[4], QStringLiteral("TRAFFIC COUNT 4 73 SALLY AC7SA")); // the signature on one line
    // A picture of the first page is saved for viewing.
    testing::renderFirstPage(pdf, testing::testOutputFolder() + QStringLiteral("/report"));
}

// The number box offers the number after the last radiogram that went out, printed or as a PDF,
// in this run and after a restart; looking at the report and closing it uses none.
TEST_F(ReportWindowTest, TheNextOpeningOffersTheNumberAfterTheLastOneThatWentOut) {
    // Reads the number box of whichever window is current, since open() replaces it.
    const auto offered = [this] { return child<QLineEdit>("TxtNum")->text(); };
    open().show();
    EXPECT_EQ(offered(), QStringLiteral("1"));
    child<QLineEdit>("TxtNum")->setText(QStringLiteral("41"));
    // Closing after typing 41 sends nothing, so the next opening still offers 1.
    QTest::mouseClick(child<QPushButton>("cmdClose"), Qt::LeftButton);
    open();
    EXPECT_EQ(offered(), QStringLiteral("1"));

    child<QLineEdit>("TxtNum")->setText(QStringLiteral("41"));
    // A successful print records 41 as the last number sent.
    window->printReport();
    EXPECT_EQ(printers.documents.back()->lines[2].front().text, QStringLiteral("41"));
    EXPECT_EQ(offered(), QStringLiteral("41")); // the open window keeps the number it printed
    open();
    EXPECT_EQ(offered(), QStringLiteral("42"));

    window.reset(); // a restart: the store read afresh from its file
    // A new store on the same file shows that the last number reached the disk, not only memory.
    store = std::make_unique<platform::IniSettingsStore>(home.folders.configFile);
    open();
    EXPECT_EQ(offered(), QStringLiteral("42"));
    // An exported PDF counts as sent, like a print, so the number moves on from 42 to 43.
    prompts.files = {home.dir.path() + QStringLiteral("/report.pdf")};
    ASSERT_FALSE(window->exportPdf().isEmpty());
    open();
    EXPECT_EQ(offered(), QStringLiteral("43"));
}

TEST_F(ReportWindowTest, ANumberWhoseRadiogramDidNotGoOutIsNotUsed) {
    // Neither a failed print nor a cancelled save may record a number. The reopened window offers
    // 1, and the last-number setting stays empty.
    printers.failAtEnd = true;
    open();
    child<QLineEdit>("TxtNum")->setText(QStringLiteral("41"));
    window->printReport(); // the printer failed
    ASSERT_EQ(prompts.asked.size(), 1u);
    printers.failAtEnd = false;
    EXPECT_TRUE(window->exportPdf().isEmpty()); // the save dialog cancelled
    open();
    EXPECT_EQ(child<QLineEdit>("TxtNum")->text(), QStringLiteral("1"));
    EXPECT_TRUE(settings::storedText(*store, settings::kReportLastMessageNumber).isEmpty());
}

TEST_F(ReportWindowTest, TheEditorSavesOnlyChangedWholeNumbers) {
    // The editor loads the stored totals into its fields; Save starts disabled and is enabled by a
    // keystroke.
    report::ReportEditor editor(*store, prompts);
    auto* save = editor.findChild<QPushButton*>(QStringLiteral("CmdSave"));
    auto* checkIns = editor.findChild<QLineEdit*>(QStringLiteral("txtCheckins"));
    EXPECT_EQ(checkIns->text(), QStringLiteral("25"));
    EXPECT_FALSE(save->isEnabled());
    // Typing x turns the check-ins text into 25x.
    QTest::keyClicks(checkIns, QStringLiteral("x"));
    EXPECT_TRUE(save->isEnabled());

    const QByteArray before = storeBytes();
    QTest::mouseClick(save, Qt::LeftButton); // "25x" is no total
    // An unparsable total writes nothing and raises one prompt naming the field.
    EXPECT_EQ(storeBytes(), before);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_THAT(prompts.asked[0].text.toStdString(), ::testing::HasSubstr("TOTAL CHECKINS"));

    // A whole number is saved together with the other two totals as they were, and Save stays
    // enabled afterwards.
    checkIns->setText(QStringLiteral("30"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(report::storedTotals(*store), (report::ReportTotals{3, 30, 4}));
    EXPECT_TRUE(save->isEnabled());

    // Typing 1 turns the text into 301; leaving by Exit must not store it.
    QTest::keyClicks(checkIns, QStringLiteral("1"));
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_EQ(report::storedTotals(*store), (report::ReportTotals{3, 30, 4})); // unsaved edit dropped
    editor.show();
    ASSERT_TRUE(editor.grab().save(testing::testOutputFolder() + QStringLiteral("/report_editor.png")));
}

} // namespace
} // namespace corvalen
