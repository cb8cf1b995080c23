/*
 * Checks encodeRecord and decodeRecord, which turn a StationRecord into its 72-byte form and back.
 * The record is six fixed-width, space-padded fields of 6, 15, 5, 11, 25 and 10 bytes, for call,
 * name, birthday, status, city and last check-in. Encoding pads or cuts each field to its width,
 * and decoding trims spaces from both ends of each field. The end marker and the all-spaces free
 * slot are checked as special records.
 */
#include "stations/station_record.h"
#include "support/station_files.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

using testing::station;

QByteArray spaces(int n) {
    return QByteArray(n, ' ');
}

TEST(StationRecord, ShortCallAndNameArePaddedFieldByField) {
    const QByteArray bytes = encodeRecord(station("W1AW", "BOB"));
    const QByteArray expected =
        "W1AW" + spaces(2) + "BOB" + spaces(12) + spaces(5) + spaces(11) + spaces(25) + spaces(10);
    // 6 + 15 + 5 + 11 + 25 + 10 bytes make up kRecordSize.
    ASSERT_EQ(bytes.size(), kRecordSize);
    EXPECT_EQ(bytes, expected);
}

TEST(StationRecord, EveryFieldSitsAtItsOffset) {
    StationRecord r;
    r.call = QStringLiteral("KA1BCD");
    r.name = QStringLiteral("MARGARET");
    r.birthday = QStringLiteral("12-25");
    r.status = QStringLiteral("THURSDAY");
    r.city = QStringLiteral("SPRINGFIELD MA");
    r.lastCheckIn = QStringLiteral("03/05/2024");
    const QByteArray expected = QByteArray("KA1BCD") + "MARGARET" + spaces(7) + "12-25" + "THURSDAY" +
                                spaces(3) + "SPRINGFIELD MA" + spaces(11) + "03/05/2024";
    EXPECT_EQ(encodeRecord(r), expected);
    EXPECT_EQ(decodeRecord(expected), r);
}

TEST(StationRecord, LongValuesAreCutToTheirFieldWidth) {
    // A nine-character call keeps its first six, the name its first fifteen and the city its first
    // twenty-five.
    StationRecord r = station("WA1ABCXYZ", "BARTHOLOMEW-ALEXANDER");
    r.city = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); // 30 characters
    r.lastCheckIn = QStringLiteral("03/05/2024");
    // The whole record: a value not cut would spill into the fields after it (a long name into the
    // empty birthday and status) and the record would still be 72 bytes.
    const QByteArray expected = QByteArray("WA1ABC") + "BARTHOLOMEW-ALE" + spaces(5) + spaces(11) +
                                "ABCDEFGHIJKLMNOPQRSTUVWXY" + "03/05/2024";
    EXPECT_EQ(encodeRecord(r), expected);
}

TEST(StationRecord, DecodeTrimsOnlySpacesAtBothEnds) {
    QByteArray bytes = "  W1AW" + QByteArray(" MARY ANN      ") + spaces(5) + spaces(11) + "\tTAB CITY" +
                       spaces(16) + spaces(10);
    ASSERT_EQ(bytes.size(), kRecordSize);
    const StationRecord r = decodeRecord(bytes);
    EXPECT_EQ(r.call, QStringLiteral("W1AW"));
    EXPECT_EQ(r.name, QStringLiteral("MARY ANN")); // the inner space stays
    // Only spaces are trimmed, so the leading tab stays part of the city.
    EXPECT_EQ(r.city, QStringLiteral("\tTAB CITY"));
    EXPECT_TRUE(r.birthday.isEmpty());
    EXPECT_TRUE(r.lastCheckIn.isEmpty());
}

TEST(StationRecord, TextIsWindows1252BothWays) {
    StationRecord r = station("W1AW", "");
    r.name = QString::fromUtf8("JOS\u00c9 \u20ac");
    const QByteArray bytes = encodeRecord(r);
    // The name starts at byte 6; in Windows-1252, É is 0xC9 and € is 0x80.
    EXPECT_EQ(bytes.mid(6, 6), QByteArray("JOS\xc9 \x80"));
    EXPECT_EQ(decodeRecord(bytes).name, r.name);
}

TEST(StationRecord, EndMarkerAndFreeSlot) {
    const QByteArray marker = "**EOF*" + spaces(66);
    EXPECT_EQ(encodeRecord(testing::endMarker()), marker);
    EXPECT_EQ(decodeRecord(marker).call, endMarkerCall());

    const StationRecord free = decodeRecord(spaces(kRecordSize));
    // 72 spaces decode to a blank record and encode back to the same bytes.
    EXPECT_TRUE(free.isBlank());
    EXPECT_EQ(encodeRecord(free), spaces(kRecordSize));
}

} // namespace
} // namespace corvalen::stations
