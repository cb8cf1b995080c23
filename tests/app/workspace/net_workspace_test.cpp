// The net without its windows: the member edits, the restore, the roster's hand-over and the
// options of a run, each through the workspace alone.
#include "support/thread_disk_sync.h"
#include "workspace_fixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <QFileInfo>
#include <QSignalSpy>

namespace corvalen::app {
namespace {

using ::testing::ElementsAre;

TEST_F(NetWorkspaceTest, ACheckInKeepsItsTimeAndReachesTheJournalAndTheSignal) {
    load();
    QSignalSpy changes(&ws, &NetWorkspace::sessionChanged);
    ASSERT_EQ(ws.checkIn(QStringLiteral("k1abc")).kind, session::CheckInOutcome::Kind::Logged);
    EXPECT_EQ(changes.count(), 1);
    const session::JournalReplay journal = session::SessionJournal::replayFile(home.folders.sessionJournal());
    ASSERT_EQ(journal.session.lineCount(), 1);
    EXPECT_EQ(journal.session.lines[0].loggedAt, clock.now());
    EXPECT_EQ(journal.session.lines[0].call, QStringLiteral("K1ABC"));
}

// Today's net control is checked in at the load waiting for one sync, its journal line's, made
// before the new journal is renamed into its place. The station record and the journal's entry in
// its folder reach the disk afterwards, off the window's thread.
TEST_F(NetWorkspaceTest, TheNetControlsCheckInAtTheLoadWaitsOnlyForItsJournalLine) {
    testing::ThreadRecordingDiskSync sync;
    {
        NetWorkspace own{{home.folders, settings, clock, prompts, &sync}};
        ASSERT_TRUE(markFirstRunOver(settings));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kRosterNames, QStringLiteral("Saturday"),
                                     QStringLiteral("ANN")));
        ASSERT_TRUE(catalogue::write(settings, catalogue::kRosterCalls, QStringLiteral("Saturday"),
                                     QStringLiteral("W2XYZ")));
        (void)own.loadSettings();
        own.takeTodaysRoster();
        const stations::LoadReport loaded = own.loadStations();
        (void)own.restoreUnfinishedSession();
        const std::optional<session::CheckInOutcome> first = own.checkInTodaysNetControl(loaded);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->kind, session::CheckInOutcome::Kind::Logged);
    } // waits for the syncs still being made
    const std::vector<testing::ThreadRecordingDiskSync::Sync> syncs = sync.syncs();
    const auto onWindowThread =
        std::count_if(syncs.begin(), syncs.end(), [](const auto& s) { return s.onMainThread; });
    EXPECT_EQ(onWindowThread, 1);
    const auto journalLine =
        std::find_if(syncs.begin(), syncs.end(), [](const auto& s) { return s.onMainThread; });
    ASSERT_NE(journalLine, syncs.end());
    EXPECT_TRUE(journalLine->path.startsWith(home.folders.sessionJournal()))
        << journalLine->path.toStdString();
    const auto stationRecord = std::find_if(
        syncs.begin(), syncs.end(), [&](const auto& s) { return s.path == home.folders.stationFile(); });
    ASSERT_NE(stationRecord, syncs.end());
    EXPECT_FALSE(stationRecord->onMainThread);
    EXPECT_TRUE(std::any_of(syncs.begin(), syncs.end(), [&](const auto& s) {
        return s.folder && s.path == QFileInfo(home.folders.sessionJournal()).absolutePath();
    }));
}

// The edit panel was opened on line 1; meanwhile a new net control restarted the list, so line 1
// is another station now. Saving the edit changes the station, never the new line.
TEST_F(NetWorkspaceTest, AnEditSavedAfterTheListRestartedLeavesTheNewLineAlone) {
    load();
    (void)ws.checkIn(QStringLiteral("K1ABC"));
    const session::LineTarget target = ws.lineEdits().beginEdit(1);
    ASSERT_EQ(target.call, QStringLiteral("K1ABC"));
    prompts.answers = {platform::Answer::No}; // not saved first
    ASSERT_TRUE(ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false}));
    ASSERT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")));

    const auto out =
        ws.lineEdits().saveEdit(target, {QStringLiteral("ROBERT"), {}, {}, QStringLiteral("BATH ME")});
    EXPECT_EQ(out.kind, stations::EditOutcome::Kind::Updated);
    EXPECT_EQ(ws.table().slot(1).name, QStringLiteral("ROBERT"));
    EXPECT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY")));
}

TEST_F(NetWorkspaceTest, AnEditSavedOnItsLineRewritesItAndKeepsItsTime) {
    load();
    (void)ws.checkIn(QStringLiteral("K1ABC"));
    const QDateTime logged = ws.net().line(1).loggedAt;
    clock.set(clock.now().addSecs(120));
    const session::LineTarget target = ws.lineEdits().beginEdit(1);
    (void)ws.lineEdits().saveEdit(target, {QStringLiteral("ROBERT"), {}, {}, QStringLiteral("BATH ME")});
    EXPECT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" K1ABC ROBERT   BATH ME")));
    EXPECT_EQ(ws.net().line(1).loggedAt, logged);
}

// Opening the edit panel is a change of the session: the net's list may be rewritten from here on.
TEST_F(NetWorkspaceTest, OpeningAnEditMarksTheSessionChanged) {
    load();
    (void)ws.checkIn(QStringLiteral("K1ABC"));
    ASSERT_EQ(ws.saveSession(true), SaveOutcome::Cancelled); // no file chosen
    ws.net().markSaved();
    (void)ws.lineEdits().beginEdit(1);
    EXPECT_TRUE(ws.net().sessionChanged());
}

TEST_F(NetWorkspaceTest, ACallChangeRenamesItsLineOnlyWhileTheLineStillShowsTheStation) {
    load();
    (void)ws.checkIn(QStringLiteral("K1ABC"));
    (void)ws.checkIn(QStringLiteral("N3QRS"));
    const session::LineTarget first = ws.lineEdits().beginChangeCall(1);
    ASSERT_EQ(ws.lineEdits().changeCall(first, QStringLiteral("k1new")).kind,
              stations::ChangeCallOutcome::Kind::Changed);
    EXPECT_EQ(textsOf(ws.net()).value(0), QStringLiteral(" K1NEW BOB   ROCKPORT ME"));

    const session::LineTarget second = ws.lineEdits().beginChangeCall(2);
    ws.net().restartList(); // line 2 is gone before the change is saved
    (void)ws.checkIn(QStringLiteral("W2XYZ"));
    (void)ws.checkIn(QStringLiteral("K1NEW"));
    ASSERT_EQ(ws.lineEdits().changeCall(second, QStringLiteral("N3NEW")).kind,
              stations::ChangeCallOutcome::Kind::Changed);
    EXPECT_THAT(textsOf(ws.net()), ElementsAre(QStringLiteral(" W2XYZ ANN  SAT ALBANY NY"),
                                               QStringLiteral(" K1NEW BOB   ROCKPORT ME")));
}

TEST_F(NetWorkspaceTest, ANetControlIsNeverDeletedAndItsLineStays) {
    load();
    (void)ws.checkIn(QStringLiteral("W2XYZ"));
    const QByteArray before = testing::recordOnDisk(home.folders.stationFile(), 2);
    EXPECT_EQ(ws.lineEdits().deleteLine(1, true).kind, session::LineDeleted::Kind::NetControl);
    EXPECT_EQ(ws.net().lineCount(), 1);
    EXPECT_EQ(testing::recordOnDisk(home.folders.stationFile(), 2), before);

    (void)ws.checkIn(QStringLiteral("K1ABC"));
    const session::LineDeleted gone = ws.lineEdits().deleteLine(2, true);
    EXPECT_EQ(gone.kind, session::LineDeleted::Kind::TakenOut);
    EXPECT_TRUE(gone.deletedFromDatabase);
    EXPECT_EQ(ws.table().find(QStringLiteral("K1ABC")), 0);
    EXPECT_EQ(ws.net().lineCount(), 1);
}

// The journal was written against yesterday's database; a download at start-up has since put the
// stations in other slots. Each restored line takes the slot its call has now.
TEST_F(NetWorkspaceTest, ARestoredSessionLooksItsStationsUpAgainInTodaysDatabase) {
    {
        session::SessionJournal journal(home.folders.sessionJournal());
        session::SessionState before;
        before.lines = {session::lineFromText(QStringLiteral(" N3QRS JOE   ERIE PA"), 1),
                        session::lineFromText(QStringLiteral(" K1ABC BOB   ROCKPORT ME"), 3)};
        ASSERT_TRUE(journal.record({session::SessionChange::Kind::Replaced, 0, 0, {}, before}, before).ok());
    }
    prompts.answers = {platform::Answer::Yes};
    load();
    ASSERT_EQ(ws.net().lineCount(), 2);
    EXPECT_EQ(ws.net().slotAtLine(1), 3);
    EXPECT_EQ(ws.net().slotAtLine(2), 1);
    EXPECT_EQ(ws.checkIn(QStringLiteral("N3QRS")).kind, session::CheckInOutcome::Kind::Duplicate);
    EXPECT_EQ(ws.checkIn(QStringLiteral("W2XYZ")).kind, session::CheckInOutcome::Kind::Logged);
}

// After a crash the station file has today's date for the stations already in; a take-back must
// still put back the date from before the net, also after a second crash.
TEST_F(NetWorkspaceTest, ATakeBackAfterACrashPutsBackTheDateFromBeforeTheNet) {
    load();
    ASSERT_EQ(ws.checkIn(QStringLiteral("K1ABC")).kind, session::CheckInOutcome::Kind::Logged);
    ASSERT_EQ(ws.checkIn(QStringLiteral("W2XYZ")).kind, session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(testing::recordOnDisk(home.folders.stationFile(), 1).endsWith("12/12/2026"));

    const auto startAgain = [&] { // the program after a crash: the same home, the session restored
        auto again =
            std::make_unique<NetWorkspace>(WorkspaceServices{home.folders, settings, clock, prompts});
        prompts.answers = {platform::Answer::Yes};
        (void)again->loadSettings();
        again->takeTodaysRoster();
        (void)again->loadStations();
        (void)again->restoreUnfinishedSession();
        return again;
    };
    const std::unique_ptr<NetWorkspace> first = startAgain();
    ASSERT_EQ(first->net().lineCount(), 2);
    ASSERT_TRUE(first->net().takeBackLine(1, first->table(), first->file()).ok());
    EXPECT_TRUE(testing::recordOnDisk(home.folders.stationFile(), 1).endsWith("12/01/2026"));

    const std::unique_ptr<NetWorkspace> second = startAgain();
    ASSERT_EQ(second->net().lineCount(), 1);
    ASSERT_TRUE(second->net().takeBackLine(1, second->table(), second->file()).ok());
    EXPECT_TRUE(testing::recordOnDisk(home.folders.stationFile(), 2).endsWith("12/05/2026"));
}

// A backup restored in the middle of the net puts the stations in other slots: the lines follow
// their calls, and a station already in is still a duplicate.
TEST_F(NetWorkspaceTest, AStationFileReplacedMidNetKeepsEveryLineWithItsStation) {
    load();
    (void)ws.checkIn(QStringLiteral("N3QRS"));
    ASSERT_EQ(ws.net().slotAtLine(1), 3);
    testing::writeStationFile(
        home.folders.stationFile(),
        {testing::member("N3QRS", "JOE", "", "ERIE PA"), testing::member("K1ABC", "BOB", "", "ROCKPORT ME")});
    QSignalSpy members(&ws, &NetWorkspace::membersChanged);
    (void)ws.reloadStations();
    EXPECT_EQ(ws.net().slotAtLine(1), 1);
    EXPECT_EQ(members.count(), 1);
    EXPECT_EQ(ws.checkIn(QStringLiteral("N3QRS")).kind, session::CheckInOutcome::Kind::Duplicate);
    EXPECT_EQ(ws.checkIn(QStringLiteral("W2XYZ")).kind, session::CheckInOutcome::Kind::Unknown);
}

// A post without a call has nobody to check in: the list stays, and the automatic check-in is held
// off for the run without touching the operator's stored choice.
TEST_F(NetWorkspaceTest, APostWithoutACallKeepsTheListAndHoldsTheOptionForThisRunOnly) {
    load();
    ASSERT_TRUE(ws.options().choose(Option::DisableAutoInsert, false).ok());
    (void)ws.checkIn(QStringLiteral("K1ABC"));
    EXPECT_FALSE(ws.handOverTheNet({{QStringLiteral("VACANT"), QStringLiteral("NONE")}, {}, false}));
    EXPECT_EQ(ws.net().lineCount(), 1);
    EXPECT_TRUE(ws.options().isOn(Option::DisableAutoInsert));
    EXPECT_TRUE(ws.options().isLocked(Option::DisableAutoInsert));
    EXPECT_TRUE(ws.options().choose(Option::DisableAutoInsert, false).ok()); // locked: no change
    EXPECT_TRUE(ws.options().isOn(Option::DisableAutoInsert));
    EXPECT_EQ(catalogue::read(settings, catalogue::kDisableAutoInsert), false);

    prompts.answers = {platform::Answer::No}; // the list is not saved first
    EXPECT_TRUE(ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, true}));
    EXPECT_FALSE(ws.options().isLocked(Option::DisableAutoInsert));
    EXPECT_FALSE(ws.options().isOn(Option::DisableAutoInsert));
    EXPECT_FALSE(ws.heading().alternate);
}

} // namespace
} // namespace corvalen::app
