// The wizard's pages and commands without a window: digit grouping, the summary line, the start-up
// destination and the page flow driven through a scripted view.
#include "sfx/wizard/command_line.h"
#include "sfx/wizard/destination.h"
#include "sfx/wizard/summary.h"
#include "sfx/wizard/wizard_flow.h"

#include <functional>
#include <gmock/gmock.h>
#include <set>

namespace corvalen::sfx::wizard {
namespace {

using ::testing::ElementsAre;

// Each case pairs a total with the text groupDigits must give for it. In the last case,
// 1002003004005 is expected as "1002,003,004,005", with no comma before the leading "1002", so the
// expected text never has more than three separators.
struct Grouping {
    std::uint64_t total;
    const char* text;
};

class DigitGrouping : public ::testing::TestWithParam<Grouping> {};

TEST_P(DigitGrouping, GroupsOfThreeFromTheRight) {
    EXPECT_EQ(groupDigits(GetParam().total), GetParam().text);
}

// The totals sit on both sides of each width where a comma first appears: 999 and 1000, 999999 and
// 1000005, 999999999 and 1000000000. Zero is expected to give "0", not an empty string.
INSTANTIATE_TEST_SUITE_P(Totals, DigitGrouping,
                         ::testing::Values(Grouping{0, "0"}, Grouping{7, "7"}, Grouping{999, "999"},
                                           Grouping{1000, "1,000"}, Grouping{65536, "65,536"},
                                           Grouping{999999, "999,999"}, Grouping{1000005, "1,000,005"},
                                           Grouping{999999999, "999,999,999"},
                                           Grouping{1000000000, "1,000,000,000"},
                                           Grouping{4294967295u, "4,294,967,295"},
                                           Grouping{1002003004005ull, "1002,003,004,005"}));

// When the first argument is true, the count and total are ignored and the fixed multi-volume
// sentence comes back. Otherwise a zero count still gives the full sentence, with "0" for both
// numbers.
TEST(SummaryLine, CountAndGroupedTotalOrTheMultiVolumeLine) {
    EXPECT_EQ(summaryLine(false, 3, 1000005), "This archive contains 3 file(s) totaling 1,000,005 bytes");
    EXPECT_EQ(summaryLine(false, 0, 0), "This archive contains 0 file(s) totaling 0 bytes");
    EXPECT_EQ(summaryLine(true, 12, 5000), "This is a multi-volume self-extracting archive.");
}

// The header's destination wins outright. With an empty header, an unattended bundle gets "." and
// any other gets the temp folder, falling back to "C:\" when the temp folder is absent or empty.
TEST(InitialDestination, HeaderThenDotWhenUnattendedThenTempThenDriveC) {
    EXPECT_EQ(initialDestination("C:\\Corvalen Net\\System", true, "/tmp/x"), "C:\\Corvalen Net\\System");
    EXPECT_EQ(initialDestination("", true, "/tmp/x"), ".");
    EXPECT_EQ(initialDestination("", false, "/tmp/x"), "/tmp/x");
    EXPECT_EQ(initialDestination("", false, std::nullopt), "C:\\");
    EXPECT_EQ(initialDestination("", false, ""), "C:\\");
}

// One command-line case: the arguments, whether a bundle path may follow, and the part of the
// reason readCommandLine is expected to report.
struct Line {
    std::vector<std::string> arguments;
    bool takesBundlePath;
    const char* error; // a part of the reason, or "" when the line is read
};

class CommandLines : public ::testing::TestWithParam<Line> {};

TEST_P(CommandLines, AWrongLineIsRefusedWithItsReason) {
    const CommandLine line = readCommandLine(GetParam().arguments, GetParam().takesBundlePath);
    EXPECT_THAT(line.error, ::testing::HasSubstr(GetParam().error));
    // HasSubstr with an empty part matches any error at all. This line is what makes an empty
    // expected part mean the line was read with no error.
    EXPECT_EQ(line.error.empty(), *GetParam().error == '\0') << line.error;
}

// Options take their value only after "=". "--force-destination" and "--allow" written bare are
// unknown options, and an empty value after "=" is refused with its own reason. A second
// positional, or any positional when no bundle path is taken, is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLines,
    ::testing::Values(Line{{}, true, ""}, Line{{"bundle.exe"}, true, ""},
                      Line{{"--allow=*.jpg", "--no-command", "--help"}, false, ""},
                      Line{{"--force-destination"}, true, "unknown option --force-destination"},
                      Line{{"--force-destination="}, true, "needs a folder"},
                      Line{{"--force-destination=/a", "--force-destination=/b"}, true, "given twice"},
                      Line{{"--allow="}, true, "needs a file name pattern"},
                      Line{{"--allow", "*.jpg"}, true, "unknown option --allow"},
                      Line{{"-x"}, true, "unknown option -x"}, Line{{"a.exe", "b.exe"}, true, "one bundle"},
                      Line{{"a.exe"}, false, "takes no file"}));

// The picture update's full line: every --allow pattern is kept in the order given, --no-command
// clears runCommand, and the trailing positional becomes the bundle.
TEST(CommandLine, ThePictureUpdatesLineConfinesTheBundle) {
    const CommandLine line =
        readCommandLine({"--force-destination=/home/op/Corvalen Net/System", "--allow=*.jpg", "--allow=*.png",
                         "--allow=PixDate.txt", "--no-command", "/tmp/Snapcrate.exe"},
                        true);
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.policy.forcedDestination, std::filesystem::path("/home/op/Corvalen Net/System"));
    EXPECT_THAT(line.policy.allowedNames, ElementsAre("*.jpg", "*.png", "PixDate.txt"));
    EXPECT_FALSE(line.policy.runCommand);
    EXPECT_EQ(line.bundle, "/tmp/Snapcrate.exe");
    EXPECT_FALSE(line.helpWanted);

    // An empty line leaves the defaults: no forced destination, no allow patterns, commands run,
    // and no bundle.
    const CommandLine plain = readCommandLine({}, true);
    EXPECT_FALSE(plain.policy.forcedDestination);
    EXPECT_THAT(plain.policy.allowedNames, ::testing::IsEmpty());
    EXPECT_TRUE(plain.policy.runCommand);
    EXPECT_FALSE(plain.bundle);
}

// A view and an extraction side that record what the flow asks of them and answer from a script.
class Recorder : public WizardView, public ExtractionSide {
public:
    // Pages are logged by their numeric value. In these tests "page 1" follows Next from the
    // welcome page, and "page 3" is the page Finish is pressed on.
    void showPage(Page page) override { log.push_back("page " + std::to_string(int(page))); }
    std::string editText() const override { return edit; }
    void setEditText(const std::string& text) override { edit = text; }
    void closeWindow() override { log.push_back("close"); }
    std::optional<std::string> pickFolder() override { return picked; }
    bool askCreateFolder(const std::string& folder) override {
        log.push_back("ask create " + folder);
        return createAnswer;
    }
    void showFolderCreationError(const std::string& folder) override {
        log.push_back("folder error " + folder);
    }
    bool confirmAbort() override {
        log.push_back("confirm abort");
        return abortAnswer;
    }

    // A folder exists only if the script listed it or makeFolder succeeded for it earlier.
    bool folderExists(const std::string& folder) override { return existing.count(folder) > 0; }
    bool makeFolder(const std::string& folder) override {
        log.push_back("make " + folder);
        if (!makeSucceeds)
            return false;
        existing.insert(folder);
        return true;
    }
    // Any scripted commands run before extract returns, as if the operator acted while the
    // extraction was still running. The scripted end is returned after them.
    ExtractionEnd extract(const std::string& folder) override {
        log.push_back("extract " + folder);
        if (duringExtraction)
            duringExtraction();
        return extractEnd;
    }
    void requestAbort() override { log.push_back("abort"); }
    void extractUnattended(const std::string& folder) override { log.push_back("unattended " + folder); }
    void openPostCommand(const std::string& folder) override { log.push_back("open command in " + folder); }

    std::vector<std::string> log;
    std::string edit;
    std::optional<std::string> picked;
    std::set<std::string> existing;
    bool createAnswer = true;
    bool makeSucceeds = true;
    bool abortAnswer = false;
    ExtractionEnd extractEnd = ExtractionEnd::Finished;
    std::function<void()> duringExtraction;
};

// The one Recorder serves as both the view and the extraction side, so a single log shows the
// order of every call.
class Flow : public ::testing::Test {
protected:
    WizardFlow make(WizardFlow::Options options) { return WizardFlow(r, r, std::move(options)); }
    Recorder r;
};

// The first Next fills the edit with the starting folder. Going Back and then Next again must
// offer the text that was typed, not the starting folder again.
TEST_F(Flow, BackKeepsTheTypedFolderAndNextOffersItAgain) {
    WizardFlow flow = make({"/start", false, false});
    flow.start();
    flow.command(kNext);
    EXPECT_EQ(r.edit, "/start");
    r.edit = "/typed";
    flow.command(kBack);
    EXPECT_EQ(flow.page(), Page::Welcome);
    r.edit.clear();
    flow.command(kNext);
    EXPECT_EQ(flow.page(), Page::Destination);
    EXPECT_EQ(r.edit, "/typed");
}

// Declining creation must neither call makeFolder nor leave the page, and the typed text must stay
// in the edit.
TEST_F(Flow, AnsweringNoToCreateStaysOnTheDestinationPageWithTheTypedText) {
    r.createAnswer = false;
    WizardFlow flow = make({"/start", false, false});
    flow.start();
    flow.command(kNext);
    r.edit = "/missing";
    flow.command(kNext);
    EXPECT_EQ(flow.page(), Page::Destination);
    EXPECT_EQ(r.edit, "/missing");
    EXPECT_THAT(r.log, ElementsAre("page 0", "page 1", "ask create /missing"));
}

// A failed makeFolder is reported once and leaves the operator on the destination page to try
// again.
TEST_F(Flow, AFolderThatCannotBeMadeIsReportedAndThePageStays) {
    r.makeSucceeds = false;
    WizardFlow flow = make({"/nowhere", false, false});
    flow.start();
    flow.command(kNext);
    flow.command(kNext);
    EXPECT_EQ(flow.page(), Page::Destination);
    EXPECT_THAT(r.log, ElementsAre("page 0", "page 1", "ask create /nowhere", "make /nowhere",
                                   "folder error /nowhere"));
}

// No question is asked for a folder that exists, yet the log still shows makeFolder called for it.
// On the last page, kCancel acts as Finish: it opens the command in the destination first and then
// closes the window.
TEST_F(Flow, AnExistingFolderIsNotQuestionedAndTheExtractionEndsOnTheLastPage) {
    r.existing = {"/dest"};
    WizardFlow flow = make({"/dest", false, false});
    flow.start();
    flow.command(kNext);
    flow.command(kNext);
    EXPECT_EQ(flow.page(), Page::Complete);
    EXPECT_THAT(r.log, ElementsAre("page 0", "page 1", "make /dest", "page 2", "extract /dest", "page 3"));
    r.log.clear();
    flow.command(kCancel); // "Finish"
    EXPECT_THAT(r.log, ElementsAre("open command in /dest", "close"));
}

// An aborted extraction closes the window straight from the extracting page, so the flow's page
// stays Extracting.
TEST_F(Flow, AnAbortedExtractionClosesTheWindowWithoutTheLastPage) {
    r.existing = {"/dest"};
    r.extractEnd = ExtractionEnd::Aborted;
    WizardFlow flow = make({"/dest", false, false});
    flow.start();
    flow.command(kNext);
    flow.command(kNext);
    EXPECT_EQ(r.log.back(), "close");
    EXPECT_EQ(flow.page(), Page::Extracting);
}

// A declined confirmation does nothing, and Enter does nothing on the extracting page. A confirmed
// Escape requests the abort, but extract still returns Finished here, so the last page follows.
TEST_F(Flow, CancelWhileExtractingAbortsOnlyWhenTheOperatorConfirms) {
    r.existing = {"/dest"};
    WizardFlow flow = make({"/dest", false, false});
    r.duringExtraction = [&] {
        r.abortAnswer = false;
        flow.command(kCancel); // "Continue"
        flow.key(Key::Enter);  // nothing on the extracting page
        r.abortAnswer = true;
        flow.key(Key::Escape); // "Cancel"
    };
    flow.start();
    flow.command(kNext);
    flow.command(kNext);
    EXPECT_THAT(r.log, ElementsAre("page 0", "page 1", "make /dest", "page 2", "extract /dest",
                                   "confirm abort", "confirm abort", "abort", "page 3"));
}

// The engine reports success during extract and extract also returns Finished, yet "page 3" is
// logged only once.
TEST_F(Flow, TheEnginesSuccessMessageShowsTheLastPageOnce) {
    r.existing = {"/dest"};
    WizardFlow flow = make({"/dest", false, false});
    r.duringExtraction = [&] { flow.extractionFinished(); };
    flow.start();
    flow.command(kNext);
    flow.command(kNext);
    EXPECT_THAT(r.log, ElementsAre("page 0", "page 1", "make /dest", "page 2", "extract /dest", "page 3"));
}

// With both flags set, the flow opens on the destination page with Back hidden and ignored. Enter
// acts as Next there. The missing folder is asked about and made, then the unattended extraction
// runs instead of the wizard's, and the window closes.
TEST_F(Flow, OpenedAfterAFailedUnattendedRunItStartsOnTheDestinationAndRetriesUnattended) {
    WizardFlow flow = make({"/dest", true, true});
    flow.start();
    EXPECT_EQ(flow.page(), Page::Destination);
    EXPECT_TRUE(flow.backHidden());
    flow.command(kBack);
    EXPECT_EQ(flow.page(), Page::Destination);
    r.edit = "/other";
    flow.key(Key::Enter);
    EXPECT_THAT(r.log,
                ElementsAre("page 1", "ask create /other", "make /other", "unattended /other", "close"));
}

// A cancelled folder dialog, where pickFolder returns nothing, leaves the edit untouched.
TEST_F(Flow, BrowseReplacesTheTextOnlyWhenAFolderIsChosen) {
    WizardFlow flow = make({"/start", false, false});
    flow.start();
    flow.command(kNext);
    flow.command(kBrowse);
    EXPECT_EQ(r.edit, "/start");
    r.picked = "/chosen";
    flow.command(kBrowse);
    EXPECT_EQ(r.edit, "/chosen");
}

struct KeyCase {
    Page page;
    Key key;
    // It is compared with the last entry of the log.
    const char* effect; // the last thing the flow did
};

class Keys : public Flow, public ::testing::WithParamInterface<KeyCase> {};

// One Next reaches the destination page. A second Next runs the whole extraction synchronously,
// since the folder already exists, and lands on the last page. Enter on the destination page
// therefore ends with "page 3".
TEST_P(Keys, EnterIsNextOrFinishAndEscapeIsCancel) {
    r.existing = {"/dest"};
    WizardFlow flow = make({"/dest", false, false});
    flow.start();
    if (GetParam().page >= Page::Destination)
        flow.command(kNext);
    if (GetParam().page == Page::Complete)
        flow.command(kNext);
    r.log.clear();
    flow.key(GetParam().key);
    // Guards the call to back() below, which would be undefined on an empty log.
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.back(), GetParam().effect);
}

INSTANTIATE_TEST_SUITE_P(Pages, Keys,
                         ::testing::Values(KeyCase{Page::Welcome, Key::Enter, "page 1"},
                                           KeyCase{Page::Welcome, Key::Escape, "close"},
                                           KeyCase{Page::Destination, Key::Enter, "page 3"},
                                           KeyCase{Page::Destination, Key::Escape, "close"},
                                           KeyCase{Page::Complete, Key::Enter, "close"},
                                           KeyCase{Page::Complete, Key::Escape, "close"}));

} // namespace
} // namespace corvalen::sfx::wizard
