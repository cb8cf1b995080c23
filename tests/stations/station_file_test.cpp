/*
 * Checks StationFile's writes of fixed-size records into the station file: record n lands at byte
 * (n-1) * kRecordSize, and every other byte stays as it was. Each fixture makes a fresh
 * StationFileHome and writes the starting bytes with home.write. It then calls writeRecord or
 * writeRecords and compares home.bytes() with an edited copy of the start. The batch fixture
 * passes a RecordingDiskSync, so a test can count syncs, see the file's contents at each one, or
 * make the sync fail through failWith.
 */
#include "stations/station_file.h"
#include "support/station_files.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

using testing::recordsOf;
using testing::station;

class StationFileWrite : public ::testing::Test {
protected:
    testing::StationFileHome home;
    StationFile file{home.path()};
};

TEST_F(StationFileWrite, LandsExactlyItsRecordAndNothingElse) {
    const QByteArray before =
        recordsOf({station("W1AW", "BOB", "01/02/2024"), station("K1ABC", "ANN"),
                   station("N2XYZ", "CAROL", "11/30/2023"), station("W3ZZ", "DAN"), testing::endMarker()});
    home.write(before);

    const StationRecord changed = station("N2XYZ", "CAROL", "3/14/2026", "ALBANY NY");
    const platform::Result written = file.writeRecord(3, changed);
    ASSERT_TRUE(written) << written.error().toStdString();

    QByteArray expected = before;
    // Record 3 starts at byte 2 * kRecordSize because numbers start at 1, so only that slice of
    // the expected copy changes.
    expected.replace(2 * kRecordSize, kRecordSize, encodeRecord(changed));
    EXPECT_EQ(home.bytes(), expected);
}

TEST_F(StationFileWrite, FirstAndLastRecordNumbersAreTheFileEnds) {
    home.write(recordsOf({station("W1AW", "BOB")}));
    ASSERT_TRUE(file.writeRecord(1, station("K1ABC", "ANN")));
    EXPECT_EQ(home.bytes(), encodeRecord(station("K1ABC", "ANN")));

    // Writing the last number to a one-record file grows it to kMaxRecords * kRecordSize bytes;
    // only the two end records are compared here.
    ASSERT_TRUE(file.writeRecord(kMaxRecords, testing::endMarker()));
    const QByteArray bytes = home.bytes();
    ASSERT_EQ(bytes.size(), kMaxRecords * kRecordSize);
    EXPECT_EQ(bytes.left(kRecordSize), encodeRecord(station("K1ABC", "ANN")));
    EXPECT_EQ(bytes.right(kRecordSize), encodeRecord(testing::endMarker()));
}

TEST_F(StationFileWrite, RecordNumbersOutsideTheFileAreRefusedUntouched) {
    const QByteArray before = recordsOf({station("W1AW", "BOB"), testing::endMarker()});
    home.write(before);
    // 0 and -1 lie before the first record and kMaxRecords + 1 past the last; each is refused with
    // a non-empty reason, and no byte changes.
    for (int n : {0, -1, kMaxRecords + 1}) {
        const platform::Result written = file.writeRecord(n, station("K1ABC", "ANN"));
        EXPECT_FALSE(written) << n;
        EXPECT_FALSE(written.error().isEmpty());
    }
    EXPECT_EQ(home.bytes(), before);
}

TEST_F(StationFileWrite, MissingFolderIsAFailureWithAReason) {
    // The folder in this path does not exist, and the reason is expected to name it.
    const StationFile nowhere(home.home.dir.path() + QStringLiteral("/no such folder/qtx.dat"));
    const platform::Result written = nowhere.writeRecord(1, station("W1AW", "BOB"));
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.error().contains(QStringLiteral("no such folder"))) << written.error().toStdString();
}

// A check-in after the station file vanished must not leave a sparse file of blanks and one record.
TEST_F(StationFileWrite, AVanishedFileIsAFailedWriteAndStaysGone) {
    home.write(recordsOf({station("W1AW", "BOB"), testing::endMarker()}));
    ASSERT_TRUE(QFile::remove(home.path()));
    // Record 500 would lie far past the end of a new file; the write must fail with the path in
    // its reason rather than create the file.
    const platform::Result written = file.writeRecord(500, station("K1ABC", "ANN", "3/14/2026"));
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error().contains(home.path())) << written.error().toStdString();
    EXPECT_FALSE(QFile::exists(home.path()));

    // A batch against the missing file reports one failure per entry, here two, and still creates
    // nothing.
    const auto failures = file.writeRecords({{1, station("K1ABC", "ANN")}, {2, testing::endMarker()}});
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_FALSE(QFile::exists(home.path()));
}

class StationFileBatch : public StationFileWrite {
protected:
    platform::RecordingDiskSync sync;
    // Writes through this file are reported to sync, which records the file's contents at each
    // call.
    StationFile synced{home.path(), sync};
};

TEST_F(StationFileBatch, WritesEachRecordAtItsNumberThenSyncsOnce) {
    const QByteArray before = recordsOf(
        {station("W1AW", "BOB"), station("K1ABC", "ANN"), station("N2XYZ", "CAROL"), testing::endMarker()});
    home.write(before);
    const StationRecord first = station("W1AW", "BOB", "03/05/2026");
    const StationRecord third = station("N2XYZ", "CAROL", "01/02/2026");

    // Given twice, a record number keeps its last record, as two writes in a row would.
    EXPECT_TRUE(synced.writeRecords({{3, third}, {1, station("W1AW", "STALE")}, {1, first}}).empty());

    QByteArray expected = before;
    expected.replace(0, kRecordSize, encodeRecord(first));
    expected.replace(2 * kRecordSize, kRecordSize, encodeRecord(third));
    EXPECT_EQ(home.bytes(), expected);
    // One sync for the whole batch of three entries, not one per record.
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_EQ(sync.calls[0].contents, expected); // synced after the last write, not before
}

TEST_F(StationFileBatch, EachFailureNamesItsRecord) {
    const QByteArray before = recordsOf({station("W1AW", "BOB"), testing::endMarker()});
    home.write(before);
    const auto outside =
        synced.writeRecords({{0, station("K1ABC", "ANN")}, {1, station("W1AW", "BOB", "1/1/2026")}});
    // Number 0 is refused on its own, while record 1 in the same batch is still written.
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].number, 0);
    EXPECT_FALSE(outside[0].reason.isEmpty());
    EXPECT_EQ(home.record(1), encodeRecord(station("W1AW", "BOB", "1/1/2026")));

    // Without the sync no write is known to be on the disk: every record is a failure.
    sync.failWith = QStringLiteral("I/O error");
    // With the sync failing, both records are reported in the order given, and each carries the
    // sync's message as its reason.
    const auto unsynced = synced.writeRecords({{1, station("W1AW", "BOB")}, {2, station("K1ABC", "ANN")}});
    ASSERT_EQ(unsynced.size(), 2u);
    EXPECT_EQ(unsynced[0].number, 1);
    EXPECT_EQ(unsynced[1].number, 2);
    EXPECT_EQ(unsynced[1].reason, QStringLiteral("I/O error"));
}

} // namespace
} // namespace corvalen::stations
