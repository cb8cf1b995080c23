// The snapcrate-pack program as the net's maintainer runs it: files and folders from the disk, their
// times and read-only attribute, part names, and the help text.
#include "../engine/sfx_test_support.h"
#include "sfx/engine/file_system.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

// Runs the packer through the shell with its path single-quoted and all output discarded. The
// result is std::system's status, which is 0 when the packer succeeded.
int pack(const std::string& arguments) {
    return std::system((std::string("'") + SNAPCRATE_PACK + "' " + arguments + " >/dev/null 2>&1").c_str());
}

// Single quotes keep a path that contains spaces as one shell word.
std::string q(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(PackTool, BundlesFoldersWithTimesAndReadOnlyFilesThatTheEngineExtracts) {
    ScratchFolder dir;
    const auto src = dir / "src";
    writeBytes(src / "pics/W1AW.jpg", sampleData(9000, 1));
    writeBytes(src / "PixDate.txt", bytesOf("09/02/2024"));
    std::filesystem::create_directories(src / "pics/empty");
    // touch sets the modification time that must come back unchanged on the extracted copy.
    ASSERT_EQ(std::system(("touch -d '2024-09-02 13:45:58' " + q(src / "pics/W1AW.jpg")).c_str()), 0);
    // Taking away the owner's write bit makes the source read-only, and the extracted copy must
    // keep that.
    std::filesystem::permissions(src / "PixDate.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    writeBytes(dir / "stub", stubProgram());

    // --store keeps the 9000-byte picture at full size, so --part-size 3000 forces a spanned
    // bundle whose later parts are named like pix2.exe and pix3.exe. --base makes the entry names
    // relative to src.
    ASSERT_EQ(
        pack("--stub " + q(dir / "stub") + " --out " + q(dir / "pix.exe") +
             " --unattended --destination 'C:\\Corvalen Net\\System' --title 'Quillbase Self-Extracting "
             "Archive' --store --part-size 3000 --base " +
             q(src) + " " + q(src / "pics") + " " + q(src / "PixDate.txt")),
        0);
    for (const char* part : {"pix.exe", "pix2.exe", "pix3.exe"})
        EXPECT_TRUE(std::filesystem::exists(dir / part)) << part;

    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    // Opening the first part is enough: the later parts are found beside it, because dir is the
    // part-search folder.
    ASSERT_EQ(extractor.open(dir / "pix.exe"), OpenResult::Opened);
    EXPECT_TRUE(extractor.header().unattended);
    EXPECT_TRUE(extractor.header().spanned);
    EXPECT_EQ(extractor.header().destination, "C:\\Corvalen Net\\System");
    EXPECT_EQ(extractor.header().title, "Quillbase Self-Extracting Archive");
    const auto dest = dir / "out";
    ASSERT_EQ(extractor.extractAll(dest), ExtractResult::Completed) << extractor.lastError();
    EXPECT_EQ(readBytes(dest / "pics/W1AW.jpg"), readBytes(src / "pics/W1AW.jpg"));
    EXPECT_EQ(modificationTime(dest / "pics/W1AW.jpg"), modificationTime(src / "pics/W1AW.jpg"));
    // The empty folder travels as an entry of its own.
    EXPECT_TRUE(std::filesystem::is_directory(dest / "pics/empty"));
    EXPECT_EQ(readBytes(dest / "PixDate.txt"), bytesOf("09/02/2024"));
    EXPECT_TRUE(isReadOnly(dest / "PixDate.txt"));
}

TEST(PackTool, TheBaseFolderGivenAsAPathBundlesWhatItHoldsButNotItself) {
    ScratchFolder dir;
    const auto big = dir / "big";
    writeBytes(big / "K7MHL.jpg", sampleData(5000, 3));
    writeBytes(big / "sub/AD7GW.jpg", sampleData(700, 4));
    writeBytes(dir / "stub", stubProgram());
    // big/sub/.. names the base folder itself, so only what it holds is bundled, with names
    // relative to it.
    ASSERT_EQ(pack("--stub " + q(dir / "stub") + " --out " + q(dir / "big.exe") + " --base " + q(big) + " " +
                   q(dir / "big/sub/..")),
              0);

    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(dir / "big.exe"), OpenResult::Opened);
    EXPECT_EQ(extractor.entryCount(), 3U) << "K7MHL.jpg, sub/ and sub/AD7GW.jpg";
    const auto dest = dir / "out";
    ASSERT_EQ(extractor.extractAll(dest), ExtractResult::Completed) << extractor.lastError();
    EXPECT_EQ(readBytes(dest / "K7MHL.jpg"), readBytes(big / "K7MHL.jpg"));
    EXPECT_EQ(readBytes(dest / "sub/AD7GW.jpg"), readBytes(big / "sub/AD7GW.jpg"));
}

TEST(PackTool, RefusesBadArgumentsAndExplainsItself) {
    ScratchFolder dir;
    writeBytes(dir / "stub", stubProgram());
    writeBytes(dir / "a.txt", bytesOf("a"));
    // --help succeeds, while a run with no arguments at all is refused.
    EXPECT_EQ(pack("--help"), 0);
    EXPECT_NE(pack(""), 0);
    EXPECT_NE(
        pack("--stub " + q(dir / "stub") + " --out " + q(dir / "b.exe") + " --bogus " + q(dir / "a.txt")), 0);
    // A file outside the base folder would get a ".." name.
    EXPECT_NE(pack("--stub " + q(dir / "stub") + " --out " + q(dir / "b.exe") + " --base " + q(dir / "sub") +
                   " " + q(dir / "a.txt")),
              0);
    // A file named as its own base is no folder to bundle.
    EXPECT_NE(pack("--stub " + q(dir / "stub") + " --out " + q(dir / "b.exe") + " --base " +
                   q(dir / "a.txt") + " " + q(dir / "a.txt")),
              0);
    // None of the refused runs leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "b.exe"));
}

} // namespace
} // namespace corvalen::sfx::testing
