/*
 * Tests of the main window's check-in path, driven the way an operator drives it. Before each test
 * the fixture writes a nine-member station file and marks the first run as done. Each test then
 * opens the window and enters calls through the call box, or sends keys and clicks. It reads back
 * the log list lst1, the status label, the counters, the sounds played and the records on disk. A
 * parameterised suite writes its own station file instead and checks the status notice's size at
 * several screen widths.
 */
#include "main_window_fixture.h"
#include "session/session_journal.h"
#include "session/ui/checkin_controller.h"
#include "session/ui/picture_box.h"
#include "session/ui/top_anchored_list.h"
#include "support/wait.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace corvalen {
namespace {

// The calls are chosen for the suggestion tests: K1ABC, K5ABD, W6CAB and K7A resemble the unknown
// calls entered later, and W8AB has only a two-letter suffix.
class CheckInWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    // The file is written before any test calls open(), so the window's load finds these nine
    // members. Each member carries its own last date, so a test can tell a rewritten record from
    // its neighbours.
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"),
                                   testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "11/02/2026"),
                                   testing::member("N2XYZ", "ANN", "WED", "ALBANY NY", "11/03/2026"),
                                   testing::member("KB3SAT", "SAM", "SAT", "DOVER DE", "11/04/2026"),
                                   testing::member("W4NC", "NED", "", "RALEIGH NC", "11/05/2026"),
                                   testing::member("K5ABD", "ABE", "", "TYLER TX", "11/06/2026"),
                                   testing::member("W6CAB", "CAL", "", "FRESNO CA", "11/07/2026"),
                                   testing::member("K7A", "AL", "", "BEND OR", "11/08/2026"),
                                   testing::member("W8AB", "AB", "", "OHIO OH", "11/09/2026")});
        // The window then starts without a check-in of its own, so lst1 stays empty until a test
        // enters a call.
        afterFirstRun(true);
    }

    // The window writes each notice after a "\r\n", so the expected texts below all begin with it.
    QString status() const { return child<QLabel>("lblStatus")->text(); }
};

TEST_F(CheckInWindowTest, LowerCaseCallWithSpacesIsLoggedAndWrittenToItsRecord) {
    open();
    // The blanks around the call are dropped and its letters upper-cased before the lookup; the
    // logged line is a blank, the call, the name padded to its field, and the town.
    enter(QStringLiteral("  k1abc "));
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K1ABC BOB   ROCKPORT ME")));
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QLineEdit>("TxtChkin")->text().isEmpty());
    // Record 2 belongs to K1ABC, and its bytes from offset 62 hold the date, which the check-in
    // sets to the run's date. Record 1 shows that the neighbouring record keeps its own date.
    EXPECT_EQ(testing::recordOnDisk(home.folders.stationFile(), 2).mid(62), QByteArray("12/12/2026"));
    EXPECT_EQ(testing::recordOnDisk(home.folders.stationFile(), 1).mid(62), QByteArray("11/01/2026"));
    EXPECT_TRUE(sound.played.isEmpty());
}

// Each refusal plays the ding and leaves the list and the check-in count as they were.
TEST_F(CheckInWindowTest, DuplicateAndInvalidCallsAreRejectedWithTheDing) {
    open();
    enter(QStringLiteral("K1ABC"));
    enter(QStringLiteral("K1ABC"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE"));
    enter(QStringLiteral("k1"));
    // "k1" is too short to be a call; it is echoed upper-cased, followed by two blanks.
    EXPECT_EQ(status(), QStringLiteral("\r\nK1  INVALID CALL"));
    EXPECT_EQ(lines("lst1").size(), 1);
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound(), home.folders.dingSound()));
    enter(QStringLiteral("W1AW"));
    EXPECT_EQ(window->net().slotAtLine(2), 1);
}

// Every key that ends a line ends a call: Return, Keypad Enter, the Linefeed key (key 0x0A with
// the text "\n", as the X keyboard sends it; what typing "\n" sends) and Ctrl+J (barcode readers).
TEST_F(CheckInWindowTest, EveryLineEndKeyEndsACall) {
    open();
    auto* box = child<QLineEdit>("TxtChkin");
    // One line-end key to test: its key code, its modifiers, the text its event carries, and the
    // call typed before it.
    struct End {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* call;
    };
    const End ends[] = {{"Return", Qt::Key_Return, {}, "\r", "w1aw"},
                        {"Keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "k1abc"},
                        {"Linefeed", 0x0a, {}, "\n", "w4nc"},
                        {"Ctrl+J", Qt::Key_J, Qt::ControlModifier, "\n", "k5abd"}};
    for (const End& end : ends) {
        box->setFocus();
        QTest::keyClicks(box, QLatin1String(end.call));
        // A raw QKeyEvent carries both the key code and the text, so the Linefeed case can be sent
        // exactly as code 0x0a with "\n".
        QKeyEvent press(QEvent::KeyPress, end.key, end.modifiers, QLatin1String(end.text));
        QCoreApplication::sendEvent(box, &press);
        EXPECT_TRUE(box->text().isEmpty()) << end.name;
        // QList::value gives an empty string when the list is empty, so a missing line fails this
        // check instead of reading out of range.
        EXPECT_TRUE(
            lines("lst1")
                .value(lines("lst1").size() - 1)
                .startsWith(QLatin1Char(' ') + QString::fromLatin1(end.call).toUpper() + QLatin1Char(' ')))
            << end.name;
    }
    // Four calls give four lines and no sound, so none of the four line ends was refused.
    EXPECT_EQ(lines("lst1").size(), 4);
    EXPECT_TRUE(sound.played.isEmpty());
}

// The call box takes no more than a call's six characters (blanks around them aside): the key
// that would make it longer is refused with the ding, so calls whose line end went missing cannot
// pile up into one text.
TEST_F(CheckInWindowTest, TheCallBoxRefusesAKeyBeyondTheLongestCall) {
    open();
    auto* box = child<QLineEdit>("TxtChkin");
    box->setFocus();
    // Ten keys are typed. After "kb3sat" the 'w' and the '7' are refused, each with a ding, while
    // the closing blank is still taken because blanks do not count towards the six characters.
    QTest::keyClicks(box, QStringLiteral(" kb3satw7 "));
    EXPECT_EQ(box->text(), QStringLiteral(" kb3sat "));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound(), home.folders.dingSound()));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" KB3SAT SAM  SAT DOVER DE")));
}

TEST_F(CheckInWindowTest, UnknownCallsAccumulateWithSuggestionsUntilClear) {
    open();
    enter(QStringLiteral("K9ABC"));
    EXPECT_EQ(status(), QStringLiteral("\r\nK9ABC NOT FOUND"));
    // An unknown call plays the tada sound, not the ding, and its call stays listed in lstNF.
    EXPECT_THAT(sound.played, ElementsAre(home.folders.tadaSound()));
    // Same suffix, first two letters, and the same letters in another order; never the two-letter W8AB.
    EXPECT_THAT(lines("lstSG"),
                ElementsAre(QStringLiteral("K1ABC"), QStringLiteral("K5ABD"), QStringLiteral("W6CAB")));
    // A second unknown call is added below the first in lstNF, and its own suggestion K7A joins
    // the earlier three in lstSG.
    enter(QStringLiteral("N0Q"));
    EXPECT_THAT(lines("lstNF"), ElementsAre(QStringLiteral("K9ABC"), QStringLiteral("N0Q")));
    EXPECT_THAT(lines("lstSG"), ElementsAre(QStringLiteral("K1ABC"), QStringLiteral("K5ABD"),
                                            QStringLiteral("W6CAB"), QStringLiteral("K7A")));
    // The unknown-call list keeps the 10-point font it was designed with.
    EXPECT_EQ(child<QListWidget>("lstNF")->font().pointSize(), 10);
    EXPECT_TRUE(lines("lst1").isEmpty());

    // cmdHide is the CLEAR button: it empties both lists and the status line together.
    QTest::mouseClick(child<QPushButton>("cmdHide"), Qt::LeftButton);
    EXPECT_TRUE(lines("lstNF").isEmpty());
    EXPECT_TRUE(lines("lstSG").isEmpty());
    EXPECT_TRUE(status().isEmpty());
}

TEST_F(CheckInWindowTest, ClickingASuggestionChecksItInUnlessAutoInsertIsDisabled) {
    open();
    // The option is on when the window first opens, so clicking a suggestion only selects it.
    ASSERT_TRUE(window->optionAction(app::Option::DisableAutoInsert)->isChecked());
    enter(QStringLiteral("K9ABC"));
    clickItem("lstSG", 0);
    EXPECT_TRUE(lines("lst1").isEmpty());

    // Triggering the action turns the option off. The suggestion at row 0, still listed after the
    // first click, is then checked in by the second click.
    window->optionAction(app::Option::DisableAutoInsert)->trigger();
    clickItem("lstSG", 0);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K1ABC BOB   ROCKPORT ME")));
}

TEST_F(CheckInWindowTest, FifthCheckInScrollsTheNewestFourToTheTop) {
    open();
    auto* list = child<session::TopAnchoredList>("lst1");
    for (const char* call : {"W1AW", "K1ABC", "N2XYZ", "W4NC"})
        enter(QLatin1String(call));
    EXPECT_EQ(list->topIndex(), 0);
    enter(QStringLiteral("K5ABD"));
    EXPECT_EQ(list->topIndex(), 1);
}

// The newest four lines stay at the top of the view after every change of the list: a take-back
// and a new list as well as an added line.
TEST_F(CheckInWindowTest, TheNewestLinesStayInViewWhenTheListShrinks) {
    open().show();
    auto* list = child<session::TopAnchoredList>("lst1");
    for (const char* call : {"W1AW", "K1ABC", "N2XYZ", "W4NC", "K5ABD", "W6CAB"})
        enter(QLatin1String(call));
    ASSERT_EQ(list->topIndex(), 2);
    ASSERT_TRUE(
        window->workspace().net().takeBackLine(6, window->workspace().table(), window->workspace().file()));
    EXPECT_EQ(list->topIndex(), 1);
    ASSERT_TRUE(
        window->workspace().net().takeBackLine(1, window->workspace().table(), window->workspace().file()));
    EXPECT_EQ(list->topIndex(), 0);
    window->workspace().net().restartList();
    enter(QStringLiteral("K7A"));
    EXPECT_EQ(list->topIndex(), 0);
    // After a restarted list and one new entry, row 0 must lie inside the viewport, not only be
    // the top index.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0)).topLeft()));
}

// A notice of the start-up load stays through the first check-in, but never hides that check-in's
// own refusal.
TEST_F(CheckInWindowTest, AKeptStartUpNoticeDoesNotHideADuplicate) {
    {
        // The block's scope closes both the journal and the file before the window opens and reads
        // them.
        session::SessionJournal journal(home.folders.sessionJournal());
        session::SessionState s;
        s.lines = {session::lineFromText(QStringLiteral(" K1ABC BOB   ROCKPORT ME"), 2)};
        // One replacing change whose state holds K1ABC's line, so a restored session already has
        // K1ABC checked in.
        ASSERT_TRUE(journal.record({session::SessionChange::Kind::Replaced, 0, 0, {}, s}, s).ok());
        QFile f(home.folders.sessionJournal());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\x05\x00"); // a record cut short by the crash
    }
    // The one scripted answer accepts the window's offer at start, as the status checked next
    // shows.
    prompts.answers = {platform::Answer::Yes};
    open();
    ASSERT_THAT(status().toStdString(), HasSubstr("SESSION RESTORED UP TO DAMAGE"));
    enter(QStringLiteral("K1ABC"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE"));
}

// The traffic count, a suggestion and an unknown call without the mouse.
TEST_F(CheckInWindowTest, TrafficSuggestionsAndUnknownCallsAnswerTheKeyboard) {
    open().show();
    window->activateWindow();
    // Key events only reach the focused widget once the window is active, so the test waits for
    // that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* box = child<QLineEdit>("TxtChkin");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(box, Qt::Key_Plus, Qt::KeypadModifier);
    // Keypad plus adds one and keypad minus takes one away: one plus one minus one leaves 1. The
    // keys are not typed into the box.
    QTest::keyClick(box, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(child<QLabel>("lblTraffic")->text(), QStringLiteral("1"));
    EXPECT_TRUE(box->text().isEmpty());
    QTest::keyClick(box, Qt::Key_F8);
    QTest::keyClick(box, Qt::Key_F8);
    // F8 adds and F7 subtracts, starting from the 1 left by the keypad keys: 1 + 1 + 1 − 1 = 2.
    // The window's net holds the same figure as the label.
    QTest::keyClick(box, Qt::Key_F7);
    EXPECT_EQ(child<QLabel>("lblTraffic")->text(), QStringLiteral("2"));
    EXPECT_EQ(window->net().traffic(), 2);

    window->optionAction(app::Option::DisableAutoInsert)->trigger(); // suggestions check in
    enter(QStringLiteral("K9ABC"));
    auto* suggestions = child<QListWidget>("lstSG");
    suggestions->setFocus();
    suggestions->setCurrentRow(1);
    // Return on row 1 checks in the second suggestion for K9ABC, which is K5ABD.
    QTest::keyClick(suggestions, Qt::Key_Return);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K5ABD ABE   TYLER TX")));

    auto* unknown = child<QListWidget>("lstNF");
    unknown->setFocus();
    unknown->setCurrentRow(0);
    // Enter on an unknown call opens the member panel with that call filled in, ready to add it.
    QTest::keyClick(unknown, Qt::Key_Enter);
    EXPECT_TRUE(child<QWidget>("fraAdd")->isVisible());
    EXPECT_EQ(child<QLineEdit>("txtCall")->text(), QStringLiteral("K9ABC"));
}

// CLEAR from the keyboard: Alt+L, and Tab from the lists to it with the space bar; a call typed
// while it has the focus goes on in the call box. Alt+C, which no control answers while the member
// panel is closed, types nothing into the call box.
TEST_F(CheckInWindowTest, ClearIsReachedFromTheKeyboardAndAltCTypesNothing) {
    open().show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* box = child<QLineEdit>("TxtChkin");
    auto* clear = child<QPushButton>("cmdHide");
    enter(QStringLiteral("K9ABC"));
    ASSERT_FALSE(lines("lstSG").isEmpty());
    QTest::keyClick(box, Qt::Key_L, Qt::AltModifier);
    // The access key presses the button as a click does, after showing it pressed.
    EXPECT_TRUE(testing::waitUntil([&] { return lines("lstNF").isEmpty(); }));
    EXPECT_TRUE(lines("lstSG").isEmpty());

    enter(QStringLiteral("K9ABC"));
    auto* suggestions = child<QListWidget>("lstSG");
    suggestions->setFocus();
    QTest::keyClick(suggestions, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), clear);
    // Keys typed while CLEAR has the focus go to the call box, and the focus moves there with
    // them.
    QTest::keyClicks(clear, QStringLiteral("w1"));
    EXPECT_EQ(box->text(), QStringLiteral("w1"));
    EXPECT_EQ(QApplication::focusWidget(), box);
    clear->setFocus();
    // The space bar presses the focused button. CLEAR empties the unknown calls and hands the
    // focus back to the call box.
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_TRUE(lines("lstNF").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box);

    QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
    // The box still holds only "w1": Alt+C added no letter.
    EXPECT_EQ(box->text(), QStringLiteral("w1"));
}

// One screen width, the call that brings up a net control notice there, and the point size the
// notice must then have.
struct NoticeFontCase {
    const char* call;
    int screenWidth;
    const char* notice;
    int expectedPointSize; // 0: the design size stays
};

// This fixture has no SetUp of its own; each case writes its two-member station file inside the
// test.
class NetControlNoticeWindowTest : public ::testing::TestWithParam<NoticeFontCase>,
                                   protected testing::MainWindowFixture {};

TEST_P(NetControlNoticeWindowTest, ShowsTheNoticeWithTheScreenWidthFontRule) {
    const auto& c = GetParam();
    testing::writeStationFile(home.folders.stationFile(), {testing::member("KB3SAT", "SAM", "SAT"),
                                                           testing::member("N2XYZ", "ANN", "WED")});
    afterFirstRun(true);
    // The size given to open() is the screen size the window works with; only its width differs
    // between the cases.
    open(QSize(c.screenWidth, 768));
    auto* status = child<QLabel>("lblStatus");
    // The design size is read before the entry, because the notice may change the label's font.
    const int designSize = status->font().pointSize();
    enter(QLatin1String(c.call));
    EXPECT_EQ(status->text(), QStringLiteral("\r\n") + QLatin1String(c.notice));
    EXPECT_EQ(status->font().pointSize(), c.expectedPointSize ? c.expectedPointSize : designSize);
    EXPECT_FALSE(status->isHidden());
}

// At 800 pixels the Saturday notice drops to 14 points, while at 1024 it keeps the design size.
// The longer Wednesday notice takes 14 points even at 1024.
INSTANTIATE_TEST_SUITE_P(Screens, NetControlNoticeWindowTest,
                         ::testing::Values(NoticeFontCase{"KB3SAT", 800, "SATURDAY NET CONTROL", 14},
                                           NoticeFontCase{"KB3SAT", 1024, "SATURDAY NET CONTROL", 0},
                                           NoticeFontCase{"N2XYZ", 1024, "WEDNESDAY NET CONTROL", 14}));

TEST_F(CheckInWindowTest, PictureShownForStationsButNotForTodaysNetControl) {
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(home.folders.pictureOf(QStringLiteral("K1ABC"))));
    ASSERT_TRUE(picture.save(home.folders.pictureOf(QStringLiteral("W1AW"))));
    // W1AW is made today's net control, so its picture, though on file, is not shown.
    setNetControlToday(QStringLiteral("HIRAM"), QStringLiteral("W1AW"));
    open();
    auto* image = child<session::PictureBox>("Image1");
    enter(QStringLiteral("W1AW"));
    EXPECT_TRUE(image->isHidden());
    enter(QStringLiteral("K1ABC"));
    EXPECT_FALSE(image->isHidden());
    EXPECT_FALSE(image->picture().isNull());
    enter(QStringLiteral("N2XYZ")); // no picture on file: nothing shown, no message
    EXPECT_TRUE(image->isHidden());
    EXPECT_TRUE(prompts.asked.empty());
    // Row 1 of lst1 is K1ABC's line, since W1AW's line is row 0.
    clickItem("lst1", 1); // the line of K1ABC shows its picture again
    EXPECT_FALSE(image->isHidden());
    // A click on the picture hides it.
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(image->isHidden());
}

TEST_F(CheckInWindowTest, AStationFileRemovedDuringTheRunIsNotMadeAgain) {
    open();
    QFile::remove(home.folders.stationFile());
    // The check-in is still logged and the station file is not recreated. One critical prompt
    // reports that the record could not be written.
    enter(QStringLiteral("K1ABC"));
    EXPECT_EQ(lines("lst1").size(), 1);
    EXPECT_EQ(status(), QStringLiteral("\r\nK1ABC LOGGED - DATABASE NOT UPDATED"));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].icon, platform::Icon::Critical);
    EXPECT_FALSE(QFile::exists(home.folders.stationFile()));
}

TEST_F(CheckInWindowTest, LoadShowsMembersAndStationsPurgedAtThisStart) {
    // The run's date is 12/12/2026, and 2025 and 2026 have 365 days each, so 12/12/2024 lies
    // exactly 730 days back and is purged. One day later is kept, as is a member with no date.
    testing::writeStationFile(home.folders.stationFile(),
                              {testing::member("W1AW", "HIRAM", "", "", "12/13/2024"), // 729 days: kept
                               testing::member("K1ABC", "BOB", "", "", "12/12/2024"),  // 730 days: purged
                               testing::member("N2XYZ", "ANN")});
    open();
    // Two members are left, W1AW and N2XYZ. The purged K1ABC is listed with its name in lstDS.
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("2"));
    EXPECT_THAT(lines("lstDS"), ElementsAre(QStringLiteral("K1ABC BOB")));
    // The title carries the run's date and, with no network in the test, the no-connection note in
    // place of a database date.
    EXPECT_EQ(
        window->windowTitle(),
        QStringLiteral(
            "Corvalen Net Version 5 B7.8.4  12/12/2026 - Current dB Date: NO INTERNET CONNECTION DETECTED"));
}

TEST_F(CheckInWindowTest, CheckInBoxHasAFivePixelBlockCaret) {
    open();
    auto* box = child<QLineEdit>("TxtChkin");
    // The style answers the text-cursor width for this box in particular, so other line edits are
    // not affected.
    EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box), 5);
}

TEST_F(CheckInWindowTest, ScreenshotAfterFiveCheckIns) {
    setNetControlToday(QStringLiteral("SAM"), QStringLiteral("KB3SAT"));
    ASSERT_TRUE(settings::write(*settings, settings::kDisableAutoInsert, false));
    ASSERT_TRUE(settings::write(*settings, settings::kNetManagerName, QStringLiteral("HIRAM")));
    ASSERT_TRUE(settings::write(*settings, settings::kNetManagerCall, QStringLiteral("W1AW")));
    QImage picture(300, 360, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 160));
    picture.save(home.folders.pictureOf(QStringLiteral("W4NC")));
    // The screen is given as 1280×1024, but the window is resized to 1200×740 before the shot.
    open(QSize(1280, 1024));
    window->resize(1200, 740);
    window->show();
    // K9ABC is unknown and is never logged, so it stays out of the count of five lines below.
    enter(QStringLiteral("K9ABC"));
    for (const char* call : {"W1AW", "K1ABC", "N2XYZ", "W4NC"})
        enter(QLatin1String(call));
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    EXPECT_EQ(lines("lst1").size(), 5); // the net control from the start, and four more
    const QImage shot = window->grab().toImage();
    shot.save(testing::testOutputFolder() + QStringLiteral("/main_window_five_checkins.png"));
    // The newest station's picture fills much of its place (its shape kept), drawn over whatever
    // shares it. Pictures are JPEG files: their colours come back within a step or two.
    auto* image = child<session::PictureBox>("Image1");
    const QRect place(image->mapTo(window.get(), QPoint(0, 0)), image->size());
    // The allowed difference is the sum of the three channels' differences, at most 6 in all.
    const auto isPicture = [](QColor c) {
        return std::abs(c.red() - 70) + std::abs(c.green() - 110) + std::abs(c.blue() - 160) <= 6;
    };
    int shown = 0;
    // QRect's bottom and right are inclusive, so the loops run through the last row and column of
    // the picture's place.
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            shown += isPicture(shot.pixelColor(x, y));
    // More than a third of the place's pixels must be in the picture's colour.
    EXPECT_GT(shown, place.width() * place.height() / 3);
}

} // namespace
} // namespace corvalen
