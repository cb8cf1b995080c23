// Archives made to do harm or damaged on the way. Each case says why it matters.
#include "sfx/engine/des.h"
#include "sfx/engine/marker.h"
#include "sfx/engine/whole_archive.h"
#include "sfx/engine/zip_format.h"
#include "sfx_test_support.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

std::size_t endRecordAt(const Bytes& bytes) {
    for (std::size_t i = bytes.size() - kEndRecordSize + 1; i-- > 0;)
        if (le32(&bytes[i]) == kEndRecordSignature)
            return i;
    return 0;
}

std::size_t centralHeaderAt(const Bytes& bytes, int index) {
    std::size_t at = le32(&bytes[endRecordAt(bytes) + 16]);
    for (int i = 0; i < index; ++i)
        at += kCentralHeaderSize + le16(&bytes[at + 28]) + le16(&bytes[at + 30]) + le16(&bytes[at + 32]);
    return at;
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Escape {
    const char* why;
    std::string name;
};

// Both loops, the one over the directory and the one over a spanned archive's stream, hand their
// entries to the same writer: each layout must refuse the same names.
class HostileNames : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(HostileNames, EntriesThatWouldLeaveTheDestinationAreRefusedAndTheRestExtracted) {
    ScratchFolder dir;
    const auto dest = dir / "a/b/dest";
    const Escape escapes[] = {
        // A picture bundle downloaded from a compromised server could overwrite files next to the
        // pictures (the station database) or anywhere the operator may write.
        {"dot-dot climbs out of the destination", "../../evil.txt"},
        {"dot-dot in the middle climbs out too", "pics/../../../evil.txt"},
        {"Windows separators are separators for the engine too", "..\\..\\evil.txt"},
        {"an absolute name ignores the destination", (dir / "a/evil.txt").string()},
        {"a drive letter is absolute on Windows", "C:\\evil.txt"},
    };
    std::vector<pack::PackEntry> entries = {fileEntry("first.txt", bytesOf("1"))};
    for (const auto& e : escapes)
        entries.push_back(fileEntry(e.name, bytesOf("evil")));
    entries.push_back(fileEntry("last.txt", bytesOf("2")));
    pack::PackOptions options;
    options.partSize = GetParam();
    const auto files = pack::writeBundle(dir / "b.exe", stubProgram(), entries, options);
    ASSERT_EQ(files.size() > 1, options.partSize > 0);

    ScriptedPrompts prompts;
    prompts.errorAnswers.assign(std::size(escapes), ErrorAnswer::Skip);
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(files.front()), OpenResult::Opened);
    EXPECT_EQ(extractor.header().spanned, options.partSize > 0);
    EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Incomplete);
    EXPECT_THAT(prompts.errorsAsked, SizeIs(std::size(escapes))); // each refused through the error box
    EXPECT_EQ(readBytes(dest / "first.txt"), bytesOf("1"));
    EXPECT_EQ(readBytes(dest / "last.txt"), bytesOf("2"));
    for (const auto& p : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_NE(p.path().filename(), "evil.txt") << p.path();
    // Nothing at all was written outside the destination besides the bundle itself.
    for (const auto& p : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(p.path() == dir / "a" || std::find(files.begin(), files.end(), p.path()) != files.end())
            << p.path();
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostileNames, ::testing::Values(std::uint64_t{0}, std::uint64_t{300}),
                         [](const auto& info) { return info.param == 0 ? "Directory" : "Spanned"; });

struct Damage {
    const char* why;
    std::function<void(Bytes&)> apply;
};

TEST(DamagedStructure, OffsetsOutsideTheFileEndWithAClearError) {
    const Damage damages[] = {
        {"a directory offset past the end would read whatever lies there",
         [](Bytes& b) { put32(b, endRecordAt(b) + 16, 0xFFFFFF00u); }},
        {"a directory offset inside the stub reads program code as entries",
         [](Bytes& b) { put32(b, endRecordAt(b) + 16, 16); }},
        {"an entry count beyond the directory walks into the end record",
         [](Bytes& b) { b[endRecordAt(b) + 10] = 200; }},
        {"a local header offset past the end",
         [](Bytes& b) { put32(b, centralHeaderAt(b, 1) + 42, 0x7FFFFFF0u); }},
        {"a compressed size that runs past the end of the file",
         [](Bytes& b) { put32(b, centralHeaderAt(b, 1) + 20, 0x7FFFFFF0u); }},
        {"a name length that runs past the end of the file",
         [](Bytes& b) { b[centralHeaderAt(b, 1) + 29] = 0xFF; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.why);
        ScratchFolder dir;
        Bytes bytes =
            pack::buildBundle(stubProgram(),
                              {fileEntry("a.txt", bytesOf("one")), fileEntry("b.txt", bytesOf("two")),
                               fileEntry("c.txt", bytesOf("three"))},
                              {})
                .front();
        d.apply(bytes);
        writeBytes(dir / "b.exe", bytes);
        ScriptedPrompts prompts;
        RecordingObserver observer;
        Extractor extractor(prompts, placesIn(dir));
        extractor.setObserver(&observer);
        ASSERT_EQ(extractor.open(dir / "b.exe"), OpenResult::Opened);
        EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Failed);
        EXPECT_THAT(prompts.archiveErrors, SizeIs(1));
        EXPECT_FALSE(extractor.lastError().empty());
        EXPECT_EQ(observer.finishedCount, 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "out/c.txt"));
    }
}

// Where the archive data of a bundle with `header` starts: after the stub, the marker and the header.
std::uint64_t archiveStartOf(const ArchiveHeader& header) {
    return stubProgram().size() + kMarkerSize + pack::encodeHeader(header).size();
}

// A bundle whose archive data is `cipher`, enciphered as a whole.
void writeEncipheredBundle(const std::filesystem::path& path, const Bytes& cipher) {
    ArchiveHeader header;
    header.enciphered = true;
    Bytes bundle = stubProgram();
    const auto marker = archiveMarker();
    const Bytes headerBytes = pack::encodeHeader(header);
    bundle.insert(bundle.end(), marker.begin(), marker.end());
    bundle.insert(bundle.end(), headerBytes.begin(), headerBytes.end());
    bundle.insert(bundle.end(), cipher.begin(), cipher.end());
    writeBytes(path, bundle);
}

TEST(DamagedStructure, EncipheredArchiveOffsetsBelowTheArchiveStartAreRefused) {
    // After deciphering, offsets are taken less the archive start; one below it would wrap around to
    // a huge position instead of failing.
    ScratchFolder dir;
    ArchiveHeader header;
    header.enciphered = true;
    const std::uint64_t archiveStart = archiveStartOf(header);
    Bytes zip = pack::buildZip({fileEntry("a.txt", bytesOf("one"))}, {}, archiveStart);
    const std::size_t directory = le32(&zip[endRecordAt(zip) + 16]) - archiveStart;
    put32(zip, directory + 42, 3);
    writeEncipheredBundle(dir / "b.exe", pack::encipherWhole(zip, "key"));

    ScriptedPrompts prompts;
    prompts.passwords = {std::string("key")};
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(dir / "b.exe"), OpenResult::Opened);
    EXPECT_EQ(extractor.entryCount(), 1u);
    EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Failed);
    EXPECT_THAT(prompts.archiveErrors, SizeIs(1));
}

TEST(DamagedStructure, AnEncipheredArchiveDamagedOnTheWayIsNotTakenForAWrongPassword) {
    // Asking for the password again would send the operator hunting for a password that cannot help.
    struct Case {
        const char* why;
        std::function<void(Bytes&)> damage;
        std::size_t passwordQuestions;
    };
    const Des key(desKeyFromPassword("key"));
    const Case cases[] = {
        {"cut short: no longer whole blocks, known before any password",
         [](Bytes& c) { c.resize(c.size() - 3); }, 0},
        {"the last block's length byte is out of range, known once the right password opens it",
         [&key](Bytes& c) {
             const auto last = std::span(c).last(kDesBlock);
             key.decipher(last);
             last[kDesBlock - 1] = kDesBlock; // 0 to 7 are lengths
             key.encipher(last);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScratchFolder dir;
        ArchiveHeader header;
        header.enciphered = true;
        Bytes cipher = pack::encipherWhole(
            pack::buildZip({fileEntry("a.txt", bytesOf("one"))}, {}, archiveStartOf(header)), "key");
        c.damage(cipher);
        writeEncipheredBundle(dir / "b.exe", cipher);

        ScriptedPrompts prompts;
        prompts.passwords = {std::string("key"), std::string("key")};
        Extractor extractor(prompts, placesIn(dir));
        EXPECT_EQ(extractor.open(dir / "b.exe"), OpenResult::Damaged);
        EXPECT_THAT(prompts.passwordAsked, SizeIs(c.passwordQuestions));
        EXPECT_FALSE(extractor.lastError().empty());
    }
}

TEST(DamagedStructure, ABundleCutShortIsNotReportedAsExtracted) {
    ScratchFolder dir;
    // No end record (a download cut short): nothing to count, nothing to extract, no crash, and the
    // run does not count as complete.
    Bytes noEnd = pack::buildBundle(stubProgram(), {fileEntry("a.txt", bytesOf("one"))}, {}).front();
    noEnd.resize(endRecordAt(noEnd));
    writeBytes(dir / "noend.exe", noEnd);
    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(dir / "noend.exe"), OpenResult::Opened);
    EXPECT_EQ(extractor.entryCount(), 0u);
    EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Incomplete);

    // The marker and flags, then text that never ends: a damaged header, not a file without archive.
    pack::PackOptions options;
    options.header.title = std::string(50, 'T');
    Bytes cut = pack::buildBundle(stubProgram(), {fileEntry("a.txt", bytesOf("one"))}, options).front();
    cut.resize(stubProgram().size() + 8 + 4 + 2 + 30);
    writeBytes(dir / "cut.exe", cut);
    Extractor second(prompts, placesIn(dir));
    EXPECT_EQ(second.open(dir / "cut.exe"), OpenResult::Damaged);
}

} // namespace
} // namespace corvalen::sfx::testing
