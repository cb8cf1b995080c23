#include "platform/recording_printer.h"
#include "stations/database_listing.h"
#include "support/print_checks.h"
#include "support/station_files.h"

#include <gmock/gmock.h>

namespace corvalen::stations {
namespace {

using platform::PrintedLine;
using testing::at;
using ::testing::ElementsAre;

StationRecord full(const char* call, const char* name, const char* birthday, const char* status,
                   const char* city, const char* lastCheckIn) {
    StationRecord r = corvalen::testing::member(call, name, status, city, lastCheckIn);
    r.birthday = QLatin1String(birthday);
    return r;
}

// Slot 2 is free, W1AW holds two slots, the end marker sits in slot 6 with a station after it.
class DatabaseListing : public ::testing::Test {
protected:
    DatabaseListing() {
        put(1, full("W1AW", "JOHN", "3-7", "NET CONTROL", "NEWINGTON", "03/05/2024"));
        put(3, full("K2ABC", "ANN", "", "MEMBER", "BOSTON", ""));
        put(4, full("AA1A", "BOB", "12-25", "", "", ""));
        put(5, full("W1AW", "JIM", "1-1", "MEMBER", "HARTFORD", "01/02/2024"));
        put(6, corvalen::testing::endMarker());
        put(7, full("N0PE", "LATE", "", "", "", ""));
        table.setEndSlot(6);
    }
    void put(int n, const StationRecord& r) { static_cast<StationRecord&>(table.slot(n)) = r; }

    static std::vector<PrintedLine> print(const StationTable& t, bool sorted, qreal columnsPerLine = 96) {
        platform::RecordingPrinters printers;
        printers.columnsPerLine = columnsPerLine;
        const auto job = printers.startOnPrinter({});
        printDatabaseListing(*job, t, sorted,
                             [](const QString& call) { return call == QLatin1String("W1AW"); });
        (void)job->endDocument();
        return printers.documents.front()->lines;
    }

    StationTable table;
};

TEST_F(DatabaseListing, StationLineKeepsTheSpaceOfEveryEmptyField) {
    EXPECT_EQ(stationLine(table.slot(3)), QStringLiteral("K2ABC ANN  MEMBER BOSTON "));
    EXPECT_EQ(stationLine(table.slot(1)), QStringLiteral("W1AW JOHN 3-7 NET CONTROL NEWINGTON 03/05/2024"));
}

TEST_F(DatabaseListing, UnsortedDisplayIsInSlotOrderWithoutFreeSlotsOrAnythingPastTheEnd) {
    const DatabaseDisplay d = databaseDisplay(table, false);
    EXPECT_TRUE(d.sortingBuffer.isEmpty());
    EXPECT_THAT(d.shown, ElementsAre(QStringLiteral("   1 W1AW JOHN 3-7 NET CONTROL NEWINGTON 03/05/2024  "),
                                     QStringLiteral("   3 K2ABC ANN  MEMBER BOSTON   "),
                                     QStringLiteral("   4 AA1A BOB 12-25     "),
                                     QStringLiteral("   5 W1AW JIM 1-1 MEMBER HARTFORD 01/02/2024  ")));
}

TEST_F(DatabaseListing, SortedDisplayListsEachSlotOnceWithItsOwnFields) {
    const DatabaseDisplay d = databaseDisplay(table, true);
    EXPECT_THAT(d.sortingBuffer,
                ElementsAre(QStringLiteral("   AA1A BOB 12-25     "),
                            QStringLiteral("   K2ABC ANN  MEMBER BOSTON   "),
                            QStringLiteral("   W1AW JIM 1-1 MEMBER HARTFORD 01/02/2024  "),
                            QStringLiteral("   W1AW JOHN 3-7 NET CONTROL NEWINGTON 03/05/2024  ")));
    EXPECT_THAT(d.shown, ElementsAre(QStringLiteral(" 4 AA1A BOB 12-25"),
                                     QStringLiteral(" 3 K2ABC ANN  MEMBER BOSTON"),
                                     QStringLiteral(" 5 W1AW JIM 1-1 MEMBER HARTFORD 01/02/2024"),
                                     QStringLiteral(" 1 W1AW JOHN 3-7 NET CONTROL NEWINGTON 03/05/2024")));
}

// "Carl" after "bob" only when case is ignored; "Ann" and "ANN" compare equal and keep slot order.
TEST_F(DatabaseListing, SortingIgnoresCaseAndKeepsSlotOrderForEqualLines) {
    StationTable t;
    const char* names[] = {"bob", "Ann", "ANN", "Carl"};
    for (int n = 1; n <= 4; ++n)
        static_cast<StationRecord&>(t.slot(n)) = full("W1AW", names[n - 1], "", "", "", "");
    t.setEndSlot(kMaxRecords + 1);
    EXPECT_THAT(databaseDisplay(t, true).shown,
                ElementsAre(QStringLiteral(" 2 W1AW Ann"), QStringLiteral(" 3 W1AW ANN"),
                            QStringLiteral(" 1 W1AW bob"), QStringLiteral(" 4 W1AW Carl")));
}

// What a fixed-pitch printer shows, from column 30 on; "!" marks a line that starts elsewhere.
QStringList fromColumn30(const std::vector<PrintedLine>& lines) {
    QStringList shown;
    for (const PrintedLine& line : lines) {
        const QString text = testing::fixedPitch(line);
        shown << (text.isEmpty() || text.startsWith(QString(29, QLatin1Char(' ')) + QChar(text.trimmed()[0]))
                      ? text.mid(29)
                      : QStringLiteral("!") + text);
    }
    return shown;
}

const QString kHeadings = QStringLiteral("SLOT CALL  NAME BDAY  STATUS      CITY      LAST IN    PICTURE");

// Column headings first; then each station with an empty line after it, every field at its own
// column: one past the widest of that field, so no field runs into the next.
TEST_F(DatabaseListing, PrintsSortedUnderColumnHeadingsWithSlotPictureAndAnEmptyLineAfterEach) {
    EXPECT_EQ(fromColumn30(print(table, true)),
              QStringList({kHeadings, QString(), QStringLiteral("4    AA1A  BOB  12-25"), QString(),
                           QStringLiteral("3    K2ABC ANN        MEMBER      BOSTON"), QString(),
                           QStringLiteral("5    W1AW  JIM  1-1   MEMBER      HARTFORD  01/02/2024 Picture"),
                           QString(),
                           QStringLiteral("1    W1AW  JOHN 3-7   NET CONTROL NEWINGTON 03/05/2024 Picture"),
                           QString()}));
}

TEST_F(DatabaseListing, PrintsUnsortedInSlotOrder) {
    EXPECT_EQ(fromColumn30(print(table, false)),
              QStringList({kHeadings, QString(),
                           QStringLiteral("1.   W1AW  JOHN 3-7   NET CONTROL NEWINGTON 03/05/2024 Picture"),
                           QString(), QStringLiteral("3.   K2ABC ANN        MEMBER      BOSTON"), QString(),
                           QStringLiteral("4.   AA1A  BOB  12-25"), QString(),
                           QStringLiteral("5.   W1AW  JIM  1-1   MEMBER      HARTFORD  01/02/2024 Picture"),
                           QString()}));
}

// A row (62 columns wide here) that would run past the paper's edge from column 30 starts as far
// left as it must to fit, so no field is broken below itself; the columns keep their distances.
TEST_F(DatabaseListing, ARowTooWideForThePaperFromColumn30StartsFurtherLeft) {
    for (const auto& [columnsPerLine, firstColumn] :
         {std::pair{92.0, 30}, {91.0, 30}, {90.0, 29}, {80.0, 19}, {40.0, 1}}) {
        const std::vector<PrintedLine> lines = print(table, false, columnsPerLine);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].front().column, firstColumn) << columnsPerLine;
        EXPECT_EQ(lines[0].back().column - lines[0].front().column, 55) << columnsPerLine; // PICTURE
    }
}

// A table whose end was never found reaches slot 1000 and no further; an end marker met on the way
// ends the listing even when the table's end says otherwise.
TEST_F(DatabaseListing, StopsAtTheEndMarkerAndAtSlot1000) {
    StationTable t;
    for (int n = 1; n <= kMaxRecords; ++n)
        static_cast<StationRecord&>(t.slot(n)) = full("K1", "A", "", "", "", "");
    t.setEndSlot(kMaxRecords + 1);
    EXPECT_EQ(listedSlots(t).size(), 1000u);
    EXPECT_EQ(listedSlots(t).back(), 1000);

    static_cast<StationRecord&>(t.slot(4)) = corvalen::testing::endMarker();
    EXPECT_THAT(listedSlots(t), ElementsAre(1, 2, 3));
}

} // namespace
} // namespace corvalen::stations
