/*
 * Checks how loadStations reads the station file into a StationTable. Short and other date forms
 * are normalised and written back. Records silent for 730 days or more are blanked in memory and
 * on disk, and their pictures are deleted. Reading stops at the end marker or after kMaxRecords,
 * and the member count picks a colour. Dates come from daysAgo relative to the fixed kToday, so
 * the 730-day boundary falls on exact days. The fixture helpers make or look for picture files at
 * the path folders.pictureOf gives for a call.
 */
#include "platform/short_date.h"
#include "stations/station_loader.h"
#include "support/station_files.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

using testing::endMarker;
using testing::recordsOf;
using testing::station;

const QDate kToday(2026, 3, 14);

QString daysAgo(int days) {
    // paddedDate gives two-digit month and day; for example daysAgo(730) is 03/14/2024, because
    // 2024 is a leap year and the span covers two 365-day years.
    return platform::paddedDate(kToday.addDays(-days));
}

StationRecord stationHeard(const QString& call, const char* name, int days) {
    StationRecord r = station("", name);
    r.call = call;
    r.lastCheckIn = daysAgo(days);
    return r;
}

class StationLoad : public ::testing::Test {
protected:
    LoadReport load() {
        return loadStations(table, StationFile(home.path()), kToday, home.home.folders.systemFolder);
    }
    void makePicture(const char* call) const {
        QFile f(home.home.folders.pictureOf(QLatin1String(call)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes some bytes so the picture file is not empty.
        f.write("JFIF");
    }
    bool pictureExists(const char* call) const {
        return QFile::exists(home.home.folders.pictureOf(QLatin1String(call)));
    }

    testing::StationFileHome home;
    StationTable table;
};

TEST_F(StationLoad, ShortDatesAreWrittenBackAsTwoDigitMonthAndDay) {
    struct Case {
        const char* stored;
        const char* normalised;
    };
    const Case cases[] = {
        {"3/5/2025", "03/05/2025"},   // 8 characters
        {"12/5/2025", "12/05/2025"},  // 9, one-digit day
        {"3/15/2025", "03/15/2025"},  // 9, one-digit month
        {"03/05/26", "03/05/2026"},   // two-digit year
        {"2026-03-05", "03/05/2026"}, // ISO, ten characters too
        {"11/30/2025", "11/30/2025"}, // already in form
    };
    QByteArray file;
    for (const Case& c : cases)
        file += encodeRecord(station("W1AW", "BOB", c.stored, "ALBANY NY"));
    file += encodeRecord(endMarker());
    home.write(file);

    const LoadReport report = load();
    // No status line is expected, since every form in the table parses.
    EXPECT_TRUE(report.statusText.isEmpty()) << report.statusText.toStdString();
    int n = 1;
    for (const Case& c : cases) {
        const QString normalised = QLatin1String(c.normalised);
        EXPECT_EQ(table.slot(n).lastCheckIn, normalised) << c.stored;
        // Normalising sets previousCheckIn to the same value as lastCheckIn.
        EXPECT_EQ(table.slot(n).previousCheckIn, normalised) << c.stored;
        EXPECT_EQ(home.record(n), encodeRecord(station("W1AW", "BOB", c.normalised, "ALBANY NY")))
            << c.stored;
        ++n;
    }
    // Rewrites replace records in place, so the file's length is unchanged.
    EXPECT_EQ(home.bytes().size(), file.size());
}

TEST_F(StationLoad, RecordsThatNeedNoChangeAreNotRewritten) {
    // Leading spaces would be lost by a rewrite, so identical bytes show the record was left alone.
    QByteArray record = encodeRecord(station("", "", "11/30/2025"));
    // Right-aligned call and name: decodeRecord gives K1AB and ANN, but the bytes on disk keep the
    // leading spaces.
    record.replace(0, 6, "  K1AB");
    record.replace(6, 6, "  ANN ");
    const QByteArray file = record + encodeRecord(station("N2XYZ", "CAROL")) + encodeRecord(endMarker());
    home.write(file);

    load();
    EXPECT_EQ(table.slot(1).call, QStringLiteral("K1AB"));
    EXPECT_EQ(table.slot(1).name, QStringLiteral("ANN"));
    EXPECT_EQ(home.bytes(), file);
}

TEST_F(StationLoad, StationsSilentFor730DaysArePurgedWithTheirPictures) {
    home.write(recordsOf({stationHeard(QStringLiteral("K1AAA"), "AMY", 729),
                          stationHeard(QStringLiteral("K1BBB"), "BETTY", 730),
                          stationHeard(QStringLiteral("K1CCC"), "CHUCK", 2000), // no picture to delete
                          station("K1DDD", "DORA"),                             // never checked in
                          station("K1EEE", "EVE", "3/14/2024"),                 // 730 days, short form
                          stationHeard(QStringLiteral("K1FFF"), "FRED", -3),    // a date ahead of today
                          endMarker()}));
    // K1CCC gets no picture, to show that a purge goes ahead when there is no picture to delete.
    for (const char* call : {"K1AAA", "K1BBB", "K1DDD", "K1EEE"})
        makePicture(call);
    const QByteArray before = home.bytes();

    const LoadReport report = load();

    // Purges are listed as call and name in record order; 729 days, no check-in and a date after
    // today are all kept.
    EXPECT_EQ(report.purged, QStringList({QStringLiteral("K1BBB BETTY"), QStringLiteral("K1CCC CHUCK"),
                                          QStringLiteral("K1EEE EVE")}));
    EXPECT_TRUE(report.statusText.isEmpty()) << report.statusText.toStdString();
    EXPECT_EQ(table.memberCount(), 3);
    // The end marker sits in slot 7, and blanked slots do not shorten the table.
    EXPECT_EQ(table.endSlot(), 7);

    // Slots 2, 3 and 5 held the purged stations; both the table and the file now hold blanks
    // there.
    for (int n : {2, 3, 5}) {
        EXPECT_TRUE(static_cast<const StationRecord&>(table.slot(n)).isBlank()) << n;
        EXPECT_EQ(home.record(n), QByteArray(kRecordSize, ' ')) << n;
    }
    EXPECT_EQ(table.slot(2).previousCheckIn, daysAgo(730)); // kept so a taken-back check-in can restore it
    EXPECT_EQ(table.slot(5).previousCheckIn, QStringLiteral("03/14/2024"));
    // The kept records are byte for byte as they were, since their dates needed no padding.
    for (int n : {1, 4, 6, 7})
        EXPECT_EQ(home.record(n), before.mid((n - 1) * kRecordSize, kRecordSize)) << n;
    EXPECT_EQ(table.find(QStringLiteral("K1AAA")), 1);
    EXPECT_EQ(table.find(QStringLiteral("K1DDD")), 4);
    EXPECT_EQ(table.find(QStringLiteral("K1FFF")), 6);
    EXPECT_EQ(table.find(QStringLiteral("K1BBB")), 0);

    EXPECT_TRUE(pictureExists("K1AAA"));
    EXPECT_FALSE(pictureExists("K1BBB"));
    EXPECT_TRUE(pictureExists("K1DDD"));
    EXPECT_FALSE(pictureExists("K1EEE"));
}

TEST_F(StationLoad, RecordsAfterTheEndMarkerAreNeverRead) {
    const QByteArray file = recordsOf({station("W1AW", "BOB"), endMarker(),
                                       station("K9OLD", "OLD", "1/2/2001"), // would be normalised and purged
                                       station("K9NEW", "NEW", "3/1/2026")});
    home.write(file);

    const LoadReport report = load();
    // Slot 2 holds the marker and ends the table, so slot 3 is never filled.
    EXPECT_EQ(table.endSlot(), 2);
    EXPECT_EQ(table.memberCount(), 1);
    EXPECT_EQ(table.slot(2).call, endMarkerCall());
    EXPECT_EQ(table.find(QStringLiteral("K9NEW")), 0);
    EXPECT_TRUE(table.slot(3).call.isEmpty());
    EXPECT_TRUE(report.purged.isEmpty());
    EXPECT_EQ(home.bytes(), file);
}

TEST_F(StationLoad, FreeSlotsStayFreeAndKeepTheirNumbers) {
    const QByteArray file = recordsOf(
        {station("W1AW", "BOB"), StationRecord{}, StationRecord{}, station("K1ABC", "ANN"), endMarker()});
    home.write(file);

    load();
    // The two blank slots count toward endSlot but not toward memberCount.
    EXPECT_EQ(table.endSlot(), 5);
    EXPECT_EQ(table.memberCount(), 2);
    EXPECT_TRUE(table.slot(2).call.isEmpty());
    EXPECT_EQ(table.find(QStringLiteral("K1ABC")), 4);
    EXPECT_EQ(home.bytes(), file);
}

// Builds count records whose calls are W plus five zero-padded digits (firstNumber 5000 gives
// W05000), each with a recent padded date, so nothing is purged or rewritten.
QByteArray numberedStations(int count, int firstNumber = 1) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        StationRecord r = station("", "OP", "01/15/2026");
        r.call = QStringLiteral("W%1").arg(firstNumber + i, 5, 10, QLatin1Char('0'));
        bytes += encodeRecord(r);
    }
    return bytes;
}

TEST_F(StationLoad, WithoutAMarkerTheFirstThousandRecordsAreRead) {
    home.write(numberedStations(kMaxRecords) + numberedStations(1, 5000)); // record 1001 holds W05000
    load();
    EXPECT_EQ(table.endSlot(), kMaxRecords + 1);
    // W01000 sits in slot kMaxRecords, the last one read; the extra record after it never reaches
    // the table.
    EXPECT_EQ(table.memberCount(), kMaxRecords);
    EXPECT_EQ(table.find(QStringLiteral("W01000")), kMaxRecords);
    EXPECT_EQ(table.find(QStringLiteral("W05000")), 0);
}

TEST_F(StationLoad, AMarkerInTheLastRecordEndsTheTableThere) {
    home.write(numberedStations(kMaxRecords - 1) + encodeRecord(endMarker()));
    load();
    // The marker in slot kMaxRecords ends the table there rather than at kMaxRecords + 1.
    EXPECT_EQ(table.endSlot(), kMaxRecords);
    EXPECT_EQ(table.memberCount(), kMaxRecords - 1);
}

TEST_F(StationLoad, MemberCountColourFollowsOnlyTheExactCountsAfterThePurge) {
    struct Case {
        int stations;
        int silent; // purged at load
        MemberCountColour colour;
    };
    // Only exactly 950 gives yellow and exactly 990 gives red; 951 and 989 stay unchanged.
    const Case cases[] = {{949, 0, MemberCountColour::Unchanged}, {950, 0, MemberCountColour::Yellow},
                          {951, 0, MemberCountColour::Unchanged}, {989, 0, MemberCountColour::Unchanged},
                          {990, 0, MemberCountColour::Red},       {951, 1, MemberCountColour::Yellow},
                          {991, 1, MemberCountColour::Red}};
    for (const Case& c : cases) {
        // The same table is reused, and each load replaces what the previous one read.
        QByteArray file = numberedStations(c.stations - c.silent);
        for (int i = 0; i < c.silent; ++i)
            file += encodeRecord(stationHeard(QStringLiteral("K1OLD"), "OLD", 800));
        home.write(file + encodeRecord(endMarker()));
        load();
        EXPECT_EQ(table.memberCount(), c.stations - c.silent) << c.stations;
        EXPECT_EQ(memberCountColour(table.memberCount()), c.colour) << c.stations << " less " << c.silent;
    }
}

} // namespace
} // namespace corvalen::stations
