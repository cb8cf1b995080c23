/*
 * Tests for the dated session file and its reader. The file holds a check-in count line, a traffic
 * line and a date line, then one line per check-in, with CRLF endings and Windows-1252 text.
 * Reading matches each line's call back to a slot of the given station table. Files that are
 * malformed, cut short or too long are refused with a reason. readSessionFileBytes refuses paths
 * that are too large or are not regular files before reading them. Helpers build sessions from
 * line texts and slots and pull texts and slots back out for comparison.
 */
#include "session/session_file.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QElapsedTimer>
#include <QFile>
#include <sys/resource.h>
#include <sys/stat.h>

namespace corvalen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three stations; slot 1 is free (its call is empty), as a deleted station leaves it.
stations::StationTable threeStationTable() {
    // The end slot 5 puts slots 1 to 4 in use, and slot 1's empty call marks it free.
    stations::StationTable table;
    table.slot(2).call = QStringLiteral("K1ABC");
    table.slot(3).call = QStringLiteral("W2XYZ");
    table.slot(4).call = QStringLiteral("N3QRS");
    table.setEndSlot(5);
    return table;
}

// stationSlots needs an entry for each text: entry k becomes the slot of line k.
session::SessionState sessionOf(const QStringList& texts, const std::vector<int>& stationSlots,
                                int traffic = 0) {
    session::SessionState s;
    for (qsizetype k = 0; k < texts.size(); ++k)
        s.lines.push_back(session::lineFromText(texts[k], stationSlots[std::size_t(k)]));
    s.traffic = traffic;
    return s;
}

// Slots 2, 3 and 4 are the stations threeStationTable holds for these three calls, and traffic is
// 2.
session::SessionState threeCheckIns() {
    return sessionOf({QStringLiteral(" K1ABC BOB 1-2 SAT TOWN ME"), QStringLiteral(" W2XYZ ANN  MON "),
                      QStringLiteral(" N3QRS JOE 12-24  SPRINGFIELD")},
                     {2, 3, 4}, 2);
}

QStringList textsOf(const session::SessionState& s) {
    QStringList texts;
    for (const session::CheckInLine& line : s.lines)
        texts.append(session::lineText(line));
    return texts;
}

std::vector<int> slotsOf(const session::SessionState& s) {
    std::vector<int> found;
    for (const session::CheckInLine& line : s.lines)
        found.push_back(line.slot);
    return found;
}

// The count 3, the traffic 2 and the date written as month/day/year without leading zeros, then
// the three lines, each ended by CRLF.
const QByteArray kSixLineFile = "3\r\n2\r\n3/5/2024\r\n"
                                " K1ABC BOB 1-2 SAT TOWN ME\r\n"
                                " W2XYZ ANN  MON \r\n"
                                " N3QRS JOE 12-24  SPRINGFIELD\r\n";

TEST(SessionFile, ThreeCheckInsWithTrafficTwoSavedOnFifthOfMarchAreTheSixLineFile) {
    EXPECT_EQ(session::encodeSessionFile(threeCheckIns(), QDate(2024, 3, 5)), kSixLineFile);
}

// W2XYZ's slot now holds another call, so its line matches no station and reads back with slot 0,
// though its text is kept as written. checkInCount comes from the first line and sessionDate from
// the third.
TEST(SessionFile, TheSixLineFileReadsBackAsTheSameSessionWithItsStations) {
    stations::StationTable table = threeStationTable();
    table.slot(3).call = QStringLiteral("W2NEW"); // W2XYZ changed its call since the net
    const session::SessionFileRead read = session::readSessionFile(kSixLineFile, table);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(textsOf(read->session), textsOf(threeCheckIns()));
    EXPECT_THAT(slotsOf(read->session), ElementsAre(2, 0, 4));
    EXPECT_EQ(read->session.traffic, 2);
    EXPECT_EQ(read->checkInCount, 3);
    EXPECT_EQ(read->sessionDate, QStringLiteral("3/5/2024"));
}

// A line whose city is "-" is not written, and the count line says 2 rather than 3, so a reader
// finds exactly the lines the count promises.
TEST(SessionFile, ALineEndingInDashIsLeftOutAndTheCountStillMatchesWhatWasWritten) {
    session::SessionState s = threeCheckIns();
    s.lines[1].city = QStringLiteral("-");
    const QByteArray bytes = session::encodeSessionFile(s, QDate(2024, 3, 5));
    EXPECT_EQ(bytes, "2\r\n2\r\n3/5/2024\r\n"
                     " K1ABC BOB 1-2 SAT TOWN ME\r\n"
                     " N3QRS JOE 12-24  SPRINGFIELD\r\n");
    const auto read = session::readSessionFile(bytes, threeStationTable());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_THAT(slotsOf(read->session), ElementsAre(2, 4));
}

// LF and CRLF both end a line. A missing leading space is added and several leading spaces become
// one. A blank line reads as " " with slot 0 rather than matching slot 1's empty call. Lines past
// the count are ignored.
TEST(SessionFile, LinesAreReadWholeWhateverTheirCommasSpacesAndLineEnds) {
    const QByteArray bytes = "3\n0\n3/5/2024\n"
                             "K1ABC BOB 1-2 SAT PORTLAND, ME\r\n" // written without the leading space
                             "    W2XYZ ANN  MON \n"              // more than one leading space
                             "   \n"                              // no call: not the free slot 1
                             "EXTRA LINE BEYOND THE COUNT\n";
    const auto read = session::readSessionFile(bytes, threeStationTable());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_THAT(textsOf(read->session), ElementsAre(QStringLiteral(" K1ABC BOB 1-2 SAT PORTLAND, ME"),
                                                    QStringLiteral(" W2XYZ ANN  MON "), QStringLiteral(" ")));
    EXPECT_THAT(slotsOf(read->session), ElementsAre(2, 3, 0));
    EXPECT_EQ(read->session.lines[0].city, QStringLiteral("PORTLAND, ME")); // the city holds spaces
}

// A station file written by hand may hold a call with a blank inside: its line is "<call> <name> ...",
// so the words alone cannot say where the call ends. The longest call that names a station wins.
TEST(SessionFile, ACallWithABlankInsideIsTheLongestRunOfWordsNamingAStation) {
    stations::StationTable table = threeStationTable();
    table.slot(1).call = QStringLiteral("K7 AB");
    table.slot(5).call = QStringLiteral("K7");
    table.setEndSlot(6);
    const QByteArray bytes = "4\r\n0\r\n3/5/2024\r\n"
                             " K7 AB AL 1-2 SAT TOWN ME\r\n" // the station K7 AB, named AL
                             " K7 ABE  MON \r\n"             // the station K7, named ABE
                             " K7 AB\r\n"                    // nothing after the call
                             " W2 XYZ ANN  MON \r\n";        // no station: its first word is its call
    const auto read = session::readSessionFile(bytes, table);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const std::vector<session::CheckInLine>& lines = read->session.lines;
    // " K7 AB AL" gives "K7 AB" in slot 1, since "K7 AB AL" names no station. In " K7 ABE" the run
    // "K7 ABE" names none, so "K7" wins with slot 5. " W2 XYZ" matches nothing, so its call is its
    // first word, "W2", with slot 0.
    EXPECT_THAT(slotsOf(read->session), ElementsAre(1, 5, 1, 0));
    EXPECT_EQ(lines[0].call, QStringLiteral("K7 AB"));
    EXPECT_EQ(lines[0].name, QStringLiteral("AL"));
    EXPECT_EQ(lines[0].city, QStringLiteral("TOWN ME"));
    EXPECT_EQ(lines[1].call, QStringLiteral("K7"));
    EXPECT_EQ(lines[1].name, QStringLiteral("ABE"));
    EXPECT_EQ(lines[2].call, QStringLiteral("K7 AB"));
    EXPECT_EQ(lines[3].call, QStringLiteral("W2"));
    // Saved again byte for byte.
    EXPECT_EQ(session::encodeSessionFile(read->session, QDate(2024, 3, 5)), bytes);
}

TEST(SessionFile, Windows1252TextRoundTrips) {
    const session::SessionState s = sessionOf({QStringLiteral(" K1ABC JOS\u00C9  SAT MONTR\u00C9AL")}, {2});
    const QByteArray bytes = session::encodeSessionFile(s, QDate(2024, 3, 5));
    // É is stored as the single byte 0xC9. The literal is split after it because a hex escape
    // keeps taking hex digits, and \xC9A would read the A into the escape.
    EXPECT_TRUE(bytes.contains("JOS\xC9  SAT MONTR\xC9"
                               "AL\r\n"));
    const auto read = session::readSessionFile(bytes, threeStationTable());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->session, s);
}

struct RefusedFile {
    const char* name;
    QByteArray bytes;
    const char* reason;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints its name rather
// than its bytes, one of which is a megabyte long.
void PrintTo(const RefusedFile& file, std::ostream* out) {
    *out << file.name;
}

class RefusedSessionFile : public ::testing::TestWithParam<RefusedFile> {};

// None of these may come back as a session: the running list would be swapped for a broken one.
TEST_P(RefusedSessionFile, GivesOnlyTheReason) {
    const auto read = session::readSessionFile(GetParam().bytes, threeStationTable());
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.error().toStdString(), HasSubstr(GetParam().reason));
}

// The count must be a plain non-negative number that fits 32 bits and is at most 1000. Removing
// the last 31 bytes drops " N3QRS JOE 12-24  SPRINGFIELD\r\n" exactly. The NUL case passes an
// explicit length so the embedded zero byte is kept. A last line without a line end is still held
// to kMaxSessionLineBytes. The lambda names each case.
INSTANTIATE_TEST_SUITE_P(
    SessionFile, RefusedSessionFile,
    ::testing::Values(
        RefusedFile{"Empty", "", "EMPTY"},
        RefusedFile{"CountNotANumber", "THREE\r\n2\r\n3/5/2024\r\n", "FIRST LINE"},
        RefusedFile{"CountWithTrailingText", "3 STATIONS\r\n2\r\n3/5/2024\r\n", "FIRST LINE"},
        RefusedFile{"CountNegative", "-1\r\n2\r\n3/5/2024\r\n", "FIRST LINE"},
        RefusedFile{"CountBeyond32Bits", "4294967299\r\n2\r\n3/5/2024\r\n", "FIRST LINE"},
        RefusedFile{"CountBeyondATable", "1001\r\n2\r\n3/5/2024\r\n", "MORE THAN A NET"},
        RefusedFile{"TrafficNotANumber", "1\r\nTWO\r\n3/5/2024\r\n K1ABC\r\n", "SECOND LINE"},
        RefusedFile{"NoTraffic", "0\r\n", "CUT SHORT"}, RefusedFile{"NoDate", "0\r\n2\r\n", "CUT SHORT"},
        RefusedFile{"FewerLinesThanCounted", kSixLineFile.left(kSixLineFile.size() - 31),
                    "LISTS 3 CHECK-INS BUT HOLDS 2"},
        RefusedFile{"NulInALine", QByteArray("1\r\n0\r\n3/5/2024\r\n K1ABC B\0B\r\n", 27), "NUL"},
        RefusedFile{"LineOfAMegabyte", "1\r\n0\r\n3/5/2024\r\n K1ABC " + QByteArray(1 << 20, 'X') + "\r\n",
                    "LINE 4 OF THE SESSION FILE IS LONGER THAN 1024"},
        RefusedFile{"LastLineJustTooLong",
                    "1\r\n0\r\n3/5/2024\r\n" + QByteArray(session::kMaxSessionLineBytes + 1, 'X'), "LINE 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Peak resident set size of this process, which Linux reports in kilobytes; being a peak, it rises
// if the read ever held the file in memory.
long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 3 GB file (sparse: it takes no disk) is refused by its size, at once and without being read;
// what is no file at all is refused before it is opened (a pipe would wait for a writer).
TEST(SessionFile, WhatIsTooLargeOrNoFileIsRefusedByNameBeforeItIsRead) {
    testing::TempHome home;
    const QString huge = home.dir.filePath(QStringLiteral("240305.txt"));
    QFile sparse(huge);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(3LL << 30));
    sparse.close();
    const QString pipe = home.dir.filePath(QStringLiteral("240306.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const long residentBefore = maxResidentKb();
    QElapsedTimer timer;
    timer.start();
    const auto refused = session::readSessionFileBytes(huge);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_LT(maxResidentKb() - residentBefore, 16 * 1024) << "kB more at the peak";
    ASSERT_FALSE(refused.ok());
    EXPECT_THAT(refused.error().toStdString(), HasSubstr("240305.txt HOLDS 3.0 GB"));

    for (const QString& path : {pipe, home.folders.programFolder}) {
        const auto notAFile = session::readSessionFileBytes(path);
        ASSERT_FALSE(notAFile.ok()) << path.toStdString();
        EXPECT_THAT(notAFile.error().toStdString(), HasSubstr("IS NOT A FILE"));
    }
    const QString fits = home.dir.filePath(QStringLiteral("240307.txt"));
    ASSERT_TRUE(session::saveSessionFile(fits, threeCheckIns(), QDate(2024, 3, 7)).ok());
    // The 3/7/2024 date has the same length as 3/5/2024, so the saved file's size equals
    // kSixLineFile's.
    EXPECT_EQ(session::readSessionFileBytes(fits).value_or(QByteArray()).size(), kSixLineFile.size());
}

// Names are two-digit year, month and day: 2009-11-30 becomes 091130.txt.
TEST(SessionFile, NamesFollowTheDate) {
    EXPECT_EQ(session::sessionFileNameOf(QDate(2024, 3, 5)), QStringLiteral("240305.txt"));
    EXPECT_EQ(session::sessionDateOf(QDate(2024, 3, 5)), QStringLiteral("240305"));
    EXPECT_EQ(session::sessionFileNameOf(QDate(2009, 11, 30)), QStringLiteral("091130.txt"));
}

// A save must give exactly the six-line bytes. A save into a missing folder fails, and its error
// text names that folder.
TEST(SessionFile, SavingWritesTheFileAndReportsAMissingFolder) {
    testing::TempHome home;
    const QString path = home.folders.programFolder + QStringLiteral("240305.txt");
    ASSERT_TRUE(session::saveSessionFile(path, threeCheckIns(), QDate(2024, 3, 5)).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kSixLineFile);

    const platform::Result failed = session::saveSessionFile(
        home.folders.programFolder + QStringLiteral("no such folder/240305.txt"), threeCheckIns(), QDate());
    EXPECT_FALSE(failed.ok());
    EXPECT_THAT(failed.error().toStdString(), HasSubstr("no such folder"));
}

} // namespace
} // namespace corvalen
