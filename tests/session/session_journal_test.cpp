#include "session/running_net.h"
#include "session/session_journal.h"
#include "stations/station_loader.h"
#include "support/station_files.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <set>
#include <zlib.h>

namespace corvalen {
namespace {

using ::testing::HasSubstr;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A real net whose every change goes into a journal, as the main window wires it; keeps the
// session after each change to compare replays with.
class SessionJournalTest : public ::testing::Test {
protected:
    SessionJournalTest() {
        testing::writeStationFile(stationPath, {testing::member("K1ABC", "BOB", "SAT", "TOWN ME"),
                                                testing::member("W2XYZ", "ANN", "MON"),
                                                testing::member("N3QRS", "JOE", "", "SPRINGFIELD"),
                                                testing::member("K4JKL", "ZOE")});
        stations::loadStations(table, file, today, home.folders.systemFolder);
        net.setChangeListener([this](const session::SessionChange& change) {
            const platform::Result written = journal.record(change, net.session());
            EXPECT_TRUE(written.ok()) << written.error().toStdString();
            after.push_back(net.session());
        });
    }

    // Every kind of change, texts that need escaping included.
    void runANet() {
        for (const char* call : {"K1ABC", "W2XYZ", "N3QRS"})
            net.checkIn(QLatin1String(call), table, file, now);
        net.countTraffic();
        net.countTraffic();
        EXPECT_TRUE(net.takeBackLine(2, table, file).ok());
        session::CheckInLine edited = net.line(1);
        edited.name = QStringLiteral("BOB%20 \u00C9\n,");
        edited.city = QString();
        net.changeLine(1, edited);
        net.takeBackTraffic();
        net.restartList();
        net.checkIn(QStringLiteral("K4JKL"), table, file, now);
        session::SessionState opened;
        opened.lines = {session::lineFromText(QStringLiteral(" W2XYZ ANN  MON "), 2),
                        session::lineFromText(QStringLiteral(" GONE, FOR NOW")), session::lineFromText({})};
        opened.traffic = 7;
        net.replaceSession(opened);
        net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    }

    testing::TempHome home;
    QString stationPath = home.folders.stationFile();
    stations::StationFile file{stationPath};
    stations::StationTable table;
    QDate today{2026, 3, 5};
    QDateTime now{today, QTime(7, 4, 31)};
    QString journalPath = home.folders.sessionJournal();
    platform::RecordingDiskSync sync;
    session::SessionJournal journal{journalPath, sync};
    session::RunningNet net;
    std::vector<session::SessionState> after; // the session after change 1, 2, ...
};

TEST_F(SessionJournalTest, ReplayGivesBackTheRunningSession) {
    runANet();
    const session::JournalReplay replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(replay.damaged) << replay.damage.toStdString();
    EXPECT_EQ(replay.session, net.session());
    EXPECT_EQ(replay.changesRestored, int(after.size()));
}

// Each record is synced once, after it is whole: a power cut at any sync finds the session as it
// stood after that change.
TEST_F(SessionJournalTest, EveryChangeIsOnTheDiskWhenItsRecordReturns) {
    runANet();
    ASSERT_EQ(sync.calls.size(), after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto replay = session::SessionJournal::replay(sync.calls[i].contents);
        EXPECT_FALSE(replay.damaged) << i;
        EXPECT_EQ(replay.session, after[i]) << i;
    }
    EXPECT_EQ(sync.calls.front().path, journalPath + QStringLiteral(".new")); // the first goes by rename
    EXPECT_EQ(sync.calls.back().path, journalPath);
    // and the renamed journal's entry in its folder is made durable once, with the first record
    EXPECT_EQ(sync.folderSyncs, std::vector<QString>{QFileInfo(journalPath).absolutePath()});
}

// A station's date from before the net goes down with the change that gives it today's, once,
// in the same synced write, and from the first record on of a journal written whole again.
TEST_F(SessionJournalTest, EarlierDatesGoWithTheirChangeAndSurviveAWholeRewrite) {
    const session::EarlierDate k1abc{1, QStringLiteral("K1ABC"), QStringLiteral("12/01/2025")};
    session::SessionState s;
    s.lines.push_back(session::lineFromText(QStringLiteral(" K1ABC BOB"), 1));
    ASSERT_TRUE(
        journal.record({session::SessionChange::Kind::CheckedIn, 0, 0, s.lines[0], {}}, s, {k1abc}).ok());
    s.traffic = 1;
    ASSERT_TRUE(journal.record({session::SessionChange::Kind::Traffic, 0, 1, {}, {}}, s, {k1abc}).ok());
    session::JournalReplay replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(replay.damaged) << replay.damage.toStdString();
    EXPECT_EQ(replay.session, s);
    EXPECT_EQ(replay.earlierDates, std::vector<session::EarlierDate>{k1abc});
    EXPECT_EQ(sync.calls.size(), 2u);

    // A new journal after the restore carries the dates from its first record.
    session::SessionJournal next{journalPath, sync};
    next.carryEarlierDates(replay.earlierDates);
    ASSERT_TRUE(next.record({session::SessionChange::Kind::Replaced, 0, 0, {}, s}, s).ok());
    replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_EQ(replay.earlierDates, std::vector<session::EarlierDate>{k1abc});
}

TEST_F(SessionJournalTest, CutAtAnyByteRestoresTheChangesBeforeTheCut) {
    runANet();
    const QByteArray whole = bytesOf(journalPath);
    std::set<qsizetype> recordEnds{0};
    for (const auto& call : sync.calls)
        recordEnds.insert(call.contents.size());
    ASSERT_EQ(*recordEnds.rbegin(), whole.size());

    int lastRestored = 0;
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const auto replay = session::SessionJournal::replay(QByteArrayView(whole).first(cut));
        ASSERT_GE(replay.changesRestored, lastRestored) << cut;
        lastRestored = replay.changesRestored;
        const session::SessionState expected = replay.changesRestored == 0
                                                   ? session::SessionState{}
                                                   : after[std::size_t(replay.changesRestored - 1)];
        ASSERT_EQ(replay.session, expected) << cut;
        ASSERT_EQ(replay.damaged, !recordEnds.contains(cut)) << cut;
    }
    EXPECT_EQ(lastRestored, int(after.size()));
}

// Whichever byte is damaged, the changes before its record come back and the damage is told.
TEST_F(SessionJournalTest, AFlippedByteStopsAtItsRecord) {
    runANet();
    const QByteArray whole = bytesOf(journalPath);
    std::vector<qsizetype> recordEnds;
    for (const auto& call : sync.calls)
        recordEnds.push_back(call.contents.size());

    for (qsizetype at = 0; at < whole.size(); ++at) {
        QByteArray damaged = whole;
        damaged[at] = char(damaged[at] ^ 0x20);
        const auto replay = session::SessionJournal::replay(damaged);
        const int recordOfByte =
            int(std::upper_bound(recordEnds.begin(), recordEnds.end(), at) - recordEnds.begin());
        ASSERT_TRUE(replay.damaged) << at;
        ASSERT_EQ(replay.changesRestored, at < 8 ? 0 : recordOfByte) << at;
    }
    QByteArray damaged = whole;
    damaged[recordEnds[2] + 10] = 'x';
    EXPECT_THAT(session::SessionJournal::replay(damaged).damage.toStdString(),
                HasSubstr("DAMAGED RECORD AFTER 3 CHANGES"));
}

TEST_F(SessionJournalTest, AChangeThatDoesNotFitStopsTheReplay) {
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    const session::SessionChange outOfRange{session::SessionChange::Kind::TakenBack, 5, 0, {}, {}};
    ASSERT_TRUE(journal.record(outOfRange, net.session()).ok());
    net.countTraffic();
    const auto replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_TRUE(replay.damaged);
    EXPECT_THAT(replay.damage.toStdString(), HasSubstr("DOES NOT FIT AFTER 1 CHANGE"));
    EXPECT_EQ(replay.session, after[0]);
}

TEST_F(SessionJournalTest, RemovedItLeavesNothingAndTheNextChangeStartsWithTheWholeSession) {
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    net.checkIn(QStringLiteral("W2XYZ"), table, file, now);
    ASSERT_TRUE(journal.exists());
    ASSERT_TRUE(journal.remove().ok());
    EXPECT_FALSE(QFile::exists(journalPath));
    const auto nothing = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(nothing.damaged);
    EXPECT_EQ(nothing.changesRestored, 0);

    net.countTraffic(); // the session saved a moment ago still holds two lines
    const auto replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(replay.damaged);
    EXPECT_EQ(replay.session, net.session());
}

// A record whose write failed may have left a stump at the end; appending after it would hide
// every later change behind the damage.
TEST_F(SessionJournalTest, AfterAFailedWriteTheNextChangeRewritesTheWholeJournal) {
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    sync.failWith = QStringLiteral("disk full");
    net.setChangeListener([this](const session::SessionChange& change) {
        EXPECT_FALSE(journal.record(change, net.session()).ok());
    });
    net.checkIn(QStringLiteral("W2XYZ"), table, file, now);
    {
        QFile f(journalPath);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\x40\x00\x00\x00stump", 9);
    }
    sync.failWith.clear();
    net.setChangeListener([this](const session::SessionChange& change) {
        EXPECT_TRUE(journal.record(change, net.session()).ok());
    });
    net.checkIn(QStringLiteral("N3QRS"), table, file, now);
    const auto replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(replay.damaged) << replay.damage.toStdString();
    EXPECT_EQ(replay.session, net.session());
}

TEST_F(SessionJournalTest, AJournalRemovedBehindItsBackIsWrittenWholeAtTheNextChange) {
    net.checkIn(QStringLiteral("K1ABC"), table, file, now);
    ASSERT_TRUE(QFile::remove(journalPath));
    net.checkIn(QStringLiteral("W2XYZ"), table, file, now);
    const auto replay = session::SessionJournal::replayFile(journalPath);
    EXPECT_FALSE(replay.damaged) << replay.damage.toStdString();
    EXPECT_EQ(replay.session, net.session());
}

QByteArray framedRecord(const QByteArray& payload) {
    QByteArray frame(8, '\0');
    qToLittleEndian(quint32(payload.size()), frame.data());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(frame.constData()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(payload.constData()), uInt(payload.size()));
    qToLittleEndian(quint32(crc), frame.data() + 4);
    return frame + payload;
}

// A journal left by the program before lines had fields (an update between a crash and the next
// start) still brings the net back, each line as it was written.
TEST(SessionJournalReplay, AJournalOfTheFirstFormatStillRestoresItsLines) {
    const QByteArray bytes =
        "CVSJRNL1" + framedRecord("SESSION 2\n2 %20K1ABC%20BOB%201-2%20SAT%20TOWN%20ME") +
        framedRecord("IN 3 %20W2XYZ%20ANN") + framedRecord("LINE 1 %20K1NEW%20BOB%201-2%20SAT%20TOWN%20ME");
    const auto replay = session::SessionJournal::replay(bytes);
    ASSERT_FALSE(replay.damaged) << replay.damage.toStdString();
    ASSERT_EQ(replay.session.lineCount(), 2);
    EXPECT_EQ(replay.session.traffic, 2);
    EXPECT_EQ(session::lineText(replay.session.lines[0]), QStringLiteral(" K1NEW BOB 1-2 SAT TOWN ME"));
    EXPECT_EQ(replay.session.lines[0].slot, 2); // a changed line keeps its station
    EXPECT_EQ(replay.session.lines[0].city, QStringLiteral("TOWN ME"));
    EXPECT_EQ(session::lineText(replay.session.lines[1]), QStringLiteral(" W2XYZ ANN"));
    EXPECT_EQ(replay.session.lines[1].slot, 3);
}

TEST(SessionJournalReplay, BytesThatAreNoJournalRestoreNothing) {
    for (const QByteArray& bytes :
         {QByteArray("3\r\n2\r\n3/5/2024\r\n"), QByteArray("CVSJ"), QByteArray(64, '\0')}) {
        const auto replay = session::SessionJournal::replay(bytes);
        EXPECT_TRUE(replay.damaged);
        EXPECT_EQ(replay.changesRestored, 0);
        EXPECT_EQ(replay.session, session::SessionState{});
    }
}

} // namespace
} // namespace corvalen
