// Snapcrate.exe run under Wine: the unattended picture bundle lands in the system folder with its
// bytes, times and attributes, as does the sample distribution's bundle as the build made it, and
// bundles made by snapcrate-pack and by Info-ZIP extract alike. With the picture update's options a
// hostile bundle writes only its pictures and PixDate.txt into the System folder.
#include "sfx/engine/file_system.h"
#include "sfx/engine/marker.h"
#include "sfx/pack/bundle_writer.h"
#include "wine_session.h"

#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

// The destination as the bundles name it; wine.driveC turns it into the matching folder of Wine's
// C: drive.
constexpr const char* kSystemFolder = "C:\\Corvalen Net\\System";

// Skips the test with WineSession's reason when Wine cannot be used.
#define SKIP_WITHOUT_WINE(session)                                                                           \
    if (!(session).unavailable().empty())                                                                    \
    GTEST_SKIP() << (session).unavailable()

Bytes windowsStub() {
    return readBytes(SNAPCRATE_EXE);
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(SnapcrateUnderWine, ThePictureBundleExtractsUnattendedIntoTheSystemFolder) {
    WineSession wine;
    SKIP_WITHOUT_WINE(wine);

    // One packed file, with the stamp and attributes it is packed with and the attrib letters it
    // must arrive with.
    struct Picture {
        const char* name;
        Bytes data;
        std::uint16_t dosDate;
        std::uint16_t dosTime;
        std::uint8_t attributes;
        const char* letters; // as "attrib" reports them
    };
    // Dates follow the DOS layout: the year since 1980 from bit 9, the month from bit 5 and the
    // day in the low five bits, so 44, 9 and 2 give 2024-09-02. Times hold the hour from bit 11,
    // the minute from bit 5 and halved seconds, so 29 gives 58 seconds. Attribute 0x20 is archive,
    // with 0x01 added for read-only or 0x02 for hidden.
    const std::vector<Picture> pictures = {
        {"W1AW.jpg", sampleData(40'000, 1), (44 << 9) | (9 << 5) | 2, (13 << 11) | (45 << 5) | 29, 0x20, "A"},
        {"K2XY.jpg", sampleData(7'000, 2), (43 << 9) | (1 << 5) | 31, (23 << 11) | (59 << 5) | 0, 0x21, "AR"},
        {"PixDate.txt", bytesOf("09/02/2024"), (44 << 9) | (9 << 5) | 2, 12 << 11, 0x22, "AH"},
    };
    std::vector<pack::PackEntry> entries;
    for (const Picture& p : pictures)
        entries.push_back({p.name, p.data, false, p.dosDate, p.dosTime, p.attributes});
    pack::PackOptions options;
    options.method = pack::Method::Stored;
    // Positional too: the meaning of each value follows the declaration order of the header's
    // fields.
    options.header = {false,
                      true,
                      false,
                      false,
                      kSystemFolder,
                      "",
                      "Quillbase Self-Extracting Archive",
                      "This program will extract the files to the destination folder."};
    const auto bundle = wine.scratch() / "Snapcrate.exe";
    pack::writeBundle(bundle, windowsStub(), entries, options);

    const WineRun run = wine.run(bundle);
    ASSERT_TRUE(run.finished) << "a window was shown or the run hung: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const Picture& p : pictures) {
        const auto file = wine.driveC(kSystemFolder) / p.name;
        EXPECT_EQ(readBytes(file), p.data) << p.name;
        // dosToTime turns the packed stamp into the time the file must carry after extraction.
        EXPECT_EQ(modificationTime(file), dosToTime(p.dosDate, p.dosTime)) << p.name;
        EXPECT_EQ(wine.attributes(std::string(kSystemFolder) + "\\" + p.name), p.letters) << p.name;
    }
}

TEST(SnapcrateUnderWine, TheOptionsConfineABundleAsThePictureUpdateRunsIt) {
    WineSession wine;
    SKIP_WITHOUT_WINE(wine);
    // Aimed at the database folder, not unattended, asking before replacing, with a command, a
    // program, data and a climbing name among the pictures.
    pack::PackOptions options;
    options.header.destination = "C:\\Corvalen Net\\Version 5";
    options.header.overwritePrompt = true;
    options.header.command = "setup.exe";
    const std::vector<pack::PackEntry> entries = {fileEntry("K7MHL.jpg", sampleData(5'000, 1)),
                                                  fileEntry("qtx.dat", bytesOf("not a station file")),
                                                  fileEntry("setup.exe", bytesOf("MZ")),
                                                  fileEntry("..\\evil.jpg", bytesOf("climbs out")),
                                                  folderEntry("pics"),
                                                  fileEntry("PixDate.txt", bytesOf("09/02/2024"))};
    const auto bundle = wine.scratch() / "Snapcrate.exe";
    pack::writeBundle(bundle, windowsStub(), entries, options);

    // --force-destination overrides the header's folder, the --allow patterns name the only files
    // that may be written, and --no-command keeps setup.exe from being run.
    const WineRun run =
        wine.run(bundle, {QStringLiteral("--force-destination=") + QLatin1String(kSystemFolder),
                          QStringLiteral("--allow=*.jpg"), QStringLiteral("--allow=*.jpeg"),
                          QStringLiteral("--allow=*.png"), QStringLiteral("--allow=*.bmp"),
                          QStringLiteral("--allow=*.gif"), QStringLiteral("--allow=PixDate.txt"),
                          QStringLiteral("--no-command")});
    ASSERT_TRUE(run.finished) << "a window was shown or the run hung: " << run.output;
    EXPECT_EQ(run.exitCode, 2) << "the climbing name is refused: " << run.output;
    std::vector<std::string> written;
    const auto program = wine.driveC("C:\\Corvalen Net");
    // Every path left under C:\Corvalen Net is listed, so anything written outside System, such as
    // a Version 5 folder or the pics folder entry, would show up.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program))
        written.push_back(std::filesystem::relative(entry.path(), program).generic_string());
    std::sort(written.begin(), written.end());
    EXPECT_THAT(written, ::testing::ElementsAre("System", "System/K7MHL.jpg", "System/PixDate.txt"));
    EXPECT_EQ(readBytes(program / "System/K7MHL.jpg"), sampleData(5'000, 1));
    // The climbing name must not reach the folder above System either.
    EXPECT_FALSE(std::filesystem::exists(wine.driveC("C:\\Corvalen Net\\evil.jpg")));
}

TEST(SnapcrateUnderWine, TheSampleDistributionsPictureBundleExtractsIntoTheSystemFolder) {
    WineSession wine;
    SKIP_WITHOUT_WINE(wine);
    const Bytes bundle = readBytes(SAMPLE_PICTURE_BUNDLE);
    const Bytes stub = windowsStub();
    ASSERT_GT(bundle.size(), stub.size());
    // Only the first 992 bytes are compared, since from byte 992 on a bundle may differ from the
    // stub.
    EXPECT_TRUE(std::equal(stub.begin(), stub.begin() + 992, bundle.begin())) << "not the Windows stub";
    // As the net serves it: downloaded under its own name and run with no arguments.
    const auto downloaded = wine.scratch() / "Snapcrate.exe";
    writeBytes(downloaded, bundle);

    const WineRun run = wine.run(downloaded);
    ASSERT_TRUE(run.finished) << "a window was shown or the run hung: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The pictures the sample bundle was made from, each compared with its extracted copy.
    const std::filesystem::path drawn = SAMPLE_PICTURE_FOLDER;
    for (const char* name : {"K7MHL.jpg", "AD7GW.jpg", "PixDate.txt"})
        EXPECT_EQ(readBytes(wine.driveC(kSystemFolder) / name), readBytes(drawn / name)) << name;
}

TEST(SnapcrateUnderWine, BundlesBySnapcratePackAndByInfoZipExtractByteForByte) {
    WineSession wine;
    SKIP_WITHOUT_WINE(wine);
    const ScratchFolder& dir = wine.scratch();
    const auto src = dir / "src";
    writeBytes(src / "pics/W1AW.jpg", sampleData(120'000, 7));
    writeBytes(src / "pics/deep/K2XY.jpg", sampleData(3'000, 8));
    writeBytes(src / "PixDate.txt", bytesOf("09/02/2024"));
    // An empty file checks that zero-length entries extract too.
    writeBytes(src / "empty.txt", {});

    // The packer's bundle extracts to C:\out\packed, and the hand-made one below to C:\out\zipped.
    ASSERT_EQ(
        std::system(("'" + std::string(SNAPCRATE_PACK) + "' --stub '" + SNAPCRATE_EXE + "' --out " +
                     quoted(dir / "packed.exe") + " --unattended --destination 'C:\\out\\packed' --base " +
                     quoted(src) + " " + quoted(src / "pics") + " " + quoted(src / "PixDate.txt") + " " +
                     quoted(src / "empty.txt") + " >/dev/null")
                        .c_str()),
        0);

    // Info-ZIP's archive behind the stub, the marker and a header; zip -A makes its offsets count from
    // the start of the file.
    ASSERT_EQ(std::system(("cd " + quoted(src) + " && zip -q -r -X " + quoted(dir / "data.zip") +
                           " pics PixDate.txt empty.txt")
                              .c_str()),
              0);
    // Built by hand: the stub, then the marker, the encoded header and the Info-ZIP archive, in
    // that order.
    Bytes zipped = windowsStub();
    const auto marker = archiveMarker();
    zipped.insert(zipped.end(), marker.begin(), marker.end());
    ArchiveHeader header;
    header.unattended = true;
    header.destination = "C:\\out\\zipped";
    const Bytes encoded = pack::encodeHeader(header);
    zipped.insert(zipped.end(), encoded.begin(), encoded.end());
    const Bytes data = readBytes(dir / "data.zip");
    zipped.insert(zipped.end(), data.begin(), data.end());
    writeBytes(dir / "zipped.exe", zipped);
    ASSERT_EQ(std::system(("zip -q -A " + quoted(dir / "zipped.exe")).c_str()), 0);

    // Both bundles run unattended under Wine and must give back every source file byte for byte.
    for (const char* name : {"packed", "zipped"}) {
        const WineRun run = wine.run(dir / (std::string(name) + ".exe"));
        ASSERT_TRUE(run.finished) << name << ": " << run.output;
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        const auto out = wine.driveC(std::string("C:\\out\\") + name);
        for (const char* file : {"pics/W1AW.jpg", "pics/deep/K2XY.jpg", "PixDate.txt", "empty.txt"})
            EXPECT_EQ(readBytes(out / file), readBytes(src / file)) << name << " " << file;
    }
}

} // namespace
} // namespace corvalen::sfx::testing
