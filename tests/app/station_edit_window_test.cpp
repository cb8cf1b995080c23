// Editing, deleting and renaming stations from the station list, and the menus that open the panel.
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

// The cancelled Add must leave nothing behind: the Edit that follows works on the chosen line's
// station, and Save rewrites that station's record where it stands, so no record is added and the
// end marker does not move.
TEST_F(StationEntryWindowTest, EditAfterACancelledAddRewritesTheLineAndKeepsTheDate) {
    enter(QStringLiteral("W1AW"));
    // Bytes 62 onward of a record hold the last check-in date, which enter() has just set to
    // today; the edit must carry it through untouched.
    const QByteArray date = record(2).mid(62);
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K3NEW"));
    cancel();
    EXPECT_FALSE(panelShown());

    // Row 0 of lst1 is today's net control, checked in at load, so W1AW, entered second, sits at
    // row 1.
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("EDIT"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(box("txtName")->text(), QStringLiteral("HIRAM"));
    EXPECT_EQ(QApplication::focusWidget(), box("txtName")); // the edit begins at the name
    box("txtCS")->setFocus();
    // Selecting the old city first makes the typed text replace it rather than join it; the
    // lower-case keys are stored upper case.
    box("txtCS")->selectAll();
    type(QStringLiteral("hartford ct"));
    save();

    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD UPDATED"));
    EXPECT_EQ(lines("lst1").at(1), QStringLiteral(" W1AW HIRAM   HARTFORD CT"));
    EXPECT_EQ(session::lineText(window->net().line(2)), QStringLiteral(" W1AW HIRAM   HARTFORD CT"));
    // member() is given no date here, so only the first 62 bytes of its encoding are used, and the
    // date is the one saved from the record before the edit.
    EXPECT_EQ(record(2),
              stations::encodeRecord(member("W1AW", "HIRAM", "", "HARTFORD CT", "")).left(62) + date);
    // With four stations on file the end marker is record 5; an add left over from the cancelled
    // panel would have pushed it to record 6.
    EXPECT_EQ(record(5), stations::encodeRecord(testing::endMarker())); // nothing added
    EXPECT_FALSE(panelShown());
}

TEST_F(StationEntryWindowTest, DeleteNoTakesOnlyTheLineBackAndTheStationMayCheckInAgain) {
    for (const char* call : {"W1AW", "K1ABC"})
        enter(QLatin1String(call));
    // Checking in stamped W1AW's record with today's date in place of the 11/01/2026 it was
    // written with.
    ASSERT_EQ(record(2).mid(62), QByteArray("12/12/2026"));
    clickItem("lst1", 1);
    // No answers the delete prompt without touching the file: only the check-in line is taken
    // back.
    prompts.answers = {platform::Answer::No};
    action("mnuEditDelete")->trigger();

    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K1ABC")));
    // The third line moved up into second place.
    EXPECT_EQ(window->net().slotAtLine(1), 1);
    EXPECT_EQ(window->net().slotAtLine(2), 3);
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("2"));
    // Taking the line back also takes back the check-in's date stamp, so the record again holds
    // the date it had before.
    EXPECT_EQ(record(2).mid(62), QByteArray("11/01/2026"));
    EXPECT_EQ(record(2).left(4), QByteArray("W1AW"));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("4"));
    // With its line gone W1AW is no longer a duplicate and may be entered again, landing on the
    // last line.
    enter(QStringLiteral("W1AW"));
    EXPECT_EQ(lineCalls().last(), QStringLiteral("W1AW"));
}

// Row 0 is the net control N2XYZ; even after Yes a second prompt refuses the delete, so two
// prompts are asked in all.
TEST_F(StationEntryWindowTest, ANetControlIsNeverDeletedButACityNamedForADayIsNoBar) {
    enter(QStringLiteral("K1ABC"));
    clickItem("lst1", 0);
    prompts.answers = {platform::Answer::Yes};
    action("mnuEditDelete")->trigger();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, QStringLiteral("CANNOT DELETE NET CONTROL"));
    auto* line = child<QLabel>("lblStatus");
    // The refusal stands out in bold red on the status line.
    EXPECT_EQ(line->palette().color(line->foregroundRole()), QColor(255, 0, 0));
    EXPECT_TRUE(line->font().bold());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(status(), QStringLiteral("\r\nCANNOT DELETE NET CONTROL"));
    // Both lines are kept and record 1 still holds N2XYZ.
    EXPECT_EQ(lineCalls().size(), 2);
    EXPECT_EQ(record(1).left(5), QByteArray("N2XYZ"));

    clickItem("lst1", 1); // " K1ABC BOB   SUN CITY AZ"
    prompts.answers = {platform::Answer::Yes};
    // K1ABC's city begins with a day's abbreviation, yet Yes goes through for it, unlike for the
    // net control above.
    action("mnuEditDelete")->trigger();
    // A deleted record is overwritten with spaces where it stands; the records after it are not
    // shifted up.
    EXPECT_EQ(record(3), QByteArray(stations::kRecordSize, ' '));
    EXPECT_EQ(lineCalls(), QStringList{QStringLiteral("N2XYZ")});

    clickItem("lst1", 0); // the net control once more, answered No: only the line goes
    prompts.answers = {platform::Answer::No};
    action("mnuEditDelete")->trigger();
    EXPECT_TRUE(lines("lst1").isEmpty());
    EXPECT_EQ(record(1).left(5), QByteArray("N2XYZ"));
}

// With no line selected, Change Call only rings the ding and shows the message; the panel stays
// closed.
TEST_F(StationEntryWindowTest, ChangeCallNeedsALineThenRenamesTheRecordTheLineAndThePicture) {
    action("mnuChgCall")->trigger();
    EXPECT_EQ(status(), QStringLiteral("\r\nYou must select a call to change"));
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound()));
    EXPECT_FALSE(panelShown());

    enter(QStringLiteral("W1AW"));
    // makePicture only creates an empty file under the picture name, which is enough to check that
    // the rename moves it.
    makePicture("W1AW");
    clickItem("lst1", 1);
    action("mnuChgCall")->trigger();
    EXPECT_EQ(child<QLabel>("lblMode")->text(), QStringLiteral("CHANGE CALL"));
    EXPECT_EQ(child<QLabel>("lblCall")->text(), QStringLiteral("OLD CALL"));
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W1AW"));
    // In this mode the focus starts in the new-call box and the name box is hidden.
    EXPECT_EQ(QApplication::focusWidget(), box("TxtNew"));
    EXPECT_FALSE(box("txtName")->isVisible());

    // k1abc upper-cases to K1ABC, already record 3, so the rename is refused and the new-call box
    // emptied for another try.
    type(QStringLiteral("k1abc")); // already a station's call
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nCALL ALREADY EXISTS"));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(box("TxtNew")->text().isEmpty());
    // Giving the check-in box the focus keeps the panel in its mode.
    child<QLineEdit>("TxtChkin")->setFocus();
    // The focus is pulled back to the new-call box, so the check-in box cannot take over while the
    // panel is open.
    EXPECT_EQ(QApplication::focusWidget(), box("TxtNew"));

    type(QStringLiteral("w1ax"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nW1AW CHANGED TO W1AX"));
    // Record 2 keeps its name, city and date, the date being today's from the enter() above; only
    // the call changes.
    EXPECT_EQ(record(2), stations::encodeRecord(member("W1AX", "HIRAM", "", "NEWINGTON CT", "12/12/2026")));
    EXPECT_EQ(lines("lst1").at(1), QStringLiteral(" W1AX HIRAM   NEWINGTON CT"));
    EXPECT_EQ(session::lineText(window->net().line(2)), QStringLiteral(" W1AX HIRAM   NEWINGTON CT"));
    // The station's picture file is renamed along with its call.
    EXPECT_FALSE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AW"))));
    EXPECT_TRUE(QFile::exists(home.folders.pictureOf(QStringLiteral("W1AX"))));
    EXPECT_FALSE(panelShown());
}

// The Edit menu is second on the menu bar; Edit and Delete stay off until a line is selected.
TEST_F(StationEntryWindowTest, EditAndDeleteWaitForALineAndForThePanelToClose) {
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[1]->menu()->objectName(), QStringLiteral("mnuEdit"));
    EXPECT_FALSE(action("mnuEditEdit")->isEnabled());
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled());
    clickItem("lst1", 0);
    EXPECT_TRUE(action("mnuEditEdit")->isEnabled());
    EXPECT_TRUE(action("mnuEditDelete")->isEnabled());
    // While the panel is open Edit, Delete and Change Call are all off, so no second command can
    // start over the one in progress.
    action("mnuEditAdd")->trigger();
    EXPECT_FALSE(action("mnuEditEdit")->isEnabled());
    EXPECT_FALSE(action("mnuEditDelete")->isEnabled());
    EXPECT_FALSE(action("mnuChgCall")->isEnabled());
    cancel();
    EXPECT_TRUE(action("mnuEditDelete")->isEnabled());

    // A right click selects the row, and a context-menu event sent to the row's centre raises the
    // Edit menu as a popup.
    clickItem("lst1", 0, Qt::RightButton);
    auto* list = child<QAbstractItemView>("lst1");
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuKey);
    auto* popup = child<QMenu>("mnuEdit");
    // The popup shows only once the event loop has run, so the check polls for it.
    EXPECT_TRUE(testing::waitUntil([&] { return popup->isVisible(); }));
    // Add is off while the popup is up, and a left click on a line turns it back on.
    EXPECT_FALSE(action("mnuEditAdd")->isEnabled());
    popup->close();
    clickItem("lst1", 0);
    EXPECT_TRUE(action("mnuEditAdd")->isEnabled());
}

// K7NEW is on no record, so enter() puts it in lstNF; clicking it opens the panel in Add with the
// call filled in and locked.
TEST_F(StationEntryWindowTest, AnUnknownCallClickedIsAddedWithItsDetailsAndCheckedIn) {
    enter(QStringLiteral("K7NEW"));
    clickItem("lstNF", 0);
    EXPECT_TRUE(panelShown());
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
    // The call field is six characters wide: K7NEW plus one space, then the name, in record 5
    // where the end marker was.
    EXPECT_EQ(record(5).left(9), QByteArray("K7NEW KIM"));
}

TEST_F(StationEntryWindowTest, AFailedWriteKeepsThePanelOpenWithWhatWasTyped) {
    // Once the station file is gone, Save's write fails; the panel stays with what was typed, the
    // member count stays 4, and the last prompt is the write-failure box.
    QFile::remove(home.folders.stationFile()); // gone since the start: record writes never make one
    action("mnuEditAdd")->trigger();
    type(QStringLiteral("K2NEW"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nK2NEW NOT SAVED - DATABASE NOT UPDATED"));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K2NEW"));
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("4"));
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().title, QStringLiteral("DATABASE WRITE FAILED"));
}

// Stations a hand-written station file gave calls the panel would refuse.
class HandWrittenCallsWindowTest : public StationEntryWindowTest {
protected:
    // Records 5 and 6 go after the base four; member() writes calls with a blank straight to the
    // file, past the panel's check.
    QList<stations::StationRecord> stationsOnFile() const override {
        QList<stations::StationRecord> stations = StationEntryWindowTest::stationsOnFile();
        stations.append(member("K7 AB", "AL", "", "TOWN ME", "11/04/2026"));
        stations.append(member("W6 XY", "XAVIER", "", "BEND OR", "11/06/2026"));
        return stations;
    }
};

// A session file keeps a line as "<call> <name> ...": the lines of a reopened net still name their
// stations, and every command reaches the station through its line's slot.
TEST_F(HandWrittenCallsWindowTest, CallsWithABlankInsideAreEditedRenamedAndDeletedFromAReopenedNet) {
    // Three check-in lines follow the header lines, the first of them the net control, each
    // opening with its call.
    const QString path = home.dir.path() + QStringLiteral("/reopened.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3\r\n0\r\n12/12/2026\r\n N2XYZ ANN  TUE ALBANY NY\r\n K7 AB AL   TOWN ME\r\n"
            " W6 XY XAVIER   BEND OR\r\n");
    f.close();
    prompts.answers = {platform::Answer::No}; // the running net is not saved first
    prompts.files = {path};
    action("mnuFileOpen")->trigger();
    // The calls are read from the lines blank and all, so each still finds its station.
    ASSERT_THAT(lineCalls(),
                ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("K7 AB"), QStringLiteral("W6 XY")));
    // k7 ab matches the line K7 AB already on the net, so it is refused as a duplicate.
    enter(QStringLiteral("k7 ab"));
    EXPECT_EQ(status(), QStringLiteral("\r\nDUPLICATE")); // known to be in already

    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("K7 AB"));
    box("txtName")->setFocus();
    type(QStringLiteral("alan"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD UPDATED"));
    // Record 5 takes the new name and keeps its 11/04/2026 date, since opening the file set no
    // check-in date.
    EXPECT_EQ(record(5), stations::encodeRecord(member("K7 AB", "ALAN", "", "TOWN ME", "11/04/2026")));

    clickItem("lst1", 2);
    action("mnuChgCall")->trigger();
    EXPECT_EQ(box("txtCall")->text(), QStringLiteral("W6 XY"));
    // w6xy holds no blank, so the rename of record 6 is accepted.
    type(QStringLiteral("w6xy"));
    save();
    EXPECT_EQ(status(), QStringLiteral("\r\nW6 XY CHANGED TO W6XY"));
    EXPECT_EQ(record(6), stations::encodeRecord(member("W6XY", "XAVIER", "", "BEND OR", "11/06/2026")));

    clickItem("lst1", 1);
    prompts.answers = {platform::Answer::Yes};
    action("mnuEditDelete")->trigger();
    // The prompt names the station by its call and the name just edited.
    EXPECT_EQ(prompts.asked.back().text, QStringLiteral("DELETE K7 AB ALAN FROM THE DATABASE?"));
    EXPECT_EQ(status(), QStringLiteral("\r\nRECORD DELETED"));
    EXPECT_EQ(record(5), QByteArray(stations::kRecordSize, ' '));
    // Six stations on file less the one deleted leaves 5.
    EXPECT_EQ(child<QLabel>("lblMembers")->text(), QStringLiteral("5"));
    EXPECT_THAT(lineCalls(), ElementsAre(QStringLiteral("N2XYZ"), QStringLiteral("W6XY")));
}

// In each mode the window shows the whole panel, though the station picture, which shares its
// place and stands over it, was shown the moment before.
TEST_F(StationEntryWindowTest, ScreenshotsOfThePanelInEachMode) {
    // A picture for W1AW is shown when its line is clicked, in the place the panel then takes.
    QImage picture(300, 360, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 160));
    ASSERT_TRUE(picture.save(home.folders.pictureOf(QStringLiteral("W1AW"))));
    // shoot saves the whole window and compares the panel's rectangle within it to the panel's own
    // grab, converted to the window image's format so the pixels compare like for like.
    const auto shoot = [this](const char* name) {
        const QImage shot = window->grab().toImage();
        shot.save(testing::testOutputFolder() + QLatin1Char('/') + QLatin1String(name));
        const QRect place(panel()->mapTo(window.get(), QPoint(0, 0)), panel()->size());
        EXPECT_TRUE(shot.copy(place) == panel()->grab().toImage().convertToFormat(shot.format()))
            << name << ": the window shows something else where the panel is";
    };
    enter(QStringLiteral("W1AW"));
    clickItem("lst1", 1);
    ASSERT_TRUE(child<QWidget>("Image1")->isVisible());
    const QSize size = window->size();
    action("mnuEditAdd")->trigger();
    EXPECT_EQ(window->size(), size); // the panel needs no more room than the window has
    type(QStringLiteral("K9NEW"));
    shoot("station_entry_add.png");
    cancel();
    // Each mode starts from the line clicked again, so the picture is up the moment before the
    // panel opens.
    clickItem("lst1", 1);
    action("mnuEditEdit")->trigger();
    shoot("station_entry_edit.png");
    cancel();
    clickItem("lst1", 1);
    action("mnuChgCall")->trigger();
    type(QStringLiteral("W1AX"));
    shoot("station_entry_change_call.png");
}

} // namespace
} // namespace corvalen
