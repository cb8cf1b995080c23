// Adding, editing, deleting and renaming stations: the file on disk first, the table after it.
#include "platform/disk_sync.h"
#include "stations/station_edits.h"
#include "stations/station_loader.h"
#include "support/station_files.h"

#include <gtest/gtest.h>

namespace corvalen::stations {
namespace {

using testing::endMarker;
using testing::member;
using testing::recordsOf;
using testing::station;

// The day given both to loadStations and to add; add stamps it as the new station's last check-in,
// which the tests compare as "12/12/2026".
const QDate kEditDay(2026, 12, 12);
const QString kEditDayText = QStringLiteral("12/12/2026");

// Net-control test handed to remove: only a status of exactly "TUE" counts, so only such a station
// is refused with NetControl.
bool tuesdayOnly(const QString& status) {
    return status == QLatin1String("TUE");
}

// Fields in the order name, birthday, status, city, with only the name set and the other three
// empty.
StationFields named(const char* name) {
    return {QLatin1String(name), {}, {}, {}};
}

// A default record, which the loader treats as a free slot that add may reuse.
StationRecord blank() {
    return StationRecord{};
}

// The file on disk, the recording sync, the StationFile, the table and the editor all work on one
// path and one table: the editor writes through file, and the tests read the bytes back through
// home.
class StationEdits : public ::testing::Test {
protected:
    // Writes the bytes with a plain QFile rather than the sync, so a failing sync never blocks a
    // test from setting up its file.
    void load(const QByteArray& bytes) {
        home.write(bytes);
        reload();
    }
    // Loads into the same table the editor holds, with kEditDay as the load day, so a load can
    // purge old check-ins as the test at 238 relies on.
    void reload() { loadStations(table, file, kEditDay, home.home.folders.systemFolder); }
    // The picture holds its own call as text, so after a rename its content shows which file
    // moved.
    void makePicture(const QString& call) const {
        QFile f(home.home.folders.pictureOf(call));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(call.toLatin1());
    }
    bool pictureExists(const QString& call) const { return QFile::exists(home.home.folders.pictureOf(call)); }
    // The table's view of record n is what the disk holds there.
    void expectSlotMatchesDisk(int n) const {
        // Copying to StationRecord drops whatever the slot type adds beyond the record, so only
        // what the file stores is compared.
        StationRecord inMemory = table.slot(n);
        // Both directions are checked: an encoding that cuts or pads a field differently fails the
        // first, and a decoding that loses a field fails the second.
        EXPECT_EQ(encodeRecord(inMemory), home.record(n)) << "slot " << n;
        EXPECT_EQ(decodeRecord(home.record(n)), inMemory) << "slot " << n;
    }

    // Members are built in declaration order: file needs home and sync, and editor needs table and
    // file, so this order must be kept.
    testing::StationFileHome home;
    platform::RecordingDiskSync sync;
    StationFile file{home.path(), sync};
    StationTable table;
    StationEditor editor{table, file, home.home.folders.systemFolder};
};

TEST_F(StationEdits, AddReusesTheFirstFreeSlotWithFieldsTrimmedAndCutAsTheFileKeepsThem) {
    // Slot 1 holds W1AW, slots 2 and 3 are free, slot 4 holds K1ABC and slot 5 the end marker.
    load(recordsOf({station("W1AW", "HIRAM"), blank(), blank(), station("K1ABC", "BOB"), endMarker()}));
    const QByteArray before = home.bytes();

    const AddOutcome out =
        editor.add(QStringLiteral(" n2xyz "),
                   {QStringLiteral("  ANN  "), QStringLiteral("3-7"), QStringLiteral("TUE"),
                    QStringLiteral("A TOWN WHOSE NAME IS LONGER THAN ITS FIELD")},
                   kEditDay);

    EXPECT_EQ(out.kind, AddOutcome::Kind::Inserted);
    EXPECT_EQ(out.slot, 2);
    // The call is trimmed and upper-cased: " n2xyz " becomes "N2XYZ".
    EXPECT_EQ(out.call, QStringLiteral("N2XYZ"));
    EXPECT_EQ(home.bytes().size(), before.size()); // the file did not grow
    EXPECT_EQ(table.slot(2).name, QStringLiteral("ANN"));
    // The 42-character city keeps only its first 25 characters.
    EXPECT_EQ(table.slot(2).city, QStringLiteral("A TOWN WHOSE NAME IS LONG"));
    EXPECT_EQ(table.slot(2).lastCheckIn, QStringLiteral("12/12/2026"));
    expectSlotMatchesDisk(2);
    // Taking back its check-in gives the date of the add, never an older station's.
    EXPECT_EQ(table.slot(2).previousCheckIn, QStringLiteral("12/12/2026"));
    // Three members are W1AW, K1ABC and N2XYZ; the end stays at slot 5 because filling a free slot
    // leaves the marker where it was.
    EXPECT_EQ(table.memberCount(), 3);
    EXPECT_EQ(table.endSlot(), 5);
    EXPECT_TRUE(editor.databaseChanged());
}

TEST_F(StationEdits, AddReusingAPurgedSlotDoesNotInheritThePurgedDate) {
    load(recordsOf({station("W1AW", "HIRAM", "01/02/2020"), endMarker()})); // purged at this load
    ASSERT_EQ(table.slot(1).previousCheckIn, QStringLiteral("01/02/2020"));
    // The purge freed slot 1, so the add lands there; its previousCheckIn must be the add's day,
    // not the 2020 date the purge left behind.
    ASSERT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).slot, 1);
    EXPECT_EQ(table.slot(1).previousCheckIn, QStringLiteral("12/12/2026"));
}

TEST_F(StationEdits, AddWithoutAFreeSlotMovesTheEndMarkerUpFirstThenTakesItsRecord) {
    load(recordsOf({station("W1AW", "HIRAM"), station("K1ABC", "BOB"), endMarker()}));

    const AddOutcome out = editor.add(QStringLiteral("N2XYZ"), named("ANN"), kEditDay);

    EXPECT_EQ(out.kind, AddOutcome::Kind::Added);
    EXPECT_EQ(out.slot, 3);
    // Two stations, the new one in record 3 and the moved marker in record 4.
    EXPECT_EQ(home.bytes().size(), 4 * kRecordSize);
    EXPECT_EQ(home.record(3), encodeRecord(member("N2XYZ", "ANN", "", "", "12/12/2026")));
    EXPECT_EQ(home.record(4), encodeRecord(endMarker()));
    EXPECT_EQ(table.endSlot(), 4);
    EXPECT_EQ(table.memberCount(), 3);
    expectSlotMatchesDisk(3);
    // Each write reached the disk on its own, the marker first: a crash between them leaves the
    // old marker in place and loses nothing.
    ASSERT_EQ(sync.calls.size(), 2u);
    // After the first write, record 3 still holds the old marker and record 4 the new one.
    EXPECT_EQ(sync.calls[0].contents.mid(2 * kRecordSize, kRecordSize), encodeRecord(endMarker()));
    EXPECT_EQ(sync.calls[0].contents.mid(3 * kRecordSize), encodeRecord(endMarker()));
    // The second write is the finished file, with N2XYZ over the old marker.
    EXPECT_EQ(sync.calls[1].contents, home.bytes());

    // Loading from disk alone finds the new station and the new end, so nothing rests on what add
    // left in memory.
    reload();
    EXPECT_EQ(table.find(QStringLiteral("N2XYZ")), 3);
    EXPECT_EQ(table.endSlot(), 4);
}

TEST_F(StationEdits, AddToAFileWithoutAMarkerOrWithoutAFileWritesAnExplicitMarker) {
    // A file of one station and no marker: the add appends the station as record 2 and a marker as
    // record 3.
    load(recordsOf({station("W1AW", "HIRAM")}));
    ASSERT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(home.record(2).left(5), QByteArray("K1ABC"));
    EXPECT_EQ(home.record(3), encodeRecord(endMarker()));

    // With no file at all, the add creates one holding just the station and a marker.
    QFile::remove(home.path());
    reload();
    ASSERT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(home.bytes(), recordsOf({station("K1ABC", "", "12/12/2026"), endMarker()}));
}

TEST_F(StationEdits, AHoleLeftByAnInterruptedGrowthIsAFreeSlot) {
    // The marker of an add reached the disk beyond a marker-less file, the station did not.
    home.write(recordsOf({station("W1AW", "HIRAM")}) + QByteArray(kRecordSize, '\0') +
               recordsOf({endMarker()}));
    reload();
    EXPECT_EQ(table.memberCount(), 1);
    EXPECT_EQ(table.endSlot(), 3);
    // The zeroed record counts as a free slot, so the add fills it (Inserted) rather than growing
    // the file (Added).
    EXPECT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).kind, AddOutcome::Kind::Inserted);
    EXPECT_EQ(home.record(2).left(5), QByteArray("K1ABC"));
}

TEST_F(StationEdits, ACallIsNeverStoredTwiceEvenWithAFreeSlotBeforeIt) {
    load(recordsOf({blank(), station("K1ABC", "BOB"), endMarker()}));
    const QByteArray before = home.bytes();

    // The lower-case call matches K1ABC in slot 2 even though slot 1 is free, and out.slot names
    // the station already there.
    const AddOutcome out = editor.add(QStringLiteral("k1abc"), named("ROBERT"), kEditDay);

    EXPECT_EQ(out.kind, AddOutcome::Kind::AlreadyExists);
    EXPECT_EQ(out.slot, 2);
    // A refused add writes nothing, leaves slot 1 free and does not mark the database changed.
    EXPECT_EQ(home.bytes(), before);
    EXPECT_TRUE(table.slot(1).call.isEmpty());
    EXPECT_FALSE(editor.databaseChanged());
}

TEST_F(StationEdits, AddChecksTheCallWithTheCallsignRule) {
    load(recordsOf({endMarker()}));
    const QByteArray before = home.bytes();
    // Each of these is refused as InvalidCall before anything is written.
    for (const char* call : {"ABCDEF", "", "K1", "KA12B", "V1ABC", "W12345"})
        EXPECT_EQ(editor.add(QLatin1String(call), {}, kEditDay).kind, AddOutcome::Kind::InvalidCall) << call;
    // The callsign test lets a blank after the digit through; a new station's call holds none.
    for (const char* call : {"K7 AB", " k7 a "})
        EXPECT_EQ(editor.add(QLatin1String(call), {}, kEditDay).kind, AddOutcome::Kind::BlankInCall) << call;
    EXPECT_EQ(home.bytes(), before);
    // The refusals left the file usable: the first valid call is added normally.
    EXPECT_EQ(editor.add(QStringLiteral("KA1B"), {}, kEditDay).kind, AddOutcome::Kind::Added);
}

TEST_F(StationEdits, TheFileNeverGrowsPastAThousandRecords) {
    QList<StationRecord> stations;
    // K001 to K998 and then W1AAA make 999 stations.
    for (int n = 1; n <= 998; ++n)
        stations.append(station(qPrintable(QStringLiteral("K%1").arg(n, 3, 10, QLatin1Char('0'))), "X"));
    stations.append(station("W1AAA", "X"));
    testing::writeStationFile(home.path(), stations); // marker in record 1000
    reload();
    ASSERT_EQ(table.endSlot(), 1000);
    const QByteArray full = home.bytes();
    // No slot is free and the marker already takes record 1000, so the add is refused and the file
    // is unchanged.
    EXPECT_EQ(editor.add(QStringLiteral("N2XYZ"), {}, kEditDay).kind, AddOutcome::Kind::DatabaseFull);
    EXPECT_EQ(home.bytes(), full);

    // A thousand records without a marker: full as well.
    stations.append(station("W1AAB", "X"));
    // The false argument writes no marker: a thousand stations fill the file, and the end is read
    // as kMaxRecords + 1.
    testing::writeStationFile(home.path(), stations, false);
    reload();
    ASSERT_EQ(table.endSlot(), kMaxRecords + 1);
    EXPECT_EQ(editor.add(QStringLiteral("N2XYZ"), {}, kEditDay).kind, AddOutcome::Kind::DatabaseFull);
    // The file is not grown past a thousand records.
    EXPECT_EQ(home.bytes().size(), kMaxRecords * kRecordSize);

    // One record short: the marker takes the last record.
    stations.removeLast();
    // Removing W1AAB and W1AAA leaves 998 stations with the marker in record 999; the add takes
    // 999 and moves the marker into record 1000.
    stations.removeLast();
    testing::writeStationFile(home.path(), stations);
    reload();
    EXPECT_EQ(editor.add(QStringLiteral("N2XYZ"), {}, kEditDay).kind, AddOutcome::Kind::Added);
    EXPECT_EQ(home.record(kMaxRecords), encodeRecord(endMarker()));
}

TEST_F(StationEdits, AFailedWriteLeavesTheTableAsItWas) {
    load(recordsOf({station("W1AW", "HIRAM"), blank(), endMarker()}));
    // Every later write through sync fails with this message.
    sync.failWith = QStringLiteral("disk full");
    // A copy taken before the failures, compared slot by slot afterwards.
    const StationTable before = table;

    const AddOutcome inserted = editor.add(QStringLiteral("K1ABC"), {}, kEditDay);
    EXPECT_EQ(inserted.kind, AddOutcome::Kind::WriteFailed);
    EXPECT_TRUE(inserted.error.contains(QStringLiteral("disk full")));
    // A repeat add fails the same way instead of reporting AlreadyExists, so the first failure
    // left no K1ABC in the table.
    EXPECT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).kind, AddOutcome::Kind::WriteFailed);
    EXPECT_EQ(editor.edit(1, QStringLiteral("W1AW"), named("BOB")).kind, EditOutcome::Kind::WriteFailed);
    EXPECT_EQ(editor.remove(1, QStringLiteral("W1AW"), tuesdayOnly).kind, DeleteOutcome::Kind::WriteFailed);
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral("W1AX")).kind,
              ChangeCallOutcome::Kind::WriteFailed);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(table.slot(n), before.slot(n)) << n;
    EXPECT_EQ(table.memberCount(), before.memberCount());
    EXPECT_FALSE(editor.databaseChanged());

    // Growing the file: the marker could not be placed, so the station is not added either.
    load(recordsOf({station("W1AW", "HIRAM"), endMarker()}));
    // With no free slot the add must grow the file; the marker write fails first, so the end stays
    // at 2 and the station count at 1.
    EXPECT_EQ(editor.add(QStringLiteral("K1ABC"), {}, kEditDay).kind, AddOutcome::Kind::WriteFailed);
    EXPECT_EQ(table.endSlot(), 2);
    EXPECT_EQ(table.memberCount(), 1);
}

TEST_F(StationEdits, EditChangesTheFourFieldsAndKeepsTheCallAndTheLastCheckIn) {
    // Argument order of member is call, name, status, city, last check-in.
    load(recordsOf({member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"), endMarker()}));

    // Only name, birthday, status and city can change; the city's surrounding blanks are trimmed
    // away.
    const EditOutcome out = editor.edit(1, QStringLiteral("W1AW"),
                                        {QStringLiteral("HIRAM P"), QStringLiteral("9-1"),
                                         QStringLiteral("MON"), QStringLiteral(" HARTFORD CT ")});

    EXPECT_EQ(out.kind, EditOutcome::Kind::Updated);
    StationRecord expected = member("W1AW", "HIRAM P", "MON", "HARTFORD CT", "11/01/2026");
    expected.birthday = QStringLiteral("9-1");
    EXPECT_EQ(home.record(1), encodeRecord(expected));
    EXPECT_EQ(static_cast<StationRecord>(table.slot(1)), expected);
    EXPECT_TRUE(editor.databaseChanged());
}

TEST_F(StationEdits, EditChangeCallAndDeleteRefuseASlotThatNoLongerHoldsTheStation) {
    load(recordsOf({station("W1AW", "HIRAM"), station("K1ABC", "BOB"), endMarker()}));
    ASSERT_EQ(editor.remove(1, QStringLiteral("W1AW"), tuesdayOnly).kind, DeleteOutcome::Kind::Deleted);
    const QByteArray before = home.bytes();
    // Slot and call must agree: slot 1 is now free, so W1AW is not found there.
    EXPECT_EQ(editor.edit(1, QStringLiteral("W1AW"), named("X")).kind, EditOutcome::Kind::NotFound);
    // Slot 0 with an empty call is not found either.
    EXPECT_EQ(editor.edit(0, QString(), named("X")).kind, EditOutcome::Kind::NotFound);
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral("W1AX")).kind,
              ChangeCallOutcome::Kind::NotFound);
    // K1ABC lives in slot 2, so naming slot 1 is refused even though the call exists.
    EXPECT_EQ(editor.remove(1, QStringLiteral("K1ABC"), tuesdayOnly).kind, DeleteOutcome::Kind::NotFound);
    EXPECT_EQ(home.bytes(), before);
    // Only the first delete took effect: K1ABC is the one member left.
    EXPECT_EQ(table.memberCount(), 1);
}

// A station file written by hand may hold a call the panel refuses, and the same call twice: each
// station is still reached through its own slot.
TEST_F(StationEdits, AStationWhoseCallHoldsABlankIsEditedRenamedAndDeletedThroughItsSlot) {
    // "K7 AB" sits in slots 1 and 3, so every operation names its slot and the slot decides which
    // record changes.
    load(recordsOf({station("K7 AB", "AL"), station("W1AW", "HIRAM"), station("K7 AB", "AMY"), endMarker()}));
    ASSERT_EQ(table.memberCount(), 3);

    EXPECT_EQ(editor.edit(3, QStringLiteral("K7 AB"), named("AMY B")).kind, EditOutcome::Kind::Updated);
    // Editing slot 3 leaves the same call in slot 1 untouched.
    EXPECT_EQ(home.record(3), encodeRecord(station("K7 AB", "AMY B")));
    EXPECT_EQ(home.record(1), encodeRecord(station("K7 AB", "AL")));

    const DeleteOutcome deleted = editor.remove(3, QStringLiteral("K7 AB"), tuesdayOnly);
    EXPECT_EQ(deleted.kind, DeleteOutcome::Kind::Deleted);
    EXPECT_EQ(deleted.slot, 3);
    // A deleted record is overwritten with spaces in full.
    EXPECT_EQ(home.record(3), QByteArray(kRecordSize, ' '));
    EXPECT_EQ(home.record(1), encodeRecord(station("K7 AB", "AL")));
    EXPECT_EQ(table.memberCount(), 2);

    // The old call may hold a blank, but the new one is checked like any call: "k7ab" is stored as
    // "K7AB".
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("K7 AB"), QStringLiteral("k7ab")).kind,
              ChangeCallOutcome::Kind::Changed);
    EXPECT_EQ(home.record(1), encodeRecord(station("K7AB", "AL")));
}

TEST_F(StationEdits, DeleteWritesSpacesThenDropsTheStationAndItsPicture) {
    load(recordsOf({station("W1AW", "HIRAM", "11/01/2026"), station("K1ABC", "BOB"), endMarker()}));
    makePicture(QStringLiteral("W1AW"));

    const DeleteOutcome out = editor.remove(1, QStringLiteral("W1AW"), tuesdayOnly);

    EXPECT_EQ(out.kind, DeleteOutcome::Kind::Deleted);
    EXPECT_EQ(out.slot, 1);
    // The whole record becomes spaces, and the table's slot loses its call.
    EXPECT_EQ(home.record(1), QByteArray(kRecordSize, ' '));
    EXPECT_EQ(table.slot(1).call, QString());
    EXPECT_EQ(table.memberCount(), 1);
    EXPECT_FALSE(pictureExists(QStringLiteral("W1AW")));
    EXPECT_TRUE(editor.databaseChanged());
    // The freed slot is the next add's.
    EXPECT_EQ(editor.add(QStringLiteral("N2XYZ"), {}, kEditDay).slot, 1);
}

TEST_F(StationEdits, DeleteRefusesANetControlAndUnknownCallsAndTouchesNoFileOutsideThePictures) {
    load(recordsOf({member("N2XYZ", "ANN", "TUE"), station("../X", "ODD"), endMarker()}));
    makePicture(QStringLiteral("N2XYZ"));
    const QByteArray before = home.bytes();

    // Status "TUE" makes N2XYZ a net control under tuesdayOnly, so the delete is refused and its
    // picture stays.
    EXPECT_EQ(editor.remove(1, QStringLiteral("N2XYZ"), tuesdayOnly).kind, DeleteOutcome::Kind::NetControl);
    // Slot 0 and a call the table lacks: not found, nothing written.
    EXPECT_EQ(editor.remove(0, QStringLiteral("W9ZZZ"), tuesdayOnly).kind, DeleteOutcome::Kind::NotFound);
    EXPECT_EQ(home.bytes(), before);
    EXPECT_TRUE(pictureExists(QStringLiteral("N2XYZ")));
    EXPECT_EQ(table.memberCount(), 2);

    // A call from a damaged file is cleared from the file, but names no picture to delete.
    QFile outside(home.home.folders.programFolder + QStringLiteral("X.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    EXPECT_EQ(editor.remove(2, QStringLiteral("../X"), tuesdayOnly).kind, DeleteOutcome::Kind::Deleted);
    EXPECT_TRUE(outside.exists());
}

TEST_F(StationEdits, ChangeCallRewritesTheRecordInPlaceAndRenamesThePicture) {
    load(recordsOf(
        {station("W1AW", "HIRAM", "11/01/2026", "NEWINGTON CT"), station("K1ABC", "BOB"), endMarker()}));
    makePicture(QStringLiteral("W1AW"));

    // The new call is trimmed and upper-cased before it is checked and stored.
    const ChangeCallOutcome out = editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral(" w1ax"));

    EXPECT_EQ(out.kind, ChangeCallOutcome::Kind::Changed);
    EXPECT_EQ(out.newCall, QStringLiteral("W1AX"));
    // Only the call changes; name, last check-in and city stay as they were, in the same record.
    EXPECT_EQ(home.record(1), encodeRecord(station("W1AX", "HIRAM", "11/01/2026", "NEWINGTON CT")));
    expectSlotMatchesDisk(1);
    EXPECT_FALSE(pictureExists(QStringLiteral("W1AW")));
    QFile renamed(home.home.folders.pictureOf(QStringLiteral("W1AX")));
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    // The renamed picture still holds the text "W1AW", so it was moved rather than made anew.
    EXPECT_EQ(renamed.readAll(), QByteArray("W1AW"));
}

TEST_F(StationEdits, ChangeCallRefusesAnExistingOrInvalidNewCallWithoutTouchingAnything) {
    load(recordsOf({station("W1AW", "HIRAM"), station("K1ABC", "BOB"), endMarker()}));
    makePicture(QStringLiteral("W1AW"));
    makePicture(QStringLiteral("K1ABC"));
    const QByteArray before = home.bytes();

    // K1ABC is already held by slot 2, so the rename is refused.
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral("K1ABC")).kind,
              ChangeCallOutcome::Kind::AlreadyExists);
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QString()).kind,
              ChangeCallOutcome::Kind::InvalidCall);
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral("ABCDEF")).kind,
              ChangeCallOutcome::Kind::InvalidCall);
    // A blank inside the new call is refused as InvalidCall, while add reports the same case as
    // BlankInCall.
    EXPECT_EQ(editor.changeCall(1, QStringLiteral("W1AW"), QStringLiteral("w1 ax")).kind,
              ChangeCallOutcome::Kind::InvalidCall);

    // No refused rename wrote the file or touched either picture.
    EXPECT_EQ(home.bytes(), before);
    EXPECT_TRUE(pictureExists(QStringLiteral("W1AW")));
    QFile other(home.home.folders.pictureOf(QStringLiteral("K1ABC")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("K1ABC"));
    EXPECT_FALSE(editor.databaseChanged());
}

struct BirthdayCase {
    const char* text;
    bool accepted;
};

class BirthdayRule : public ::testing::TestWithParam<BirthdayCase> {};

TEST_P(BirthdayRule, AcceptsMonthDashDayInItsFourShapes) {
    EXPECT_EQ(birthdayAccepted(QLatin1String(GetParam().text)), GetParam().accepted) << GetParam().text;
}

// Empty text, a bare month "12" and "1-" are accepted along with the full forms; "12-", month 13,
// month or day 0, day 32, no dash and two dashes are refused.
INSTANTIATE_TEST_SUITE_P(Shapes, BirthdayRule,
                         ::testing::Values(BirthdayCase{"3-7", true}, BirthdayCase{"3-17", true},
                                           BirthdayCase{"12-7", true}, BirthdayCase{"12-25", true},
                                           BirthdayCase{"12-31", true}, BirthdayCase{"", true},
                                           BirthdayCase{"12", true}, BirthdayCase{"1-", true},
                                           BirthdayCase{"13-1", false}, BirthdayCase{"0-5", false},
                                           BirthdayCase{"1-32", false}, BirthdayCase{"1225", false},
                                           BirthdayCase{"3-0", false}, BirthdayCase{"12-", false},
                                           BirthdayCase{"1-2-3", false}, BirthdayCase{"-12", false}));

} // namespace
} // namespace corvalen::stations
