#include "support/station_files.h"
#include "stations/station_file.h"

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
    QString error;
    ASSERT_TRUE(file.writeRecord(3, changed, &error)) << error.toStdString();

    QByteArray expected = before;
    expected.replace(2 * kRecordSize, kRecordSize, encodeRecord(changed));
    EXPECT_EQ(home.bytes(), expected);
}

TEST_F(StationFileWrite, FirstAndLastRecordNumbersAreTheFileEnds) {
    home.write(recordsOf({station("W1AW", "BOB")}));
    ASSERT_TRUE(file.writeRecord(1, station("K1ABC", "ANN")));
    EXPECT_EQ(home.bytes(), encodeRecord(station("K1ABC", "ANN")));

    ASSERT_TRUE(file.writeRecord(kMaxRecords, testing::endMarker()));
    const QByteArray bytes = home.bytes();
    ASSERT_EQ(bytes.size(), kMaxRecords * kRecordSize);
    EXPECT_EQ(bytes.left(kRecordSize), encodeRecord(station("K1ABC", "ANN")));
    EXPECT_EQ(bytes.right(kRecordSize), encodeRecord(testing::endMarker()));
}

TEST_F(StationFileWrite, RecordNumbersOutsideTheFileAreRefusedUntouched) {
    const QByteArray before = recordsOf({station("W1AW", "BOB"), testing::endMarker()});
    home.write(before);
    for (int n : {0, -1, kMaxRecords + 1}) {
        QString error;
        EXPECT_FALSE(file.writeRecord(n, station("K1ABC", "ANN"), &error)) << n;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(home.bytes(), before);
}

TEST_F(StationFileWrite, MissingFolderIsAFailureWithAReason) {
    const StationFile nowhere(home.home.dir.path() + QStringLiteral("/no such folder/qtx.dat"));
    QString error;
    EXPECT_FALSE(nowhere.writeRecord(1, station("W1AW", "BOB"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no such folder"))) << error.toStdString();
}

} // namespace
} // namespace corvalen::stations
