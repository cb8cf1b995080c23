// Adding stations: the panel's boxes, their keys and the birthday rule, Save and the check-in.
#include "station_entry_fixture.h"
#include "stations/entry_ui/member_panel.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using testing::member;
using testing::StationEntryWindowTest;

// Four stations fill records 1 to 4 with the end marker at 5; the station added takes record 5 and
// the marker moves to 6.
TEST_F(StationEntryWindowTest, AddTypedAtTheEndMovesTheMarkerAndChecksTheStationIn) {
    ASSERT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});
    action("mnuEditAdd")->trigger();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("ADD"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtCall"));

    // Enter carries the focus from box to box in order, and the call reads upper case once typed.
    type(QStringLiteral("k9new"));
    enterKey();
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K9NEW"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtName"));
    type(QStringLiteral("joe"));
    enterKey();
    // 3-7 is a month-day birthday, accepted, so Enter moves on.
    type(QStringLiteral("3-7"));
    enterKey();
    EXPECT_EQ(QApplication::focusWidget(), box("txtStatus"));
    type(QStringLiteral("x"));
    enterKey();
    type(QStringLiteral("hilo hi"));
    save();

    // The date field is today's, stamped by the check-in that follows the add.
    EXPECT_EQ(record(5), stations::encodeRecord({QStringLiteral("K9NEW"), QStringLiteral("JOE"),
                                                 QStringLiteral("3-7"), QStringLiteral("X"),
                                                 QStringLiteral("HILO HI"), QStringLiteral("12/12/2026")}));
    EXPECT_EQ(record(6), stations::encodeRecord(testing::endMarker()));
    EXPECT_EQ(status(), QStringLiteral("\r\nK9NEW ADDED")); // kept through the check-in
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("5"));
    // The new station is checked in straight after being added, on the line after the net control.
    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K9NEW")));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(child<QLabel>("lblMode")->text().isEmpty());
    // After Save the panel closes, the mode label empties and the focus goes back to the check-in
    // box.
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("TxtChkin"));
}

// Yes blanks record 2 with spaces and deletes W1AW's picture file; the member count drops from 4
// to 3.
TEST_F(StationEntryWindowTest, DeleteYesClearsTheRecordAndTheNextAddReusesTheSlot) {
    enter(QStringLiteral("W1AW"));
    makePicture("W1AW");
    clickItem("lst1", 1);
    prompts.answers = {platform::Answer::Yes};
    action("mnuEditDelete")->trigger();

    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("DELETE RECORD"));
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("DELETE W1AW HIRAM FROM THE DATABASE?"));
    EXPECT_EQ(prompts.asked[0].buttons, platform::Buttons::YesNoCancel);
    // Cancel is the default answer, so a stray Enter deletes nothing.
    EXPECT_EQ(prompts.asked[0].defaultAnswer, platform::Answer::Cancel);
    EXPECT_EQ(record(2), QByteArray(stations::kRecordSize, ' '));
    EXPECT_FALSE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AW"))));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("3"));
    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD DELETED"));
    EXPECT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled()); // no line is selected any more

    // The next add fills the blank record 2 in place: the status says INSERTED rather than ADDED,
    // and the file does not grow.
    const qint64 size = fileSize();
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K2NEW"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK2NEW INSERTED"));
    EXPECT_EQ(record(2).left(5), QByteArray("K2NEW"));
    EXPECT_EQ(fileSize(), size);
}

// setText skips the box's own leave check, so this shows that Save checks the call itself: ABCDEF
// is refused, nothing is written and the panel closes.
TEST_F(StationEntryWindowTest, SaveChecksTheCallAndAnExistingCallIsStillCheckedIn) {
    const qint64 size = fileSize();
    action("mnuEditAdd")->trigger();
    box("txtCall")->setText(QStringLiteral("ABCDEF")); // as if its own check had been passed by
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nABCDEF  INVALID CALL"));
    EXPECT_EQ(fileSize(), size);
    EXPECT_FALSE(panelShown());

    // K1ABC already has record 3, so Save checks that station in instead of adding it, changing
    // only the date at byte 62; the ding rings once for each refusal.
    const QByteArray bob = record(3);
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k1abc"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nCALL ALREADY EXISTS"));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(record(3).left(62), bob.left(62)); // only the check-in's date changed
    EXPECT_EQ(record(3).mid(62), QByteArray("12/12/2026"));
    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K1ABC")));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound(), home.folders.dingSound()));

    action("mnuEditAdd")->trigger();
    type(QStringLiteral("KA1B")); // its only digit third
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nKA1B ADDED"));
}

// The call box drops the dash and the bang, the name box drops digits, and the birthday box keeps
// only digits and the dash.
TEST_F(StationEntryWindowTest, BoxesTakeOnlyTheirKeysInUpperCaseAsTyped) {
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k1-a!b"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K1AB"));
    QTest::keyClick(box("txtCall"), Qt::Key_Backspace);
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K1A"));
    box("txtName")->setFocus();
    type(QStringLiteral("jo3e"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("JOE"));
    box("txtBDay")->setFocus();
    type(QStringLiteral("1a2-5x"));
    EXPECT_EQ(box("txtBDay")->text(), QStringLiteral("12-5"));
    // Caps Lock on, Shift held for the first letter; then a letter put in between two others.
    box("txtCS")->setFocus();
    // The keys arrive with the case inverted from what is meant, and the box still stores CORVALIS
    // all upper case.
    type(QStringLiteral("cORVALIS"));
    EXPECT_EQ(box("txtCS")->text(), QStringLiteral("CORVALIS"));
    QTest::keyClick(box("txtCS"), Qt::Key_Left);
    QTest::keyClick(box("txtCS"), Qt::Key_Left);
    type(QStringLiteral("l"));
    // CORVALIS leaves the caret at 8; two Lefts bring it to 6, between L and I; the inserted l
    // makes CORVALLIS and leaves the caret just after it, at 7.
    EXPECT_EQ(box("txtCS")->text(), QStringLiteral("CORVALLIS"));
    EXPECT_EQ(box("txtCS")->cursorPosition(), 7);
}

// Going back into a box keeps what it holds, selected: typing replaces it, leaving it keeps it.
TEST_F(StationEntryWindowTest, ABoxGoneBackIntoKeepsItsTextSelected) {
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k9new"));
    enterKey();
    type(QStringLiteral("joe"));
    enterKey();
    type(QStringLiteral("3-7"));
    enterKey();
    type(QStringLiteral("x"));
    // The click goes back to the filled birthday box; Enter then moves on to the status box
    // already holding X.
    QTest::mouseClick(box("txtBDay"), Qt::LeftButton); // back to the birthday, then on again
    ASSERT_EQ(QApplication::focusWidget(), box("txtBDay"));
    enterKey();
    ASSERT_EQ(QApplication::focusWidget(), box("txtStatus"));
    // Going back into a box selects what it holds, so typing there would replace X.
    EXPECT_EQ(box("txtStatus")->selectedText(), QStringLiteral("X"));
    save();
    // The city was never typed, so it is blank, and the date is today's from the check-in.
    EXPECT_EQ(record(5),
              stations::encodeRecord({QStringLiteral("K9NEW"), QStringLiteral("JOE"), QStringLiteral("3-7"),
                                      QStringLiteral("X"), QString(), QStringLiteral("12/12/2026")}));

    // The edit begins at the name, selected; a click selects as well, though the click itself puts
    // the caret where it lands.
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    ASSERT_EQ(QApplication::focusWidget(), box("txtName"));
    // The selection may come only after the focus event has been handled, so the check polls for
    // it.
    EXPECT_TRUE(testing::waitUntil([&] { return box("txtName")->selectedText() == QStringLiteral("JOE"); }));
    type(QStringLiteral("joseph"));
    QTest::mouseClick(box("txtStatus"), Qt::LeftButton);
    QTest::mouseClick(box("txtName"), Qt::LeftButton);
    EXPECT_TRUE(
        testing::waitUntil([&] { return box("txtName")->selectedText() == QStringLiteral("JOSEPH"); }));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD UPDATED"));
    // Only the first 62 bytes are compared, since the date part is left as it was.
    EXPECT_EQ(record(5).left(62),
              stations::encodeRecord({QStringLiteral("K9NEW"), QStringLiteral("JOSEPH"),
                                      QStringLiteral("3-7"), QStringLiteral("X"), QString(), QString()})
                  .left(62));
}

// K12 is refused when its box is left: the box is emptied, the ding rings and the focus comes
// back.
TEST_F(StationEntryWindowTest, ACallRefusedWhenItsBoxIsLeftIsClearedWithTheDing) {
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k12"));
    box("txtName")->setFocus();
    EXPECT_EQ(status(), QStringLiteral("\r\nK12  INVALID CALL"));
    EXPECT_TRUE(box("txtCall")->text().isEmpty());
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound()));
    // The focus returns to the call box later, so the check polls for it.
    EXPECT_TRUE(testing::waitUntil([&] { return QApplication::focusWidget() == box("txtCall"); }));
}

// The callsign test lets "K7 AB" through, but no call a station is given may hold a blank.
TEST_F(StationEntryWindowTest, ANewCallWithABlankInsideIsRefusedAndTypedAgain) {
    // The blank passes the callsign test itself, so the panel refuses it on its own, both when the
    // box is left and at Save.
    const qint64 size = fileSize();
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k7 ab"));
    box("txtName")->setFocus();
    EXPECT_EQ(status(), QStringLiteral("\r\nK7 AB  INVALID CALL"));
    EXPECT_TRUE(box("txtCall")->text().isEmpty());
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::focusWidget() == box("txtCall"); }));

    type(QStringLiteral("k7 ab"));
    box("txtName")->setText(QStringLiteral("AL"));
    // Save checks the call too, refusing it while keeping the name already in its box and writing
    // nothing.
    save(); // the call box not left before the click
    EXPECT_EQ(status(), QStringLiteral("\r\nK7 AB  INVALID CALL"));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(box("txtCall")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box("txtCall"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("AL"));
    EXPECT_EQ(fileSize(), size);
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound(), home.folders.dingSound()));
    type(QStringLiteral("k7ab"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK7AB ADDED"));
    // K7AB fills four of the call field's six characters, so two spaces come before the name.
    EXPECT_EQ(record(5).left(9), QByteArray("K7AB  AL "));

    // Row 1 is K7AB, checked in by the add just made.
    clickItem("lst1", 1);
    action("mnuChgCall")->trigger();
    type(QStringLiteral("k7 ac"));
    // Tab leaves the new-call box, which runs the same check as leaving the call box in Add.
    QTest::keyClick(box("TxtNew"), Qt::Key_Tab); // leaving the box
    EXPECT_EQ(status(), QStringLiteral("\r\nK7 AC  INVALID CALL"));
    ASSERT_TRUE(testing::waitUntil([&] { return QApplication::focusWidget() == box("TxtNew"); }));
    type(QStringLiteral("k7 ac"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK7 AC  INVALID CALL"));
    EXPECT_TRUE(box("TxtNew")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box("TxtNew"));
    // The refused renames leave record 5 as it was.
    EXPECT_EQ(record(5).left(6), QByteArray("K7AB  "));
}

// One typed birthday and whether Enter accepts it.
struct BirthdayEntry {
    const char* typed;
    bool movesOn;
};

class BirthdayEntryTest : public StationEntryWindowTest,
                          public ::testing::WithParamInterface<BirthdayEntry> {};

// An accepted birthday keeps its text and passes the focus on; a refused one is cleared, keeps the
// focus and is named in the status line.
TEST_P(BirthdayEntryTest, EnterMovesOnToStatusOrClearsTheBox) {
    action("mnuEditAdd")->trigger();
    box("txtBDay")->setFocus();
    type(QLatin1String(GetParam().typed));
    enterKey();
    if (GetParam().movesOn) {
        EXPECT_EQ(QApplication::focusWidget(), box("txtStatus"));
        EXPECT_EQ(box("txtBDay")->text(), QLatin1String(GetParam().typed));
    } else {
        EXPECT_EQ(QApplication::focusWidget(), box("txtBDay"));
        EXPECT_TRUE(box("txtBDay")->text().isEmpty());
        EXPECT_EQ(status(), QStringLiteral("\r\n") + QLatin1String(GetParam().typed) +
                                QStringLiteral("  INVALID BIRTHDAY"));
    }
}

// A month alone, 12, is accepted; 13-1 has month 13, 0-5 month 0, 1-32 day 32, and 1225 no dash,
// so all four are refused.
INSTANTIATE_TEST_SUITE_P(Shapes, BirthdayEntryTest,
                         ::testing::Values(BirthdayEntry{"3-7", true}, BirthdayEntry{"3-17", true},
                                           BirthdayEntry{"12-7", true}, BirthdayEntry{"12-25", true},
                                           BirthdayEntry{"12", true}, BirthdayEntry{"13-1", false},
                                           BirthdayEntry{"0-5", false}, BirthdayEntry{"1-32", false},
                                           BirthdayEntry{"1225", false}));

// In Edit, as in Add, a bad birthday is cleared and named once its box is left.
TEST_F(StationEntryWindowTest, ABirthdayIsCheckedWhenLeftAndAtSave) {
    enter(QStringLiteral("W1AW"));
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    box("txtBDay")->setFocus();
    type(QStringLiteral("0-5"));
    box("txtCS")->setFocus();
    EXPECT_TRUE(box("txtBDay")->text().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("\r\n0-5  INVALID BIRTHDAY"));

    const QByteArray before = record(2);
    // setText skips the leave check, so Save finds 13-1 itself, keeps the panel open and leaves
    // record 2 as it was.
    box("txtBDay")->setText(QStringLiteral("13-1")); // the box not left before the click
    save();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(box("txtBDay")->text().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("\r\n13-1  INVALID BIRTHDAY"));
    EXPECT_EQ(record(2), before);
}

} // namespace
} // namespace corvalen
