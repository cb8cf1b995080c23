// What the start-up load writes back: dates other programs wrote, one sync for the whole load,
// and records that could not be written.
#include "platform/disk_sync.h"
#include "stations/station_loader.h"
#include "support/station_files.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

using testing::endMarker;
using testing::recordsOf;
using testing::station;

class StationLoadWrites : public ::testing::Test {
protected:
    // Loads through a file that reports to sync; today can be moved back to fit older dates.
    LoadReport load(QDate today = QDate(2026, 3, 14)) {
        return loadStations(table, StationFile(home.path(), sync), today, home.home.folders.systemFolder);
    }
    void makePicture(const char* call) const {
        QFile f(home.home.folders.pictureOf(QLatin1String(call)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    testing::StationFileHome home;
    platform::RecordingDiskSync sync;
    StationTable table;
};

TEST_F(StationLoadWrites, IsoAndOneDigitYearDatesAreRewrittenInFileForm) {
    home.write(recordsOf({station("W1AW", "BOB", "2006-03-05"), station("K1ABC", "ANN", "1/15/6"),
                          station("N2XYZ", "CAROL", "2004-01-01"), // two years silent: purged
                          endMarker()}));

    // With 1 June 2006 as today, 2004-01-01 is more than 730 days back, while both 2006 dates are
    // recent.
    const LoadReport report = load(QDate(2006, 6, 1));

    EXPECT_EQ(home.record(1), encodeRecord(station("W1AW", "BOB", "03/05/2006")));
    // The one-digit year 6 becomes 2006, and the month and day gain leading zeros.
    EXPECT_EQ(home.record(2), encodeRecord(station("K1ABC", "ANN", "01/15/2006")));
    EXPECT_EQ(home.record(3), QByteArray(kRecordSize, ' '));
    EXPECT_EQ(table.slot(2).lastCheckIn, QStringLiteral("01/15/2006"));
    // previousCheckIn takes the normalised date as well.
    EXPECT_EQ(table.slot(2).previousCheckIn, QStringLiteral("01/15/2006"));
    EXPECT_EQ(report.purged, QStringList{QStringLiteral("N2XYZ CAROL")});
    EXPECT_TRUE(report.statusText.isEmpty()) << report.statusText.toStdString();
}

TEST_F(StationLoadWrites, AllChangesReachTheDiskWithOneSyncBeforeTheLoadReturns) {
    home.write(recordsOf({station("W1AW", "BOB", "3/5/2026"), station("K1ABC", "ANN", "11/30/2025"),
                          station("N2XYZ", "CAROL", "1/2/2001"), station("W3ZZ", "DAN", "2026-01-02"),
                          endMarker()}));
    load();
    // Three changes (two normalised dates and one purge) share a single sync, while K1ABC's padded
    // date needs none.
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_EQ(sync.calls[0].contents, home.bytes()); // every change was written before the sync
    EXPECT_EQ(home.record(4), encodeRecord(station("W3ZZ", "DAN", "01/02/2026")));

    sync.calls.clear();
    load(); // nothing left to change: nothing written, nothing synced
    EXPECT_TRUE(sync.calls.empty());
}

TEST_F(StationLoadWrites, RecordsThatDidNotReachTheDiskStayAsReadAndAreReported) {
    const QByteArray file =
        recordsOf({station("W1AW", "BOB", "3/5/2026"), station("K1ABC", "ANN", "1/2/2001"),
                   station("N2XYZ", "CAROL", "11/30/2025"), endMarker()});
    home.write(file);
    makePicture("K1ABC");
    // With the sync failing, no write made by this load counts as done.
    sync.failWith = QStringLiteral("Input/output error");

    const LoadReport report = load();

    // W1AW needed a normalised date and K1ABC a purge; N2XYZ needed nothing and is not listed.
    EXPECT_EQ(report.writeFailures, QStringList({QStringLiteral("W1AW"), QStringLiteral("K1ABC")}));
    EXPECT_TRUE(report.statusText.contains(QStringLiteral("COULD NOT UPDATE 2 RECORDS")))
        << report.statusText.toStdString();
    // The table keeps the date as it was read, in both fields.
    EXPECT_EQ(table.slot(1).lastCheckIn, QStringLiteral("3/5/2026"));
    EXPECT_EQ(table.slot(1).previousCheckIn, QStringLiteral("3/5/2026"));
    EXPECT_EQ(table.find(QStringLiteral("K1ABC")), 2); // not purged in memory
    EXPECT_TRUE(report.purged.isEmpty());
    EXPECT_EQ(table.memberCount(), 3);
    // K1ABC's picture stays, because its purge did not reach the disk.
    EXPECT_TRUE(QFile::exists(home.home.folders.pictureOf(QStringLiteral("K1ABC"))));
}

} // namespace
} // namespace corvalen::stations
