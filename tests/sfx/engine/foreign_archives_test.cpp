// Archives made by other tools behind a stub: Info-ZIP zip (with zip -A to fix the offsets) and
// Python's zipfile appending to the stub. Extracted byte for byte, with the stored DOS times.
#include "sfx/engine/file_system.h"
#include "sfx/engine/marker.h"
#include "sfx_test_support.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

// Runs the check through the shell with all output discarded. An exit status of 0 counts as the
// tool being available.
bool haveTool(const std::string& check) {
    return std::system((check + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

// Wraps the path in single quotes so that spaces in it survive the shell.
std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The stub, the marker and an archive header, ready for a ZIP to be appended.
Bytes bundlePrefix() {
    // Everything the engine expects before the ZIP data: the program stub, the marker, then the
    // encoded archive header.
    Bytes prefix = stubProgram();
    const auto marker = archiveMarker();
    prefix.insert(prefix.end(), marker.begin(), marker.end());
    ArchiveHeader header;
    header.title = "Made elsewhere";
    const Bytes h = pack::encodeHeader(header);
    prefix.insert(prefix.end(), h.begin(), h.end());
    return prefix;
}

struct SourceFile {
    const char* name;
    Bytes data;
    const char* stamp; // for touch -d, local time, even seconds
};

// The three sizes add up to 50,000 + 7,000 + 0 = 57,000, which is the total the InfoZip test
// checks. Even seconds are needed because DOS times store seconds in two-second steps.
std::vector<SourceFile> sourceFiles() {
    return {{"W1AW.jpg", sampleData(50'000, 3), "2024-09-02 13:45:58"},
            {"pics/K2XY.jpg", sampleData(7'000, 4), "2023-12-24 08:00:02"},
            {"pics/empty.txt", {}, "2022-01-01 00:00:00"}};
}

// Parses the stamp as local time, as touch -d does. Setting tm_isdst to -1 lets mktime decide
// whether daylight saving applies on that date.
std::time_t localTime(const char* stamp) {
    std::tm t{};
    strptime(stamp, "%Y-%m-%d %H:%M:%S", &t);
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class InfoZip : public ::testing::TestWithParam<const char*> {};

TEST_P(InfoZip, ArchiveBehindTheStubExtractsByteForByteWithItsTimes) {
    if (!haveTool("zip -v"))
        GTEST_SKIP() << "Info-ZIP zip is not installed";
    ScratchFolder dir;
    const auto src = dir / "src";
    for (const auto& f : sourceFiles()) {
        writeBytes(src / f.name, f.data);
        ASSERT_EQ(run("touch -d '" + std::string(f.stamp) + "' " + quoted(src / f.name)), 0);
    }
    const auto zip = dir / "pics.zip";
    // zip is run from inside src so the stored names are relative, W1AW.jpg and pics/.... With -r
    // it also stores the folder pics/ as an entry of its own.
    ASSERT_EQ(run("cd " + quoted(src) + " && zip -q -r " + GetParam() + " " + quoted(zip) + " W1AW.jpg pics"),
              0);
    Bytes bundle = bundlePrefix();
    const Bytes zipped = readBytes(zip);
    // The ZIP is appended after the prefix unchanged. Its offsets still count from the start of
    // pics.zip until zip -A adjusts them.
    bundle.insert(bundle.end(), zipped.begin(), zipped.end());
    writeBytes(dir / "bundle.exe", bundle);
    ASSERT_EQ(run("zip -q -A " + quoted(dir / "bundle.exe")), 0); // offsets from the start of the file

    ScriptedPrompts prompts;
    // One password is scripted, and only the -P variant asks for it.
    prompts.passwords = {std::string("73 de W1AW")};
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(dir / "bundle.exe"), OpenResult::Opened);
    EXPECT_EQ(extractor.header().title, "Made elsewhere");
    EXPECT_EQ(extractor.entryCount(), 4u); // with the folder "pics/"
    EXPECT_EQ(extractor.totalSize(), 57'000u);
    const auto dest = dir / "out";
    ASSERT_EQ(extractor.extractAll(dest), ExtractResult::Completed) << extractor.lastError();
    for (const auto& f : sourceFiles()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(readBytes(dest / f.name), f.data);
        EXPECT_EQ(modificationTime(dest / f.name), localTime(f.stamp));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dest / "pics"));
    EXPECT_THAT(prompts.errorsAsked, ::testing::IsEmpty());
    // Only the variant whose options contain -P makes an encrypted archive.
    const bool encrypted = std::string(GetParam()).find("-P") != std::string::npos;
    EXPECT_EQ(prompts.passwordAsked.size(), encrypted ? 1u : 0u);
}

// Tests are named by index because the option strings are not valid test names.
INSTANTIATE_TEST_SUITE_P(Options, InfoZip, ::testing::Values("-0", "-9", "-P '73 de W1AW'"),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(PythonZipfile, AppendedToTheStubExtractsWithItsTimesAndNames) {
    if (!haveTool("python3 -c 'import zipfile'"))
        GTEST_SKIP() << "python3 is not installed";
    ScratchFolder dir;
    writeBytes(dir / "bundle.exe", bundlePrefix());
    writeBytes(dir / "a.bin", sampleData(40'000, 5));
    // In append mode, zipfile adds a new archive after the existing bytes of a file that is not a
    // ZIP. Each ZipInfo carries the date and time to be stored for that entry.
    const std::string script = R"(
import sys, zipfile
path, data = sys.argv[1], open(sys.argv[2], 'rb').read()
with zipfile.ZipFile(path, 'a') as z:
    z.writestr(zipfile.ZipInfo('stored.bin', (2024, 9, 2, 13, 45, 58)), data, zipfile.ZIP_STORED)
    z.writestr(zipfile.ZipInfo('deep/er/deflated.bin', (2001, 2, 3, 4, 5, 6)), data, zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo('caf\u00e9.txt', (1999, 12, 31, 23, 59, 58)), b'utf-8 name', zipfile.ZIP_DEFLATED)
)";
    writeBytes(dir / "append.py", bytesOf(script));
    ASSERT_EQ(run("python3 " + quoted(dir / "append.py") + " " + quoted(dir / "bundle.exe") + " " +
                  quoted(dir / "a.bin")),
              0);

    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(dir / "bundle.exe"), OpenResult::Opened);
    // writestr adds no folder entries, so only the three files are counted, unlike the Info-ZIP
    // archive.
    EXPECT_EQ(extractor.entryCount(), 3u);
    const auto dest = dir / "out";
    ASSERT_EQ(extractor.extractAll(dest), ExtractResult::Completed) << extractor.lastError();
    const Bytes data = readBytes(dir / "a.bin");
    EXPECT_EQ(readBytes(dest / "stored.bin"), data);
    EXPECT_EQ(readBytes(dest / "deep/er/deflated.bin"), data);
    EXPECT_EQ(readBytes(dest / "caf\xC3\xA9.txt"), bytesOf("utf-8 name")); // flag bit 11: UTF-8
    EXPECT_EQ(modificationTime(dest / "stored.bin"), localTime("2024-09-02 13:45:58"));
    // Only the two ASCII-named entries have their times checked. The UTF-8 name is checked for its
    // contents only.
    EXPECT_EQ(modificationTime(dest / "deep/er/deflated.bin"), localTime("2001-02-03 04:05:06"));
}

} // namespace
} // namespace corvalen::sfx::testing
