/*
 * Feeds loadStations files that are missing, unreadable, empty, cut short, badly dated or random,
 * then checks the table, the LoadReport and that the file was left alone. Each test loads into a
 * fresh StationTable with kLoadDay as today. endSlot is the slot after the last record read (1 for
 * an empty table), and memberCount counts the records that are not blank. Status text, when set,
 * begins with a line break.
 */
#include "stations/station_loader.h"
#include "support/station_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <random>

namespace corvalen::stations {
namespace {

using testing::endMarker;
using testing::recordsOf;
using testing::station;

// A fixed today, so which dates are two years old does not depend on when the test runs.
const QDate kLoadDay(2026, 3, 14);

class StationLoadBadInput : public ::testing::Test {
protected:
    LoadReport load() {
        return loadStations(table, StationFile(home.path()), kLoadDay, home.home.folders.systemFolder);
    }

    testing::StationFileHome home;
    StationTable table;
};

TEST_F(StationLoadBadInput, MissingFileGivesAnEmptyTableAndAStatusLine) {
    // Stale values show that a load that finds no file still resets the table.
    table.setEndSlot(7); // left from an earlier load
    table.setMemberCount(5);
    const LoadReport report = load();
    EXPECT_TRUE(report.fileMissing);
    EXPECT_EQ(table.endSlot(), 1);
    EXPECT_EQ(table.memberCount(), 0);
    EXPECT_TRUE(report.statusText.startsWith(QStringLiteral("\r\n")));
    EXPECT_GT(report.statusText.size(), 2);
    EXPECT_FALSE(QFile::exists(home.path())); // loading never creates the file
}

TEST_F(StationLoadBadInput, SomethingUnreadableAtThePathIsReportedNotLoaded) {
    // A folder made at the file's path exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(home.path()));
    const LoadReport report = load();
    EXPECT_FALSE(report.fileMissing);
    EXPECT_TRUE(report.fileUnreadable);
    EXPECT_EQ(table.endSlot(), 1);
    EXPECT_TRUE(report.statusText.startsWith(QStringLiteral("\r\n")));
    EXPECT_GT(report.statusText.size(), 2);
}

TEST_F(StationLoadBadInput, EmptyFileGivesAnEmptyTable) {
    home.write({});
    const LoadReport report = load();
    EXPECT_FALSE(report.fileMissing);
    EXPECT_EQ(table.endSlot(), 1);
    EXPECT_EQ(table.memberCount(), 0);
    EXPECT_TRUE(home.bytes().isEmpty());
}

TEST_F(StationLoadBadInput, RecordCutShortAtTheEndIsIgnoredAndKept) {
    // The cut record would be normalised and purged if it were read.
    const QByteArray cut = encodeRecord(station("K9CUT", "CUT", "1/2/2001")).left(69);
    const QByteArray file = recordsOf({station("W1AW", "BOB"), station("K1ABC", "ANN")}) + cut;
    home.write(file);

    const LoadReport report = load();
    EXPECT_EQ(table.endSlot(), 3); // no marker: the whole records read, then the end
    EXPECT_EQ(table.memberCount(), 2);
    EXPECT_EQ(table.find(QStringLiteral("K9CUT")), 0);
    EXPECT_TRUE(report.purged.isEmpty());
    // The partial tail is neither trimmed nor padded to a whole record.
    EXPECT_EQ(home.bytes(), file);
}

TEST_F(StationLoadBadInput, DateThatIsNotADateKeepsItsRecordAndIsReportedOnce) {
    const QByteArray file =
        recordsOf({station("W1AW", "BOB", "NOT A DAY"), // short enough to be "normalised"
                   station("K1ABC", "ANN", "3/5/2025"), station("N2XYZ", "CAROL", "1/2/2001"), endMarker()});
    home.write(file);

    const LoadReport report = load();
    // Only the unparseable date is listed; N2XYZ's old but valid date leads to a purge instead.
    EXPECT_EQ(report.badDates, QStringList{QStringLiteral("W1AW")});
    EXPECT_TRUE(report.statusText.startsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(report.statusText.contains(QStringLiteral("W1AW")));
    // A single line break means the bad date takes exactly one status line.
    EXPECT_EQ(report.statusText.count(QStringLiteral("\r\n")), 1);

    EXPECT_EQ(table.find(QStringLiteral("W1AW")), 1); // not purged
    EXPECT_EQ(table.slot(1).lastCheckIn, QStringLiteral("NOT A DAY"));
    EXPECT_EQ(home.record(1), file.left(kRecordSize)); // not rewritten
    // The other records are handled as usual.
    EXPECT_EQ(home.record(2), encodeRecord(station("K1ABC", "ANN", "03/05/2025")));
    // N2XYZ's check-in on 1/2/2001 is more than 730 days before kLoadDay, so its record is blanked
    // to spaces.
    EXPECT_EQ(home.record(3), QByteArray(kRecordSize, ' '));
    EXPECT_EQ(report.purged, QStringList{QStringLiteral("N2XYZ CAROL")});
    EXPECT_EQ(table.memberCount(), 2);
}

TEST_F(StationLoadBadInput, ManyBadDatesMakeOneShortStatusLine) {
    QByteArray file;
    // Each date fails a different way: an impossible day, month 13, a three-digit year, dashes, a
    // word, and all nines.
    for (const char* date : {"2/30/2025", "13/1/2025", "3/5/202", "3-5-2025", "TOMORROW", "99/99/9999"})
        file += encodeRecord(station("W1AW", "BOB", date));
    file += encodeRecord(endMarker());
    home.write(file);

    const LoadReport report = load();
    EXPECT_EQ(report.badDates.size(), 6);
    EXPECT_TRUE(report.statusText.startsWith(QStringLiteral("\r\n")));
    // Six bad dates are summed up as a count on one line instead of six calls.
    EXPECT_TRUE(report.statusText.contains(QStringLiteral("6")));
    EXPECT_EQ(report.statusText.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(report.purged.isEmpty());
    // Records with bad dates still count as members.
    EXPECT_EQ(table.memberCount(), 6);
    EXPECT_EQ(home.bytes(), file);
}

TEST_F(StationLoadBadInput, RandomBytesLoadWithoutChangingTheFile) {
    // A fixed seed, so every run tries the same twenty files.
    std::mt19937 rng(72);
    for (int round = 0; round < 20; ++round) {
        // Up to 40 records' worth of bytes, usually not a whole number of records.
        QByteArray file(int(rng() % (kRecordSize * 40)), '\0');
        for (char& b : file)
            b = static_cast<char>(rng());
        home.write(file);

        const LoadReport report = load();
        ASSERT_GE(table.endSlot(), 1);
        // endSlot can be one past the whole records read, as when no end marker is found.
        ASSERT_LE(table.endSlot(), file.size() / kRecordSize + 1);
        ASSERT_LE(table.memberCount(), table.endSlot() - 1);
        // Random last check-ins are not dates: nothing is purged or rewritten.
        EXPECT_TRUE(report.purged.isEmpty());
        ASSERT_EQ(home.bytes(), file) << "round " << round;
    }
}

} // namespace
} // namespace corvalen::stations
