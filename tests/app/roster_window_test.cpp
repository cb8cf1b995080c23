// The roster window opened from the main window, over a distribution folder reached by file URL.
#include "main_window_fixture.h"
#include "roster/ui/roster_window.h"
#include "support/loopback_servers.h"
#include "support/roster_files.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QPushButton>
#include <QTimer>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

using testing::rosterRecord;

// Thursday's post is blank; the first alternate is BEA K7BEA.
QByteArray rosterFile() {
    // Eight records: the weekdays from Sunday to Saturday, then one with an empty day as the first
    // alternate. Thursday's record has an empty call and name.
    QByteArray bytes;
    for (const auto& [day, call, name] :
         std::vector<std::array<const char*, 3>>{{"Sunday", "W7QX", "ELLEN"},
                                                 {"Monday", "K7RBM", "ROB"},
                                                 {"Tuesday", "N7TGD", "TED"},
                                                 {"Wednesday", "KB7WLF", "WALT"},
                                                 {"Thursday", "", ""},
                                                 {"Friday", "W7FRD", "FRED"},
                                                 {"Saturday", "AC7SA", "SALLY"},
                                                 {"", "K7BEA", "BEA"}})
        bytes.append(rosterRecord(day, call, name));
    return bytes;
}

// The fixture date is fixed at 2026-12-08, a Tuesday. The test inherits MainWindowFixture, so
// helpers such as child, enter, lines, prompts and sound are its own members.
class RosterWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    RosterWindowTest() : testing::MainWindowFixture(QDate(2026, 12, 8)) {} // a Tuesday

    void SetUp() override {
        // TED N7TGD holds Tuesday's post and BEA K7BEA is the alternate. W1AW and K1ABC serve as
        // earlier check-ins in the tests below.
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("N7TGD", "TED", "TUE"), testing::member("K7BEA", "BEA"),
                                   testing::member("W1AW", "HIRAM"), testing::member("K1ABC", "BOB")});
        afterFirstRun(true);
        // The manager SALLY AC7SA matches Saturday's post. The CLOSE test depends on a manager
        // name being present.
        ASSERT_TRUE(settings::write(*settings, settings::kNetManagerName, QStringLiteral("SALLY")));
        ASSERT_TRUE(settings::write(*settings, settings::kNetManagerCall, QStringLiteral("AC7SA")));
        // The folder and roster file are written before open(), so the window finds the roster as
        // soon as it asks for it.
        QDir().mkpath(serverFolder + QStringLiteral("files"));
        writeRoster(rosterFile());
        open();
    }

    void writeRoster(const QByteArray& bytes) {
        QFile f(serverFolder + QStringLiteral("files/ncdb.txt"));
        // Truncate lets a short error page fully replace a roster written earlier.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // CHANGE on the main window shows the roster window without waiting; it fills once the
    // roster file has come.
    roster::RosterWindow& openRoster() {
        QTest::mouseClick(child<QPushButton>("CmdChange"), Qt::LeftButton);
        // The roster window is taken right after the click, before it loads. The wait then fails
        // the test if it never loads.
        roster::RosterWindow* w = window->rosterWindow();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(testing::waitUntil([&] { return w->isLoaded(); }));
        return *w;
    }

    template <typename W> W* in(roster::RosterWindow& w, const char* name) {
        return w.findChild<W*>(QLatin1String(name));
    }

    void choose(roster::RosterWindow& w, const char* list, int row) {
        auto* l = in<QListWidget>(w, list);
        // Clicks the centre of the row's rectangle in the viewport, as a user would, so the list's
        // own click handling runs rather than just a change of current row.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    QStringList linesOf(roster::RosterWindow& w, const char* list) {
        QStringList out;
        auto* l = in<QListWidget>(w, list);
        for (int i = 0; i < l->count(); ++i)
            out.append(l->item(i)->text());
        return out;
    }
};

TEST_F(RosterWindowTest, TheDownloadedRosterIsShownAndStoredWithTheBlankPostVacant) {
    roster::RosterWindow& w = openRoster();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" NET CONTROL/MANAGER"));
    // Row 4 is Thursday: its blank name and call show, and are stored, as VACANT and NONE. The
    // alternates list holds one real entry, so its second line is VACANT too.
    EXPECT_EQ(linesOf(w, "lst1").value(4), QStringLiteral("VACANT  NONE"));
    EXPECT_EQ(linesOf(w, "lstAltNC").value(0), QStringLiteral("BEA  K7BEA"));
    EXPECT_EQ(linesOf(w, "lstAltNC").value(1), QStringLiteral("VACANT  NONE")); // a short file
    EXPECT_EQ(settings::read(*settings, settings::kRosterNames, QStringLiteral("Thursday")),
              QStringLiteral("VACANT"));
    EXPECT_EQ(settings::read(*settings, settings::kRosterCalls, QStringLiteral("Thursday")),
              QStringLiteral("NONE"));
    // The day box starts on today, Tuesday, and a copy of the roster is kept in the transfer
    // folder.
    EXPECT_EQ(in<QLineEdit>(w, "txtDay")->text(), QStringLiteral("Tuesday"));
    EXPECT_EQ(in<QLineEdit>(w, "TxtMgrName")->text(), QStringLiteral("SALLY"));
    EXPECT_TRUE(QFile::exists(home.folders.transferFolder + QStringLiteral("ncdb.txt")));
    ASSERT_TRUE(w.grab().save(testing::testOutputFolder() + QStringLiteral("/roster_window.png")));
}

TEST_F(RosterWindowTest, TodaysOwnPostTakesTheNetAsNetControlAndItsCallIsTheFirstCheckIn) {
    enter(QStringLiteral("W1AW"));
    enter(QStringLiteral("K1ABC"));
    roster::RosterWindow& w = openRoster();
    // Row 2 is Tuesday, TED N7TGD.
    choose(w, "lst1", 2);                     // Tuesday, today
    prompts.answers = {platform::Answer::No}; // the two check-ins are not saved first
    QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(testing::waitUntil([&] { return window->rosterWindow() == nullptr; })); // closed
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().title, QStringLiteral("NEW NET CONTROL"));
    // The two went to a numbered session file of today, named over the net control's check-in.
    EXPECT_EQ(child<QLabel>("lblStatus")->text(),
              QStringLiteral("\r\nEARLIER LIST OF 2 CHECK-INS SAVED AS 261208-1.txt"));
    EXPECT_TRUE(QFile::exists(home.folders.sessionsFolder + QStringLiteral("261208-1.txt")));
    // TED's line replaces the two earlier check-ins.
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" N7TGD TED  TUE ")));
    EXPECT_EQ(child<QLabel>("lblChkins")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>("lblNetCtl")->text(), QStringLiteral("TED   N7TGD"));
    EXPECT_EQ(child<QLabel>("Label4")->text(), QStringLiteral("NET CONTROL"));
    // A hand-over to today's own post leaves the button green and reading CHANGE. The alternate
    // case below turns it yellow and CHANGED.
    EXPECT_TRUE(child<QPushButton>("CmdChange")->styleSheet().contains(QStringLiteral("0, 255, 0")));
    EXPECT_EQ(child<QPushButton>("CmdChange")->text(), QStringLiteral("CHANGE"));
    // The hand-over turns off the DisableAutoInsert option. W1AW's earlier check-in was cleared,
    // so entering it again gives a second line rather than a duplicate.
    EXPECT_FALSE(window->optionAction(app::Option::DisableAutoInsert)->isChecked());
    enter(QStringLiteral("W1AW")); // checked in before the change, it may check in again
    EXPECT_EQ(lines("lst1").size(), 2);
}

TEST_F(RosterWindowTest, AnAlternateTakesTheNetAsAltNetControlWithAYellowChanged) {
    roster::RosterWindow& w = openRoster();
    choose(w, "lstAltNC", 0);
    QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K7BEA BEA   ")));
    EXPECT_EQ(child<QLabel>("Label4")->text(), QStringLiteral("ALT NET CONTROL"));
    EXPECT_EQ(child<QPushButton>("CmdChange")->text(), QStringLiteral("CHANGED"));
    EXPECT_TRUE(child<QPushButton>("CmdChange")->styleSheet().contains(QStringLiteral("255, 255, 0")));
}

// The same from the keyboard: a line chosen with the arrows and Enter, OK with the space bar.
TEST_F(RosterWindowTest, APostIsChosenAndTakenFromTheKeyboard) {
    roster::RosterWindow& w = openRoster();
    auto* alternates = in<QListWidget>(w, "lstAltNC");
    alternates->setFocus();
    // Home moves to the first alternate, and Return copies its call into TxtCtlCall and enables
    // OK.
    QTest::keyClick(alternates, Qt::Key_Home);
    QTest::keyClick(alternates, Qt::Key_Return);
    EXPECT_EQ(in<QLineEdit>(w, "TxtCtlCall")->text(), QStringLiteral("K7BEA"));
    ASSERT_TRUE(in<QPushButton>(w, "cmdOK")->isEnabled());
    QTest::keyClick(in<QPushButton>(w, "cmdOK"), Qt::Key_Space);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" K7BEA BEA   ")));
}

// A post without a call has nobody to check in: the net's list stays as it is.
TEST_F(RosterWindowTest, APostWithoutACallKeepsTheListAndLogsNobody) {
    enter(QStringLiteral("W1AW"));
    const QStringList before = lines("lst1");
    ASSERT_EQ(before.size(), 1);
    roster::RosterWindow& w = openRoster();
    // Row 4, Thursday, has the call NONE.
    choose(w, "lst1", 4); // Thursday: VACANT, NONE
    sound.played.clear();
    QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(lines("lst1"), before);
    EXPECT_EQ(child<QLabel>("lblStatus")->text(), QString());
    // No sound plays, nothing is written to the status line, and the auto-insert option stays
    // checked and is disabled.
    EXPECT_TRUE(sound.played.isEmpty());
    QAction* disableAutoInsert = window->optionAction(app::Option::DisableAutoInsert);
    EXPECT_TRUE(disableAutoInsert->isChecked());
    EXPECT_FALSE(disableAutoInsert->isEnabled());
}

// Cancel in the question about the list changes nothing: the list, the heading with its net control
// and the auto insert option stay as they were.
TEST_F(RosterWindowTest, CancelInTheListQuestionChangesNothing) {
    enter(QStringLiteral("W1AW"));
    const QStringList before = lines("lst1");
    const QStringList heading{child<QLabel>("lblNetCtl")->text(), child<QLabel>("Label4")->text(),
                              child<QPushButton>("CmdChange")->text()};
    QAction* disableAutoInsert = window->optionAction(app::Option::DisableAutoInsert);
    ASSERT_TRUE(disableAutoInsert->isChecked()); // on; a hand-over to a call turns it off
    roster::RosterWindow& w = openRoster();
    choose(w, "lstAltNC", 0);
    // Cancel is the answer to the NEW NET CONTROL question, and the list, heading and option are
    // compared with what was captured before.
    prompts.answers = {platform::Answer::Cancel};
    QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().title, QStringLiteral("NEW NET CONTROL"));
    EXPECT_EQ(lines("lst1"), before);
    EXPECT_EQ((QStringList{child<QLabel>("lblNetCtl")->text(), child<QLabel>("Label4")->text(),
                           child<QPushButton>("CmdChange")->text()}),
              heading);
    EXPECT_TRUE(disableAutoInsert->isChecked());
}

TEST_F(RosterWindowTest, TheIdentificationTimerRunsOnlyWhileTheUserIsNetControl) {
    // With the user call K7BEA, taking the alternate makes the user net control and starts the
    // timer. Handing the net on to Tuesday's TED then stops it. The roster window is opened twice,
    // waiting for it to close in between.
    ASSERT_TRUE(settings::write(*settings, settings::kUserCall, QStringLiteral("K7BEA")));
    for (const auto& [list, row, running] : {std::tuple{"lstAltNC", 0, true}, std::tuple{"lst1", 2, false}}) {
        roster::RosterWindow& w = openRoster();
        choose(w, list, row);
        prompts.answers = {platform::Answer::No}; // the second time the list is not saved first
        QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_EQ(window->identificationTimer().isActive(), running) << list;
        ASSERT_TRUE(testing::waitUntil([&] { return window->rosterWindow() == nullptr; }));
    }
}

TEST_F(RosterWindowTest, TheDayBoxTakesWeekdaysInAnyCaseOnly) {
    roster::RosterWindow& w = openRoster();
    auto* day = in<QLineEdit>(w, "txtDay");
    // A full weekday in any case is kept with a capital first letter, while an abbreviation such
    // as "wed" empties the box.
    for (const auto& [typed, kept] : {std::pair{"wednesday", "Wednesday"}, std::pair{"wed", ""}}) {
        day->setText(QLatin1String(typed));
        QTest::keyClick(day, Qt::Key_Return);
        EXPECT_EQ(day->text(), QLatin1String(kept)) << typed;
    }
}

TEST_F(RosterWindowTest, ABadCallIsRefusedWithTheDingAndTheWindowStaysOpen) {
    roster::RosterWindow& w = openRoster();
    choose(w, "lst1", 2);
    // "7TED" is refused: the window stays open, the ding is the only sound played, and the call
    // box is emptied.
    in<QLineEdit>(w, "TxtCtlCall")->setText(QStringLiteral("7TED"));
    QTest::mouseClick(in<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    EXPECT_NE(window->rosterWindow(), nullptr);
    EXPECT_THAT(sound.played, ElementsAre(home.folders.dingSound()));
    EXPECT_TRUE(in<QLineEdit>(w, "TxtCtlCall")->text().isEmpty());
}

TEST_F(RosterWindowTest, CloseNeedsAManagerAndLeavesTheRunningNetAsItWas) {
    enter(QStringLiteral("W1AW"));
    // The click on lblTraffic adds one to the net's traffic, which must survive the close checked
    // below.
    QTest::mouseClick(child<QLabel>("lblTraffic"), Qt::LeftButton);
    roster::RosterWindow& w = openRoster();
    in<QLineEdit>(w, "TxtMgrName")->clear();
    QTest::mouseClick(in<QPushButton>(w, "cmdClose"), Qt::LeftButton);
    // With the manager name empty, CLOSE is ignored and the roster window stays open.
    ASSERT_NE(window->rosterWindow(), nullptr); // no manager: CLOSE does nothing

    in<QLineEdit>(w, "TxtMgrName")->setText(QStringLiteral("SALLY"));
    QTest::mouseClick(in<QPushButton>(w, "cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(testing::waitUntil([&] { return window->rosterWindow() == nullptr; }));
    EXPECT_EQ(lines("lst1").size(), 1);
    EXPECT_EQ(window->net().traffic(), 1);
    // W1AW still counts as checked in after CLOSE, so entering it again gives DUPLICATE.
    enter(QStringLiteral("W1AW"));
    EXPECT_EQ(child<QLabel>("lblStatus")->text(), QStringLiteral("\r\nDUPLICATE"));
}

TEST_F(RosterWindowTest, TheManagersChangeIsShownAndStoredAtOnce) {
    roster::RosterWindow& w = openRoster();
    in<QLineEdit>(w, "TxtMgrName")->setText(QStringLiteral("ELLEN"));
    // The call is typed in lower case, and the label and the stored setting both hold it in upper
    // case.
    in<QLineEdit>(w, "TxtMgrCall")->setText(QStringLiteral("w7qx"));
    QTest::mouseClick(in<QPushButton>(w, "cmdChange"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("lblNetMgr")->text(), QStringLiteral("ELLEN   W7QX"));
    EXPECT_EQ(settings::read(*settings, settings::kNetManagerCall), QStringLiteral("W7QX"));
}

TEST_F(RosterWindowTest, WithoutTheRosterFileTheStoredRosterIsShownOfflineAndNothingIsWritten) {
    // Two failure cases: an HTML page in place of the roster, and no file at all, which the empty
    // reply stands for.
    for (const QByteArray& reply : {QByteArray("<html>Not Found</html>"), QByteArray()}) {
        if (reply.isEmpty())
            QFile::remove(serverFolder + QStringLiteral("files/ncdb.txt"));
        else
            writeRoster(reply);
        // The config file's bytes are read before and after the window opens. Equal bytes show the
        // offline window wrote nothing.
        const QByteArray before = [&] {
            QFile f(home.folders.configFile);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        roster::RosterWindow& w = openRoster();
        EXPECT_TRUE(w.isOffline());
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" NET CONTROL/MANAGER (OFFLINE)"));
        // Offline, each line is built from the stored name, two spaces and the stored call for
        // that day.
        EXPECT_EQ(linesOf(w, "lst1").value(0),
                  settings::read(*settings, settings::kRosterNames, QStringLiteral("Sunday")) +
                      QStringLiteral("  ") +
                      settings::read(*settings, settings::kRosterCalls, QStringLiteral("Sunday")));
        QFile f(home.folders.configFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        w.close();
        ASSERT_TRUE(testing::waitUntil([&] { return window->rosterWindow() == nullptr; }));
    }
}

// The same window against the distribution server on loopback, as a net's own server would serve.
class RosterOverTheWebTest : public RosterWindowTest {
protected:
    void SetUp() override {
        // The loopback servers must be running and serving the roster before the base SetUp,
        // because that SetUp opens the window, which has to use serverBaseUrl.
        ASSERT_EQ(servers.error(), QString());
        ASSERT_TRUE(servers.publish(QStringLiteral("files/ncdb.txt"), rosterFile()));
        serverBaseUrl = servers.baseUrl();
        RosterWindowTest::SetUp();
    }
    testing::LoopbackServers servers;
};

TEST_F(RosterOverTheWebTest, TheRosterComesFromTheWebServer) {
    roster::RosterWindow& w = openRoster();
    EXPECT_FALSE(w.isOffline());
    // Row 6 is Saturday.
    EXPECT_EQ(linesOf(w, "lst1").value(6), QStringLiteral("SALLY  AC7SA"));

    // An error page where the roster should be is no roster.
    w.close();
    ASSERT_TRUE(testing::waitUntil([&] { return window->rosterWindow() == nullptr; }));
    // The same file name now serves an HTML page, so the next opening falls back to offline.
    ASSERT_TRUE(servers.publish(QStringLiteral("files/ncdb.txt"), QByteArray("<html>moved</html>")));
    EXPECT_TRUE(openRoster().isOffline());
}

} // namespace
} // namespace corvalen
