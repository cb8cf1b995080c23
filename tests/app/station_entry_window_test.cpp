// The member panel and the Edit menu on the main window, with the station file checked on disk.
#include "main_window_fixture.h"
#include "stations/entry_ui/member_panel.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using testing::member;

class StationEntryWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {member("N2XYZ", "ANN", "TUE", "ALBANY NY", "11/03/2026"),
                                   member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"),
                                   member("K1ABC", "BOB", "", "SUN CITY AZ", "11/02/2026"),
                                   member("W4NC", "NED", "", "RALEIGH NC", "11/05/2026")});
        afterFirstRun(false); // automatic insertion on
        setNetControlToday(QStringLiteral("ANN"), QStringLiteral("N2XYZ"));
        open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString status() const { return child<QLabel>("lblStatus")->text(); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QWidget* panel() const { return child<QWidget>("fraAdd"); }
    QByteArray record(int n) const { return testing::recordOnDisk(home.folders.stationFile(), n); }
    qint64 fileSize() const { return QFileInfo(home.folders.stationFile()).size(); }
    void save() { QTest::mouseClick(child<QPushButton>("cmdSave"), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(child<QPushButton>("cmdCancel"), Qt::LeftButton); }
    // Keys as the operator types them, into the box that has the focus.
    void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void enterKey() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void makePicture(const char* call) const {
        QFile f(home.folders.pictureOf(QLatin1String(call)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The stations on the list's lines, by call.
    QStringList lineCalls() const {
        QStringList calls;
        for (const QString& l : lines("lst1"))
            calls.append(l.trimmed().section(QLatin1Char(' '), 0, 0));
        return calls;
    }
};

TEST_F(StationEntryWindowTest, AddTypedAtTheEndMovesTheMarkerAndChecksTheStationIn) {
    ASSERT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});
    action("mnuEditAdd")->trigger();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("ADD"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtCall"));

    type(QStringLiteral("k9new"));
    enterKey();
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K9NEW"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtName"));
    type(QStringLiteral("joe"));
    enterKey();
    type(QStringLiteral("3-7"));
    enterKey();
    EXPECT_EQ(QApplication::focusWidget(), box("txtStatus"));
    type(QStringLiteral("x"));
    enterKey();
    type(QStringLiteral("hilo hi"));
    save();

    EXPECT_EQ(record(5), stations::encodeRecord({QStringLiteral("K9NEW"), QStringLiteral("JOE"),
                                                 QStringLiteral("3-7"), QStringLiteral("X"),
                                                 QStringLiteral("HILO HI"), QStringLiteral("12/12/2026")}));
    EXPECT_EQ(record(6), stations::encodeRecord(testing::endMarker()));
    EXPECT_EQ(status(), QStringLiteral("\r\nK9NEW ADDED")); // kept through the check-in
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("5"));
    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K9NEW")));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(child<QLabel>("lblMode")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("TxtChkin"));
}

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
    EXPECT_EQ(prompts.asked[0].defaultAnswer, platform::Answer::Cancel);
    EXPECT_EQ(record(2), QByteArray(stations::kRecordSize, ' '));
    EXPECT_FALSE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AW"))));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("3"));
    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD DELETED"));
    EXPECT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled()); // no line is selected any more

    const qint64 size = fileSize();
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K2NEW"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK2NEW INSERTED"));
    EXPECT_EQ(record(2).left(5), QByteArray("K2NEW"));
    EXPECT_EQ(fileSize(), size);
}

TEST_F(StationEntryWindowTest, SaveChecksTheCallAndAnExistingCallIsStillCheckedIn) {
    const qint64 size = fileSize();
    action("mnuEditAdd")->trigger();
    box("txtCall")->setText(QStringLiteral("ABCDEF")); // as if its own check had been passed by
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nABCDEF  INVALID CALL"));
    EXPECT_EQ(fileSize(), size);
    EXPECT_FALSE(panel()->isVisible());

    const QByteArray bob = record(3);
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k1abc"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nCALL ALREADY EXISTS"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(record(3).left(62), bob.left(62)); // only the check-in's date changed
    EXPECT_EQ(record(3).mid(62), QByteArray("12/12/2026"));
    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K1ABC")));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound(), home.folders.dingSound()));

    action("mnuEditAdd")->trigger();
    type(QStringLiteral("KA1B")); // its only digit third
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nKA1B ADDED"));
}

TEST_F(StationEntryWindowTest, BoxesTakeOnlyTheirKeysAndUpperCaseWhenLeft) {
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k1-a!b"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("k1ab"));
    QTest::keyClick(box("txtCall"), Qt::Key_Backspace);
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("k1a"));
    box("txtName")->setFocus();
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K1A"));
    type(QStringLiteral("jo3e"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("joe"));
    box("txtBDay")->setFocus();
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("JOE"));
    type(QStringLiteral("1a2-5x"));
    EXPECT_EQ(box("txtBDay")->text(), QStringLiteral("12-5"));
}

TEST_F(StationEntryWindowTest, ACallRefusedWhenItsBoxIsLeftIsClearedWithTheDing) {
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("k12"));
    box("txtName")->setFocus();
    EXPECT_EQ(status(), QStringLiteral("\r\nK12  INVALID CALL"));
    EXPECT_TRUE(box("txtCall")->text().isEmpty());
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box("txtCall"); }, 1000));
}

struct BirthdayEntry {
    const char* typed;
    bool movesOn;
};

class BirthdayEntryTest : public StationEntryWindowTest,
                          public ::testing::WithParamInterface<BirthdayEntry> {};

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
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BirthdayEntryTest,
                         ::testing::Values(BirthdayEntry{"3-7", true}, BirthdayEntry{"3-17", true},
                                           BirthdayEntry{"12-7", true}, BirthdayEntry{"12-25", true},
                                           BirthdayEntry{"12", true}, BirthdayEntry{"13-1", false},
                                           BirthdayEntry{"0-5", false}, BirthdayEntry{"1-32", false},
                                           BirthdayEntry{"1225", false}));

TEST_F(StationEntryWindowTest, ABirthdayIsCheckedWhenLeftAndAtSave) {
    enter(QStringLiteral("W1AW"));
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    box("txtBDay")->setFocus();
    type(QStringLiteral("0-5"));
    box("txtCS")->setFocus();
    EXPECT_TRUE(box("txtBDay")->text().isEmpty());

    const QByteArray before = record(2);
    box("txtBDay")->setText(QStringLiteral("13-1")); // the box not left before the click
    save();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(box("txtBDay")->text().isEmpty());
    EXPECT_EQ(record(2), before);
}

TEST_F(StationEntryWindowTest, EditAfterACancelledAddRewritesTheLineAndKeepsTheDate) {
    enter(QStringLiteral("W1AW"));
    const QByteArray date = record(2).mid(62);
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K3NEW"));
    cancel();
    EXPECT_FALSE(panel()->isVisible());

    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("EDIT"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("HIRAM"));
    box("txtCS")->setFocus();
    box("txtCS")->selectAll();
    type(QStringLiteral("hartford ct"));
    save();

    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD UPDATED"));
    EXPECT_EQ(lines("lst1").at(1), QStringLiteral(" W1AW HIRAM   HARTFORD CT"));
    EXPECT_EQ(window->net().lines().at(1), QStringLiteral(" W1AW HIRAM   HARTFORD CT"));
    EXPECT_EQ(record(2),
              stations::encodeRecord(member("W1AW", "HIRAM", "", "HARTFORD CT", "")).left(62) + date);
    EXPECT_EQ(record(5), stations::encodeRecord(testing::endMarker())); // nothing added
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(StationEntryWindowTest, DeleteNoTakesOnlyTheLineBackAndTheStationMayCheckInAgain) {
    for (const char* call : {"W1AW", "K1ABC"})
        enter(QLatin1String(call));
    ASSERT_EQ(record(2).mid(62), QByteArray("12/12/2026"));
    clickItem("lst1", 1);
    prompts.answers = {platform::Answer::No};
    action("mnuEditDelete")->trigger();

    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K1ABC")));
    // The third line moved up into second place.
    EXPECT_EQ(window->net().slotAtLine(1), 1);
    EXPECT_EQ(window->net().slotAtLine(2), 3);
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("2"));
    EXPECT_EQ(record(2).mid(62), QByteArray("11/01/2026"));
    EXPECT_EQ(record(2).left(4), QByteArray("W1AW"));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("4"));
    enter(QStringLiteral("W1AW"));
    EXPECT_EQ(lineCalls().last(), QStringLiteral("W1AW"));
}

TEST_F(StationEntryWindowTest, ANetControlIsNeverDeletedButACityNamedForADayIsNoBar) {
    enter(QStringLiteral("K1ABC"));
    clickItem("lst1", 0);
    prompts.answers = {platform::Answer::Yes};
    action("mnuEditDelete")->trigger();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, QStringLiteral("CANNOT DELETE NET CONTROL"));
    auto* line = child<QLabel>("lblStatus");
    EXPECT_EQ(line->palette().color(line->foregroundRole()), QColor(255, 0, 0));
    EXPECT_TRUE(line->font().bold());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(status(), QStringLiteral("\r\nCANNOT DELETE NET CONTROL"));
    EXPECT_EQ(lineCalls().size(), 2);
    EXPECT_EQ(record(1).left(5), QByteArray("N2XYZ"));

    clickItem("lst1", 1); // " K1ABC BOB   SUN CITY AZ"
    prompts.answers = {platform::Answer::Yes};
    action("mnuEditDelete")->trigger();
    EXPECT_EQ(record(3), QByteArray(stations::kRecordSize, ' '));
    EXPECT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});

    clickItem("lst1", 0); // the net control once more, answered No: only the line goes
    prompts.answers = {platform::Answer::No};
    action("mnuEditDelete")->trigger();
    EXPECT_TRUE(lines("lst1").isEmpty());
    EXPECT_EQ(record(1).left(5), QByteArray("N2XYZ"));
}

TEST_F(StationEntryWindowTest, ChangeCallNeedsALineThenRenamesTheRecordTheLineAndThePicture) {
    action("mnuChgCall")->trigger();
    EXPECT_EQ(status(), QStringLiteral("\r\nYou must select a call to change"));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound()));
    EXPECT_FALSE(panel()->isVisible());

    enter(QStringLiteral("W1AW"));
    makePicture("W1AW");
    clickItem("lst1", 1);
    action("mnuChgCall")->trigger();
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("CHANGE CALL"));
    EXPECT_EQ(child<QLabel>("lblCall")->text(), QStringLiteral("OLD CALL"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(QApplication::focusWidget(), box("TxtNew"));
    EXPECT_FALSE(box("txtName")->isVisible());

    type(QStringLiteral("k1abc")); // already a station's call
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nCALL ALREADY EXISTS"));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(box("TxtNew")->text().isEmpty());
    // Giving the check-in box the focus keeps the panel in its mode.
    child<QLineEdit>("TxtChkin")->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), box("TxtNew"));

    type(QStringLiteral("w1ax"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nW1AW CHANGED TO W1AX"));
    EXPECT_EQ(record(2), stations::encodeRecord(member("W1AX", "HIRAM", "", "NEWINGTON CT", "12/12/2026")));
    EXPECT_EQ(lines("lst1").at(1), QStringLiteral(" W1AX HIRAM   NEWINGTON CT"));
    EXPECT_EQ(window->net().lines().at(1), QStringLiteral(" W1AX HIRAM   NEWINGTON CT"));
    EXPECT_FALSE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AW"))));
    EXPECT_TRUE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AX"))));
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(StationEntryWindowTest, EditAndDeleteWaitForALineAndForThePanelToClose) {
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[1]->menu()->objectName(), QStringLiteral("mnuEdit"));
    EXPECT_FALSE(action("mnuEditEdit")->isEnabled());
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled());
    clickItem("lst1", 0);
    EXPECT_TRUE(action("mnuEditEdit")->isEnabled());
    EXPECT_TRUE(action("mnuEditDelete")->isEnabled());
    action("mnuEditAdd")->trigger();
    EXPECT_FALSE(action("mnuEditEdit")->isEnabled());
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled());
    EXPECT_FALSE(action("mnuChgCall")->isEnabled());
    cancel();
    EXPECT_TRUE(action("mnuEditDelete")->isEnabled());

    clickItem("lst1", 0, Qt::RightButton);
    auto* list = child<QListWidget>("lst1");
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuKey);
    auto* popup = child<QMenu>("mnuEdit");
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 1000));
    EXPECT_FALSE(action("mnuEditAdd")->isEnabled());
    popup->close();
    clickItem("lst1", 0);
    EXPECT_TRUE(action("mnuEditAdd")->isEnabled());
}

TEST_F(StationEntryWindowTest, AnUnknownCallClickedIsAddedWithItsDetailsAndCheckedIn) {
    enter(QStringLiteral("K7NEW"));
    clickItem("lstNF", 0);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K7NEW"));
    EXPECT_FALSE(box("txtCall")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box("txtName"));
    type(QStringLiteral("kim"));
    clickItem("lst1", 0); // passes the focus through the check-in box: the details come first
    EXPECT_EQ(QApplication::focusWidget(), box("txtName"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("KIM")); // kept, upper-cased as it was left
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK7NEW ADDED"));
    EXPECT_EQ(lineCalls().last(), QStringLiteral("K7NEW"));
    EXPECT_EQ(record(5).left(9), QByteArray("K7NEW KIM"));
}

TEST_F(StationEntryWindowTest, AFailedWriteKeepsThePanelOpenWithWhatWasTyped) {
    QFile::remove(home.folders.stationFile()); // gone since the start: record writes never make one
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K2NEW"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK2NEW NOT SAVED - DATABASE NOT UPDATED"));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K2NEW"));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("4"));
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().title, QStringLiteral("DATABASE WRITE FAILED"));
}

TEST_F(StationEntryWindowTest, ScreenshotsOfThePanelInEachMode) {
    enter(QStringLiteral("W1AW"));
    clickItem("lst1", 1);
    const QString folder = testing::testOutputFolder();
    const QSize size = window->size();
    action("mnuEditAdd")->trigger();
    EXPECT_EQ(window->size(), size); // the panel needs no more room than the window has
    type(QStringLiteral("K9NEW"));
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/station_entry_add.png")));
    cancel();
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/station_entry_edit.png")));
    cancel();
    clickItem("lst1", 1);
    action("mnuChgCall")->trigger();
    type(QStringLiteral("W1AX"));
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/station_entry_change_call.png")));
}

} // namespace
} // namespace corvalen
