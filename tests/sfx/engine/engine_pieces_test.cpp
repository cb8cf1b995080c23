// The engine's pieces on their own: marker search, header, end record, code page, entry paths, part
// names, whole-archive decipherment, ZipCrypto, DOS times. DES itself is tested in des_test.
#include "sfx/engine/archive_header.h"
#include "sfx/engine/codepage.h"
#include "sfx/engine/des.h"
#include "sfx/engine/file_system.h"
#include "sfx/engine/marker.h"
#include "sfx/engine/whole_archive.h"
#include "sfx/engine/zip_crypto.h"
#include "sfx/engine/zip_format.h"
#include "sfx_test_support.h"

#include <cstdio>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using ::testing::ElementsAre;

std::optional<std::uint64_t> markerIn(const Bytes& bytes) {
    ScratchFolder dir;
    writeBytes(dir / "f", bytes);
    BinaryFile file = BinaryFile::open(dir / "f", BinaryFile::Mode::Read);
    return findMarker(file);
}

Bytes withMarkerAt(std::size_t size, std::size_t at) {
    Bytes bytes(size, 'x');
    const auto m = archiveMarker();
    std::copy(m.begin(), m.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(MarkerSearch, FindsTheFirstMarkerWhereverItLies) {
    struct Case {
        std::size_t size, at;
    };
    // At the start, straddling the first 5000-byte block, at the start of the second block, at the very end.
    for (const Case c : {Case{100, 0}, Case{9000, 4996}, Case{9000, 5000}, Case{12000, 11992}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(markerIn(withMarkerAt(c.size, c.at)), c.at);
    }
}

TEST(MarkerSearch, PartialMatchesAndShortFilesFindNothing) {
    const auto m = archiveMarker();
    Bytes partial(6000, 'x');
    std::copy(m.begin(), m.end() - 1, partial.begin() + 10); // 7 of 8 bytes
    partial[5000] = m[0];
    EXPECT_EQ(markerIn(partial), std::nullopt);
    EXPECT_EQ(markerIn(Bytes(m.begin(), m.end() - 1)), std::nullopt); // the file ends inside it
    EXPECT_EQ(markerIn(Bytes(10000, 'x')), std::nullopt);             // exactly two full blocks
    // A false start right before the real marker.
    Bytes doubled = withMarkerAt(100, 41);
    doubled[40] = m[0];
    EXPECT_EQ(markerIn(doubled), 41u);
}

TEST(MarkerSearch, TheEngineDoesNotCarryTheMarkerItself) {
    // This test program links the engine; if the marker stood in it verbatim, an extractor built the
    // same way would find its own code instead of its archive.
    BinaryFile self = BinaryFile::open("/proc/self/exe", BinaryFile::Mode::Read);
    ASSERT_TRUE(self.isOpen());
    EXPECT_EQ(findMarker(self), std::nullopt);
}

TEST(ArchiveHeaderText, ReadsFlagsAndFourStringsAsWindows1252) {
    const Bytes bytes = {0, 1, 0, 7, 'C', ':', '\\', 'X', 0, 0, 'T', 0xE9, 0, 'W', 0, 'P', 'K'};
    const auto parsed = parseHeader(bytes);
    ASSERT_TRUE(parsed);
    const ArchiveHeader& h = parsed->header;
    EXPECT_FALSE(h.overwritePrompt);
    EXPECT_TRUE(h.unattended);
    EXPECT_FALSE(h.spanned);
    EXPECT_TRUE(h.enciphered);
    EXPECT_EQ(h.destination, "C:\\X");
    EXPECT_EQ(h.command, "");
    EXPECT_EQ(h.title, "T\xC3\xA9");
    EXPECT_EQ(h.welcome, "W");
    EXPECT_EQ(parsed->length, 15u); // the archive starts at the "PK"
}

TEST(ArchiveHeaderText, RefusesStringsBeyondTheLimit) {
    Bytes bytes = {0, 0, 0, 0};
    bytes.insert(bytes.end(), 1697, 'a'); // with 3 zero bytes, 1700: the fourth zero falls outside
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    EXPECT_FALSE(parseHeader(bytes));
    bytes.erase(bytes.begin() + 4); // now the fourth zero byte is the 1700th
    EXPECT_TRUE(parseHeader(bytes));
    EXPECT_FALSE(parseHeader(Bytes{0, 0, 0}));
}

TEST(EndRecordSearch, FindsTheRecordBehindALongCommentAndCountsZeroWithout) {
    ScratchFolder dir;
    pack::PackOptions options;
    Bytes zip =
        pack::buildZip({fileEntry("a.txt", bytesOf("abc")), fileEntry("b.txt", bytesOf("de"))}, options, 0);
    // A 3000-byte comment puts the record beyond the first windows searched from the end.
    zip[zip.size() - 2] = 3000 & 0xFF;
    zip[zip.size() - 1] = 3000 >> 8;
    zip.insert(zip.end(), 3000, 'c');
    writeBytes(dir / "z", zip);
    BinaryFile file = BinaryFile::open(dir / "z", BinaryFile::Mode::Read);
    const auto end = findEndRecord(file);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->entryCount, 2);
    EXPECT_EQ(end->position, zip.size() - 3000 - kEndRecordSize);

    writeBytes(dir / "none", Bytes(5000, 'x'));
    BinaryFile none = BinaryFile::open(dir / "none", BinaryFile::Mode::Read);
    EXPECT_FALSE(findEndRecord(none));
}

TEST(CodePages, EntryNamesAreCodePage437AndHeaderTextIsWindows1252) {
    EXPECT_EQ(cp437ToUtf8("caf\x82.jpg"), "caf\xC3\xA9.jpg");
    EXPECT_EQ(cp437ToUtf8("\x8E\xE1"), "\xC3\x84\xC3\x9F");
    EXPECT_EQ(windows1252ToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
    EXPECT_EQ(utf8ToCp437("caf\xC3\xA9"), "caf\x82");
    EXPECT_EQ(utf8ToWindows1252("\xE2\x82\xAC\xE2\x98\x83"), "\x80?");
}

TEST(EntryPaths, KeepsNamesInsideTheDestination) {
    struct Case {
        const char* name;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"W1AW.jpg", "W1AW.jpg"},
        {"pics/2024/W1AW.jpg", "pics/2024/W1AW.jpg"},
        {"pics\\W1AW.jpg", "pics/W1AW.jpg"}, // Windows separators
        {"./a//b", "a/b"},
        {"../evil.txt", nullptr},
        {"pics/../../evil.txt", nullptr},
        {"pics\\..\\evil.txt", nullptr},
        {"/etc/passwd", nullptr},
        {"\\evil.txt", nullptr},
        {"C:evil.txt", nullptr},
        {"c:\\windows\\evil.txt", nullptr},
        {"", nullptr},
        {"./", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = safeEntryPath(c.name);
        if (c.expected == nullptr)
            EXPECT_FALSE(path);
        else
            EXPECT_EQ(path, std::filesystem::path(c.expected));
    }
}

TEST(PartNames, PatternFromTheNameAndCaseInsensitiveMatch) {
    EXPECT_EQ(partNamePattern("Snapcrate.exe"), "Snap*.exe");
    EXPECT_EQ(partNamePattern("pix.exe"), "pix*.exe");
    EXPECT_EQ(partNamePattern("abcd.exe"), "abcd*.exe");
    EXPECT_EQ(partNamePattern("bundle"), "bu*ndle");
    EXPECT_TRUE(matchesPattern("SNAPCRATE2.EXE", "Snap*.exe"));
    EXPECT_TRUE(matchesPattern("pix.exe", "pix*.exe"));
    EXPECT_FALSE(matchesPattern("pix.exe.bak", "pix*.exe"));
    EXPECT_FALSE(matchesPattern("pox2.exe", "pix*.exe"));
    // The packer's part names match the pattern of the first part's name.
    for (const char* first : {"pix.exe", "Snapcrate.exe", "bundle", "abcdefgh"})
        for (int part : {2, 3, 12}) {
            SCOPED_TRACE(first);
            EXPECT_TRUE(matchesPattern(pack::partPath(first, part).string(), partNamePattern(first)));
        }
}

TEST(WholeArchiveCipher, LastBlockLengthByteKeepsExactLength) {
    ScratchFolder dir;
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 5001u}) {
        SCOPED_TRACE(length);
        const Bytes plain = sampleData(length, static_cast<unsigned>(length));
        const Bytes cipher = pack::encipherWhole(plain, "secret99-ignored");
        EXPECT_EQ(cipher.size(), kCipherHeaderSize + (length / 8 + 1) * 8);
        writeBytes(dir / "temp1.zme", cipher);
        ASSERT_EQ(decipherFileInPlace(dir / "temp1.zme", Des(desKeyFromPassword("secret99"))),
                  DecipherResult::Deciphered);
        EXPECT_EQ(readBytes(dir / "temp1.zme"), plain);
        EXPECT_FALSE(std::filesystem::exists(dir / "temp1.~~~"));
    }
    // A length that is not the 50-byte header plus whole blocks is damaged; the input stays.
    Bytes cut = pack::encipherWhole(Bytes(100, 'a'), "right");
    cut.pop_back();
    writeBytes(dir / "temp1.zme", cut);
    EXPECT_EQ(decipherFileInPlace(dir / "temp1.zme", Des(desKeyFromPassword("right"))),
              DecipherResult::Damaged);
    EXPECT_EQ(readBytes(dir / "temp1.zme"), cut);
}

TEST(WholeArchiveCipher, NameOfTheDecipheredCopy) {
    EXPECT_EQ(decipheredName("dir/temp1.zme"), std::filesystem::path("dir/temp1.~~~"));
    EXPECT_EQ(decipheredName("dir/archive.dat"), std::filesystem::path("dir/archive.zme"));
    EXPECT_EQ(decipheredName("dir/archive"), std::filesystem::path("dir/archive.zme"));
}

TEST(ZipCrypto, PasswordCheckUsesCrcHighByteOrTimeWithDataDescriptor) {
    const std::uint32_t crc = 0xA1B2C3D4;
    const std::uint16_t time = 0x65A3;
    for (const std::uint16_t flags : {std::uint16_t{1}, std::uint16_t{9}}) {
        SCOPED_TRACE(flags);
        const std::uint8_t check = passwordCheckByte(flags, crc, time);
        EXPECT_EQ(check, flags == 1 ? 0xA1 : 0x65);
        std::array<std::uint8_t, 12> header = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, check};
        ZipCryptoKeys writer("pass");
        writer.encrypt(header);
        Bytes data = bytesOf("payload");
        writer.encrypt(data);

        ZipCryptoKeys keys("");
        EXPECT_FALSE(checkPassword("Pass", header, check, keys));
        ASSERT_TRUE(checkPassword("pass", header, check, keys));
        keys.decrypt(data);
        EXPECT_EQ(data, bytesOf("payload"));
    }
}

TEST(DosTimes, AreLocalTimeWhateverCameBefore) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    // The same time twice in a row, then others, then the first again: a conversion remembered
    // from the entry before is only ever the answer for the same time.
    const Case cases[] = {{2024, 9, 2, 13, 45, 58},
                          {2024, 9, 2, 13, 45, 58},
                          {2024, 9, 2, 13, 46, 0},
                          {1999, 12, 31, 23, 59, 58},
                          {2024, 9, 2, 13, 45, 58}};
    for (const Case& c : cases) {
        const auto date = static_cast<std::uint16_t>(((c.year - 1980) << 9) | (c.month << 5) | c.day);
        const auto time = static_cast<std::uint16_t>((c.hour << 11) | (c.minute << 5) | (c.second / 2));
        const std::time_t t = dosToTime(date, time);
        std::tm local{};
        localtime_r(&t, &local);
        EXPECT_EQ(local.tm_year, c.year - 1900);
        EXPECT_EQ(local.tm_mon, c.month - 1);
        EXPECT_EQ(local.tm_mday, c.day);
        EXPECT_EQ(local.tm_hour, c.hour);
        EXPECT_EQ(local.tm_min, c.minute);
        EXPECT_EQ(local.tm_sec, c.second);
    }
}

TEST(HostFolder, MapsTheWindowsDestinationUnderHome) {
    const std::filesystem::path home = "/home/w1aw";
    EXPECT_EQ(hostFolder("C:\\Corvalen Net\\System", home), home / "Corvalen Net/System");
    EXPECT_EQ(hostFolder("d:\\\\pics", home), home / "pics");
    EXPECT_EQ(hostFolder("C:\\x", ""), std::filesystem::path("/x")) << "no home: the root folder";
    EXPECT_EQ(hostFolder(".", home), std::filesystem::path("."));
    EXPECT_EQ(hostFolder("pics\\new", home), std::filesystem::path("pics/new"));
}

} // namespace
} // namespace corvalen::sfx::testing
