/*
 * Tests for RunningNet, the list of check-ins for one net. A fixture writes a station file into a
 * temporary home and loads it into a StationTable. The tests then drive checkIn, takeBackLine,
 * restartList, the traffic counter, changeLine and replaceSession. They check the returned
 * outcome, the net's lines, the table's slots and the record bytes on disk. One test replays every
 * reported SessionChange through applyChange and expects the net's own session back. Two more
 * suites cover applyChange refusing changes that do not fit, and the mapping from a station's
 * status text to a net-control notice and font size.
 */
#include "session/running_net.h"
#include "stations/station_loader.h"
#include "support/station_files.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

using ::testing::ElementsAre;
using Kind = session::CheckInOutcome::Kind;

// Members are built in declaration order, and that order is needed: path reads home.folders, and
// file is opened on path, so home must come first.
class RunningNetTest : public ::testing::Test {
protected:
    // Writes the records, then loads that same file into table, so slot numbers follow record
    // order: the first record is slot 1. Every test calls this before its first checkIn.
    void load(const QList<stations::StationRecord>& records) {
        testing::writeStationFile(path, records);
        stations::loadStations(table, file, today, home.folders.systemFolder);
    }

    testing::TempHome home;
    QString path = home.folders.stationFile();
    stations::StationFile file{path};
    stations::StationTable table;
    session::RunningNet net;
    // A fixed day and time keep the written dates predictable: now is 2026-03-05 07:04, so a
    // logged station's last check-in becomes "3/5/2026".
    QDate today{2026, 3, 5};
    QDateTime now{today, QTime(7, 4)};
};

// Traces one logged check-in. The entry " k1abc " is trimmed and upper-cased to K1ABC and found in
// slot 2. It gets the line text and the Saturday notice from its SAT status. Its old date
// 02/03/2026 moves to previousCheckIn, and only record 2 on disk is rewritten.
TEST_F(RunningNetTest, LogsAStationAndPutsTodayInItsRecordOnDisk) {
    load({testing::member("W1AW", "HIRAM", "", "NEWINGTON CT", "01/02/2026"),
          testing::member("K1ABC", "BOB", "SAT", "TOWN ME", "02/03/2026")});
    const auto out = net.checkIn(QStringLiteral("  k1abc "), table, file, now);
    ASSERT_EQ(out.kind, Kind::Logged);
    EXPECT_EQ(out.call, QStringLiteral("K1ABC"));
    EXPECT_EQ(out.slot, 2);
    EXPECT_EQ(session::lineText(out.line), QStringLiteral(" K1ABC BOB  SAT TOWN ME")); // blank birthday
    EXPECT_EQ(out.line.loggedAt, now);
    EXPECT_THAT(net.lines(), ElementsAre(out.line));
    EXPECT_EQ(out.netControl, session::NetControlDay::Saturday);
    EXPECT_TRUE(out.recordWritten);
    EXPECT_TRUE(net.sessionChanged());
    EXPECT_EQ(table.slot(2).lastCheckIn, QStringLiteral("3/5/2026"));
    EXPECT_EQ(table.slot(2).previousCheckIn, QStringLiteral("02/03/2026"));
    // The date field starts at byte 62 of a record and fills the rest of it: the 8 characters of
    // "3/5/2026" are padded with two blanks to the width of "01/02/2026".
    EXPECT_EQ(testing::recordOnDisk(path, 2).mid(62), QByteArray("3/5/2026  "));
    EXPECT_EQ(testing::recordOnDisk(path, 1).mid(62), QByteArray("01/02/2026")); // only its own record
}

// Only a logged check-in takes a position. The repeat of K1ABC, the call K9ZZZ that no loaded
// station holds, and the short "K1" are each refused with their own kind, so K2DEF still gets
// position 2.
TEST_F(RunningNetTest, DuplicateIsNotCountedAndTheNextStationTakesTheNextPosition) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI")});
    EXPECT_EQ(net.checkIn(QStringLiteral("K1ABC"), table, file, now).position, 1);
    EXPECT_EQ(net.checkIn(QStringLiteral("K1ABC"), table, file, now).kind, Kind::Duplicate);
    EXPECT_EQ(net.checkIn(QStringLiteral("K9ZZZ"), table, file, now).kind, Kind::Unknown);
    EXPECT_EQ(net.checkIn(QStringLiteral("K1"), table, file, now).kind, Kind::Invalid);
    const auto second = net.checkIn(QStringLiteral("K2DEF"), table, file, now);
    EXPECT_EQ(second.position, 2);
    EXPECT_EQ(net.slotAtLine(2), 2);
    EXPECT_EQ(net.lineCount(), 2);
}

// Positions and slotAtLine keep counting past 100.
TEST_F(RunningNetTest, ASessionIsNotLimitedToOneHundredCheckIns) {
    QList<stations::StationRecord> many;
    for (int i = 0; i < 120; ++i)
        many.append({QStringLiteral("K%1A%2").arg(i % 10).arg(QChar(u'A' + i / 10)), {}, {}, {}, {}, {}});
    load(many);
    for (int i = 0; i < 120; ++i) {
        const auto out = net.checkIn(many[i].call, table, file, now);
        ASSERT_EQ(out.kind, Kind::Logged) << i;
        ASSERT_EQ(out.position, i + 1);
    }
    EXPECT_EQ(net.slotAtLine(101), 101);
    EXPECT_EQ(net.slotAtLine(120), 120);
}

TEST_F(RunningNetTest, TakingBackALineClosesTheGapRestoresTheDateAndReusesThePosition) {
    load({testing::member("K1ABC"), testing::member("K2DEF", "", "", "", "01/01/2026"),
          testing::member("K3GHI"), testing::member("K4JKL")});
    for (const char* call : {"K1ABC", "K2DEF", "K3GHI"})
        net.checkIn(QLatin1String(call), table, file, now);
    // Confirms the check-in really wrote today's date first, so the later check for 01/01/2026
    // shows a restore rather than a record that was never touched.
    ASSERT_EQ(testing::recordOnDisk(path, 2).mid(62), QByteArray("3/5/2026  "));

    EXPECT_EQ(net.takeBackLine(2, table, file).error(), QString());
    EXPECT_EQ(net.lineCount(), 2);
    EXPECT_EQ(net.slotAtLine(1), 1);
    EXPECT_EQ(net.slotAtLine(2), 3); // the third line moved up
    EXPECT_EQ(testing::recordOnDisk(path, 2).mid(62), QByteArray("01/01/2026"));
    EXPECT_EQ(table.slot(2).lastCheckIn, QStringLiteral("01/01/2026"));

    EXPECT_EQ(net.checkIn(QStringLiteral("K4JKL"), table, file, now).position, 3);
    EXPECT_EQ(net.checkIn(QStringLiteral("K2DEF"), table, file, now).kind, Kind::Logged);
}

// restartList empties the lines, so stations already logged may check in again from position 1,
// and the traffic count of 1 is not reset.
TEST_F(RunningNetTest, ARestartedListLetsEveryoneInAgainFromPositionOne) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI")});
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    net.checkIn(QStringLiteral("K2DEF"), table, file, now);
    net.countTraffic();
    ASSERT_TRUE(net.takeBackLine(2, table, file).ok()); // a line taken back just before

    net.restartList();
    EXPECT_EQ(net.lineCount(), 0);
    EXPECT_EQ(net.checkIn(QStringLiteral("K9ZZZ"), table, file, now).kind, Kind::Unknown);
    const auto out = net.checkIn(QStringLiteral("K3GHI"), table, file, now);
    EXPECT_EQ(out.position, 1);
    EXPECT_EQ(net.slotAtLine(1), 3);
    EXPECT_EQ(net.checkIn(QStringLiteral("K1ABC"), table, file, now).position, 2);
    EXPECT_EQ(net.lines().size(), std::size_t(2));
    EXPECT_EQ(net.traffic(), 1); // the traffic of the morning stays
}

// With AutoInsert::AfterSave the check-in still logs, but the record on disk stays byte for byte
// as before. The mode then drops back to None, so it covers a single check-in.
TEST_F(RunningNetTest, AStationJustSavedByTheEntryPanelIsNotWrittenTwice) {
    load({testing::member("K1ABC", "", "", "", "01/01/2026")});
    net.setAutoInsert(session::AutoInsert::AfterSave);
    const QByteArray before = testing::recordOnDisk(path, 1);
    const auto out = net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    EXPECT_EQ(out.kind, Kind::Logged);
    EXPECT_EQ(testing::recordOnDisk(path, 1), before);
    EXPECT_EQ(net.autoInsert(), session::AutoInsert::None);
}

// Refused calls are gathered in entry order in unknownCalls. clearSearchResults empties both
// lists. takeBackTraffic at zero leaves the count at 0, and two counts less one leave 1.
TEST_F(RunningNetTest, UnknownCallsAndTrafficAreKeptByTheNet) {
    load({testing::member("K1ABC"), testing::member("W6CAB")});
    net.checkIn(QStringLiteral("K9ABC"), table, file, now);
    net.checkIn(QStringLiteral("N0Q"), table, file, now);
    EXPECT_THAT(net.unknownCalls(), ElementsAre(QStringLiteral("K9ABC"), QStringLiteral("N0Q")));
    EXPECT_THAT(net.suggestions(), ElementsAre(QStringLiteral("K1ABC"), QStringLiteral("W6CAB")));
    net.clearSearchResults();
    EXPECT_TRUE(net.unknownCalls().isEmpty());
    EXPECT_TRUE(net.suggestions().isEmpty());

    net.takeBackTraffic();
    EXPECT_EQ(net.traffic(), 0);
    net.countTraffic();
    net.countTraffic();
    net.takeBackTraffic();
    EXPECT_EQ(net.traffic(), 1);
}

// The file is removed after loading, so the table still holds K1ABC. The check-in is logged, but
// recordWritten is false with an error text, the table's date is left as loaded, and no new
// station file is made.
TEST_F(RunningNetTest, AFailedRecordWriteIsReportedNotHidden) {
    load({testing::member("K1ABC")});
    QFile::remove(path); // the station file vanished during the run
    const auto out = net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    EXPECT_EQ(out.kind, Kind::Logged);
    EXPECT_FALSE(out.recordWritten);
    EXPECT_FALSE(out.writeError.isEmpty());
    EXPECT_EQ(table.slot(1).lastCheckIn, QString()); // memory still agrees with the disk
    EXPECT_FALSE(QFile::exists(path));               // and no new file was made
}

TEST_F(RunningNetTest, TwoLinesTakenBackInARowKeepEveryLineWithItsOwnStation) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI"),
          testing::member("K4JKL")});
    for (const char* call : {"K1ABC", "K2DEF", "K3GHI"})
        net.checkIn(QLatin1String(call), table, file, now);
    ASSERT_TRUE(net.takeBackLine(1, table, file).ok());
    ASSERT_TRUE(net.takeBackLine(1, table, file).ok());
    EXPECT_EQ(net.checkIn(QStringLiteral("K4JKL"), table, file, now).position, 2);
    EXPECT_EQ(net.slotAtLine(1), 3);
    EXPECT_EQ(net.slotAtLine(2), 4);
    EXPECT_EQ(net.session().lines.size(), std::size_t(2));
}

// All four lines share one loggedAt time, so lastLoggedLine cannot find the newest line by
// comparing times. The test follows it through take-backs and a call change to a line that is
// still in the list.
TEST_F(RunningNetTest, TheLastLoggedLineIsTheNewestCheckInOfThisRunStillInTheList) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI"),
          testing::member("K4JKL")});
    // Every line logged at the same moment, as a clock standing still gives them.
    for (const char* call : {"K1ABC", "K2DEF", "K3GHI", "K4JKL"})
        net.checkIn(QLatin1String(call), table, file, now);
    EXPECT_EQ(net.lastLoggedLine(), 4);

    ASSERT_TRUE(net.takeBackLine(4, table, file).ok());
    ASSERT_TRUE(net.takeBackLine(2, table, file).ok()); // K2DEF deleted from the list by hand
    EXPECT_EQ(net.lastLoggedLine(), 2);                 // K3GHI, moved up
    ASSERT_TRUE(net.changeLine(2, session::withCall(net.line(2), QStringLiteral("K3NEW"))));
    EXPECT_EQ(net.lastLoggedLine(), 2); // its station's call changed: still its check-in
    ASSERT_TRUE(net.takeBackLine(2, table, file).ok());
    EXPECT_EQ(net.lastLoggedLine(), 1); // K1ABC, past the two that are gone

    // The line is built from slot 1's record with no log time, as an opened session gives; traffic
    // is 0.
    net.replaceSession({{session::checkInLineOf(table.slot(1), 1, QDateTime())}, 0});
    EXPECT_EQ(net.lastLoggedLine(), 0); // an opened session's line was not logged here
}

// Slot 1's call is cleared after the check-in, so the slot no longer names the line's station. The
// take-back still removes the line but leaves the record on disk as it was.
TEST_F(RunningNetTest, TakingBackALineWhoseSlotNoLongerHoldsItsStationWritesNothing) {
    load({testing::member("K1ABC", "", "", "", "01/01/2026")});
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    table.slot(1).call = QString(); // deleted from the database meanwhile
    const QByteArray before = testing::recordOnDisk(path, 1);
    EXPECT_TRUE(net.takeBackLine(1, table, file).ok());
    EXPECT_EQ(testing::recordOnDisk(path, 1), before);
    EXPECT_EQ(net.lineCount(), 0);
}

TEST_F(RunningNetTest, AReplacedSessionCatchesDuplicatesAndEveryChangeReachesTheListener) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI")});
    QList<session::SessionChange> heard;
    net.setChangeListener([&](const session::SessionChange& c) { heard.append(c); });
    session::SessionState opened{{session::lineFromText(QStringLiteral(" K2DEF"), 2),
                                  session::lineFromText(QStringLiteral(" K8GONE"), 0)},
                                 4};
    net.replaceSession(opened);
    EXPECT_EQ(net.session(), opened);
    EXPECT_EQ(net.checkIn(QStringLiteral("K2DEF"), table, file, now).kind, Kind::Duplicate);
    net.checkIn(QStringLiteral("K3GHI"), table, file, now);
    EXPECT_TRUE(net.changeLine(3, session::lineFromText(QStringLiteral(" K3GHI NEW"), 3)));
    EXPECT_FALSE(net.changeLine(4, session::lineFromText(QStringLiteral(" K3GHI NEW"), 3)));
    net.countTraffic();
    EXPECT_TRUE(net.takeBackLine(1, table, file).ok());
    net.restartList();

    session::SessionState replayed;
    for (const auto& c : heard)
        ASSERT_TRUE(session::applyChange(replayed, c));
    EXPECT_EQ(replayed, net.session());
    EXPECT_EQ(heard.size(), 6);
    EXPECT_EQ(net.traffic(), 5);
    EXPECT_TRUE(net.sessionChanged());
    net.markSaved();
    net.countTraffic(); // a traffic click is a change of the session too
    EXPECT_TRUE(net.sessionChanged());
}

TEST(SessionStateTest, AChangeThatDoesNotFitIsRefusedAndChangesNothing) {
    session::SessionState s{{session::lineFromText(QStringLiteral(" K1ABC"), 1)}, 0};
    const session::SessionState before = s;
    using K = session::SessionChange::Kind;
    for (const session::SessionChange& c :
         {session::SessionChange{K::TakenBack, 2, 0, {}, {}},
          session::SessionChange{K::LineChanged, 0, 0, session::lineFromText(QStringLiteral("x")), {}},
          session::SessionChange{K::Traffic, 0, -1, {}, {}},
          session::SessionChange{K::Replaced, 0, 0, {}, {{}, -1}}}) {
        EXPECT_FALSE(session::applyChange(s, c));
        EXPECT_EQ(s, before);
    }
}

// One table row: a station status text, a screen width in pixels, the expected notice text and
// whether that notice needs the small font.
struct NoticeCase {
    const char* status;
    int screenWidth;
    const char* notice;
    bool smallFont;
};

class NetControlNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

// The day is parsed from the status alone. The font rule then takes both the day and the width.
TEST_P(NetControlNoticeTest, NoticeAndFontRule) {
    const auto& c = GetParam();
    const auto day = session::netControlDayOf(QLatin1String(c.status));
    EXPECT_EQ(session::netControlNotice(day), QLatin1String(c.notice));
    EXPECT_EQ(session::noticeNeedsSmallFont(day, c.screenWidth), c.smallFont);
}

// The font rule depends on the day as well as the width: SAT at 800 needs the small font and SUN
// at 800 does not. WED is small at 1024 but not at 1280.
INSTANTIATE_TEST_SUITE_P(Statuses, NetControlNoticeTest,
                         ::testing::Values(NoticeCase{"SUN", 800, "SUNDAY NET CONTROL", false},
                                           NoticeCase{"MON", 1024, "MONDAY NET CONTROL", false},
                                           NoticeCase{"TUE", 1024, "TUESDAY NET CONTROL", false},
                                           NoticeCase{"WED", 1024, "WEDNESDAY NET CONTROL", true},
                                           NoticeCase{"WED", 1280, "WEDNESDAY NET CONTROL", false},
                                           NoticeCase{"THURSDAY", 1024, "THURSDAY NET CONTROL", true},
                                           NoticeCase{"THU", 800, "THURSDAY NET CONTROL", false},
                                           NoticeCase{"FRI", 800, "FRIDAY NET CONTROL", false},
                                           NoticeCase{"SAT", 800, "SATURDAY NET CONTROL", true},
                                           NoticeCase{"SAT", 1024, "SATURDAY NET CONTROL", false},
                                           NoticeCase{"SATURDAY", 800, "",
                                                      false}, // the other six compare the whole status
                                           NoticeCase{"MEMBER", 800, "", false}));

} // namespace
} // namespace corvalen
