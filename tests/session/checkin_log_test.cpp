/*
 * Exercises CheckInLog, which takes a typed call and finds its station in a table loaded from a
 * station file. The outcome says whether the call was logged, repeated, unknown or invalid, and
 * gives its list position, display line and net-control day. A logged check-in also writes today's
 * date into that station's record on disk. Public flags on the log carry state set elsewhere: the
 * next check-in reads some and clears them, while renumbering waits for a logged call. A second
 * suite maps status text to a net-control notice and a small-font rule by screen width.
 */
#include "session/checkin_log.h"
#include "stations/station_loader.h"
#include "support/station_files.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>

namespace corvalen {
namespace {

using Kind = session::CheckInOutcome::Kind;

class CheckInLogTest : public ::testing::Test {
protected:
    // Writes the records as a station file, then loads that file into the table; the system folder
    // is passed through to the loader.
    void load(const QList<stations::StationRecord>& records) {
        testing::writeStationFile(path, records);
        stations::loadStations(table, file, today, home.folders.systemFolder);
    }

    testing::TempHome home;
    QString path = home.folders.stationFile();
    stations::StationFile file{path};
    stations::StationTable table;
    session::CheckInLog log;
    // 5 March 2026, which is written into records as 3/5/2026, without leading zeros.
    QDate today{2026, 3, 5};
};

TEST_F(CheckInLogTest, LogsAStationAndPutsTodayInItsRecordOnDisk) {
    load({testing::member("W1AW", "HIRAM", "", "NEWINGTON CT", "01/02/2026"),
          testing::member("K1ABC", "BOB", "SAT", "TOWN ME", "02/03/2026")});
    // The typed call is trimmed and upper-cased before the lookup, which finds K1ABC in slot 2.
    const auto out = log.checkIn(QStringLiteral("  k1abc "), table, file, today);
    ASSERT_EQ(out.kind, Kind::Logged);
    EXPECT_EQ(out.call, QStringLiteral("K1ABC"));
    EXPECT_EQ(out.slot, 2);
    EXPECT_EQ(out.line, QStringLiteral(" K1ABC BOB  SAT TOWN ME")); // blank birthday: two spaces
    EXPECT_EQ(out.netControl, session::NetControlDay::Saturday);
    EXPECT_TRUE(out.recordWritten);
    EXPECT_EQ(table.slot(2).lastCheckIn, QStringLiteral("3/5/2026"));
    // The date already in the record moves to the previous check-in. The record's date field, from
    // byte 62, is padded with spaces to a width of ten.
    EXPECT_EQ(table.slot(2).previousCheckIn, QStringLiteral("02/03/2026"));
    EXPECT_EQ(testing::recordOnDisk(path, 2).mid(62), QByteArray("3/5/2026  "));
    EXPECT_EQ(testing::recordOnDisk(path, 1).mid(62), QByteArray("01/02/2026")); // only its own record
}

TEST_F(CheckInLogTest, DuplicateIsNotCountedAndTheNextStationTakesTheNextPosition) {
    load({testing::member("K1ABC"), testing::member("K2DEF"), testing::member("K3GHI")});
    EXPECT_EQ(log.checkIn(QStringLiteral("K1ABC"), table, file, today).position, 1);
    // A repeat is Duplicate, an absent call is Unknown and K1 is Invalid. None of these takes a
    // position, so K2DEF is second.
    EXPECT_EQ(log.checkIn(QStringLiteral("K1ABC"), table, file, today).kind, Kind::Duplicate);
    EXPECT_EQ(log.checkIn(QStringLiteral("K9ZZZ"), table, file, today).kind, Kind::Unknown);
    EXPECT_EQ(log.checkIn(QStringLiteral("K1"), table, file, today).kind, Kind::Invalid);
    const auto second = log.checkIn(QStringLiteral("K2DEF"), table, file, today);
    EXPECT_EQ(second.position, 2);
    EXPECT_EQ(log.slotAtLine(2), 2);
    EXPECT_TRUE(log.sessionChanged);
}

TEST_F(CheckInLogTest, ASessionIsNotLimitedToOneHundredCheckIns) {
    QList<stations::StationRecord> many;
    // The calls run from K0AA to K9AL and are all unique: the digit is i modulo 10 and the last
    // letter is i divided by 10, so 120 stations fill slots 1 to 120.
    for (int i = 0; i < 120; ++i)
        many.append({QStringLiteral("K%1A%2").arg(i % 10).arg(QChar(u'A' + i / 10)), {}, {}, {}, {}, {}});
    load(many);
    for (int i = 0; i < 120; ++i) {
        const auto out = log.checkIn(many[i].call, table, file, today);
        ASSERT_EQ(out.kind, Kind::Logged) << i;
        ASSERT_EQ(out.position, i + 1);
    }
    // Positions and slots run past 100 without a cap.
    EXPECT_EQ(log.slotAtLine(101), 101);
    EXPECT_EQ(log.slotAtLine(120), 120);
}

TEST_F(CheckInLogTest, StateSetByOtherWindowsIsHonoured) {
    load({testing::member("K1ABC", "", "", "", "01/01/2026"), testing::member("K2DEF"),
          testing::member("K3GHI")});
    log.checkIn(QStringLiteral("K1ABC"), table, file, today);
    log.checkIn(QStringLiteral("K2DEF"), table, file, today);

    // A line was taken back: the next check-in reuses the last position.
    log.lineRemoved = true;
    // After two logged check-ins the third would take position 3; with lineRemoved set it reuses 2
    // and clears the flag.
    EXPECT_EQ(log.checkIn(QStringLiteral("K3GHI"), table, file, today).position, 2);
    EXPECT_FALSE(log.lineRemoved);

    // A new net control: the list restarts at position 1.
    session::CheckInLog fresh;
    fresh.renumberCheckIns = true;
    fresh.checkIn(QStringLiteral("K9ZZZ"), table, file, today); // unknown: renumbering waits
    EXPECT_TRUE(fresh.renumberCheckIns);

    // Just saved by the entry panel: its record is not written a second time.
    session::CheckInLog afterSave;
    // autoInsertState 1 together with keepStatusOnce makes the check-in log the station and keep
    // its status. The record bytes stay as they were, and both flags are reset afterwards.
    afterSave.autoInsertState = 1;
    afterSave.keepStatusOnce = true;
    stations::StationTable t2;
    // This table is loaded afresh from the file that the first log's check-ins have already
    // rewritten.
    stations::loadStations(t2, file, today, home.folders.systemFolder);
    const QByteArray before = testing::recordOnDisk(path, 1);
    const auto out = afterSave.checkIn(QStringLiteral("K1ABC"), t2, file, today);
    EXPECT_EQ(out.kind, Kind::Logged);
    EXPECT_TRUE(out.statusKept);
    EXPECT_EQ(testing::recordOnDisk(path, 1), before);
    EXPECT_EQ(afterSave.autoInsertState, 0);
    EXPECT_FALSE(afterSave.keepStatusOnce);
}

TEST_F(CheckInLogTest, AFailedRecordWriteIsReportedNotHidden) {
    load({testing::member("K1ABC")});
    // The path lies inside a folder that does not exist, so the record write fails.
    const stations::StationFile unwritable(home.dir.path() + QStringLiteral("/no such folder/qtx.dat"));
    const auto out = log.checkIn(QStringLiteral("K1ABC"), table, unwritable, today);
    EXPECT_EQ(out.kind, Kind::Logged);
    EXPECT_FALSE(out.recordWritten);
    EXPECT_FALSE(out.writeError.isEmpty());
    EXPECT_EQ(table.slot(1).lastCheckIn, QString()); // memory still agrees with the disk
}

struct NoticeCase {
    const char* status;
    int screenWidth;
    const char* notice;
    bool smallFont;
};

class NetControlNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NetControlNoticeTest, NoticeAndFontRule) {
    const auto& c = GetParam();
    // Each status is first turned into a day, and both the notice and the font rule read that day.
    const auto day = session::netControlDayOf(QLatin1String(c.status));
    EXPECT_EQ(session::netControlNotice(day), QLatin1String(c.notice));
    EXPECT_EQ(session::noticeNeedsSmallFont(day, c.screenWidth), c.smallFont);
}

// Among these cases, the small font is wanted for Wednesday and THURSDAY at 1024 and for Saturday
// at 800. The same days at other widths, and the other days, keep the normal font, and a status
// naming no day gives an empty notice.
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
