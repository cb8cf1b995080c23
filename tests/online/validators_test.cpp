// The checks of what the server sends, on bodies a cheap hosting account really answers with.
#include "online/validators.h"
#include "stage_fixture.h"

#include <gtest/gtest.h>

namespace corvalen::online {
namespace {

const QDate kToday(2026, 3, 20);

struct BodyCase {
    const char* name;
    QByteArray body;
    bool taken;
};

std::string nameOf(const ::testing::TestParamInfo<BodyCase>& info) {
    return info.param.name;
}

class BuildNumbers : public ::testing::TestWithParam<BodyCase> {};
TEST_P(BuildNumbers, OnlyADottedNumberIsABuild) {
    EXPECT_EQ(checkBuildNumber(GetParam().body).ok(), GetParam().taken);
}
INSTANTIATE_TEST_SUITE_P(
    , BuildNumbers,
    ::testing::Values(BodyCase{"Plain", "7.8.5", true}, BodyCase{"WithLineEnd", "7.10.0\r\n", true},
                      BodyCase{"OnePart", "8", true}, BodyCase{"Empty", "", false},
                      BodyCase{"Page", "<html>7.9</html>", false}, BodyCase{"DoubleDot", "7..9", false},
                      BodyCase{"Word", "latest", false}, BodyCase{"Trailing", "7.9-beta", false},
                      BodyCase{"Long", QByteArray(100, '7'), false}),
    nameOf);

class NetTexts : public ::testing::TestWithParam<BodyCase> {};
TEST_P(NetTexts, OnlyPlainTextOfAtMostOneMegabyteIsAText) {
    EXPECT_EQ(checkNetText(GetParam().body).ok(), GetParam().taken);
}
INSTANTIATE_TEST_SUITE_P(
    , NetTexts,
    ::testing::Values(BodyCase{"Preamble", "Good morning, this is the net.\r\n", true},
                      BodyCase{"MentionsATag", "Reply <K1ABC> when called.\r\n", true},
                      BodyCase{"Doctype", "\r\n<!DOCTYPE html><html></html>", false},
                      BodyCase{"HtmlAfterBom", "\xEF\xBB\xBF<html><body>x</body></html>", false},
                      BodyCase{"Xml", "<?xml version=\"1.0\"?><a/>", false},
                      BodyCase{"Nul", QByteArray("abc\0def", 7), false}, BodyCase{"Blank", " \r\n", false},
                      BodyCase{"OneMegabyte", QByteArray(1024 * 1024, 'x'), true},
                      BodyCase{"OverOneMegabyte", QByteArray(1024 * 1024 + 1, 'x'), false}),
    nameOf);

QByteArray withRecord(QByteArray file, int n, const QByteArray& record) {
    file.replace((n - 1) * 72, 72, record);
    return file;
}

class StationFiles : public ::testing::TestWithParam<BodyCase> {};
TEST_P(StationFiles, OnlyAWholeStationFileIsADatabase) {
    EXPECT_EQ(checkStationFile(GetParam().body, kToday).ok(), GetParam().taken) << GetParam().name;
}
const QByteArray kGood = stationFileOf(4, 'G');
INSTANTIATE_TEST_SUITE_P(
    , StationFiles,
    ::testing::Values(BodyCase{"Good", kGood, true}, BodyCase{"OnlyTheMarker", kGood.right(72), true},
                      BodyCase{"CutRecord", kGood.left(kGood.size() - 1), false},
                      BodyCase{"NoMarker", kGood.left(kGood.size() - 72), false},
                      BodyCase{"TabInARecord", withRecord(kGood, 2, QByteArray(71, 'A') + '\t'), false},
                      BodyCase{"OneNonDateOfFour", withRecord(kGood, 1, kGood.left(62) + "SOMETIME  "), true},
                      // Half the stations or more without a date: not the net's station file.
                      BodyCase{"TwoNonDatesOfFour",
                               withRecord(withRecord(kGood, 1, kGood.left(62) + "SOMETIME  "), 3,
                                          kGood.mid(144, 62) + "LAST WEEK "),
                               false},
                      BodyCase{"Page", "<!DOCTYPE html><html>" + QByteArray(51, ' ') + "</html>", false},
                      BodyCase{"Empty", QByteArray(), false}),
    nameOf);

TEST(StationFileSummary, CountsTheMembersBeforeTheMarkerAndFindsIt) {
    const auto summary = checkStationFile(kGood + kGood, kToday); // records after the marker are not read
    ASSERT_TRUE(summary.ok()) << summary.error().toStdString();
    EXPECT_EQ(summary->memberCount, 4);
    EXPECT_EQ(summary->endRecord, 5);
    EXPECT_EQ(summary->records, 10);
}

TEST(Executables, OnlyThisSystemsHeaderAndAPlausibleSizeMakeAProgram) {
    const QByteArray elf = "\x7F"
                           "ELF" +
                           QByteArray(20'000, '\1');
    QByteArray pe = "MZ" + QByteArray(20'000, '\0');
    pe[0x3C] = char(0x80);
    pe.replace(0x80, 4, QByteArray("PE\0\0", 4));
    EXPECT_TRUE(checkExecutable(elf, ExecutableFormat::Elf));
    EXPECT_FALSE(checkExecutable(pe, ExecutableFormat::Elf));
    EXPECT_TRUE(checkExecutable(pe, ExecutableFormat::Pe));
    EXPECT_FALSE(checkExecutable(elf, ExecutableFormat::Pe));
    EXPECT_FALSE(checkExecutable("MZ" + QByteArray(20'000, '\0'), ExecutableFormat::Pe)); // no PE signature
    EXPECT_FALSE(checkExecutable(elf.left(4000), ExecutableFormat::Elf));                 // a stump
    EXPECT_FALSE(checkExecutable("<html>" + QByteArray(20'000, ' '), ExecutableFormat::Elf));
}

TEST(ServerDates, WhatIsNoDateIsUnknown) {
    EXPECT_EQ(checkServerDate("3/15/2026\r\n", kToday), QDate(2026, 3, 15));
    EXPECT_FALSE(checkServerDate("<html><body>3/15/2026</body></html>", kToday));
    EXPECT_FALSE(checkServerDate("3/15/2026" + QByteArray(100, ' '), kToday));
    EXPECT_FALSE(checkServerDate("", kToday));
}

} // namespace
} // namespace corvalen::online
