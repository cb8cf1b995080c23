// The questions the engine asks on its own (passwords), the operator's abort, and the run without
// a wizard, over bundles made by the packer.
#include "layout_bundle.h"

#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three questions, all naming W1AW.jpg, show that a wrong answer and an empty one each ask the
// same entry's question again instead of moving on. The third answer matches the packed password
// and lets every entry extract.
TEST(ZipPassword, WrongAndEmptyAnswersAskAgainAndCancelStops) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.zipPassword = "right";
    const auto entries = layoutEntries();
    const auto bundle = makeBundle(dir / "b.exe", entries, options);
    {
        ScriptedPrompts prompts;
        prompts.passwords = {std::string("wrong"), std::string(""), std::string("right")};
        Extractor extractor(prompts, placesIn(dir));
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Completed);
        EXPECT_THAT(prompts.passwordAsked, ElementsAre("W1AW.jpg", "W1AW.jpg", "W1AW.jpg"));
        expectExtracted(dir / "out", entries);
    }
    {
        ScriptedPrompts prompts;
        // std::nullopt is the operator's Cancel; a queue that runs dry gives the same answer,
        // since take falls back to std::nullopt.
        prompts.passwords = {std::string("wrong"), std::nullopt};
        Extractor extractor(prompts, placesIn(dir));
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        // Unlike the DES case below, a refused Zip password still lets open() succeed and ends
        // extractAll() as Cancelled.
        EXPECT_EQ(extractor.extractAll(dir / "out2"), ExtractResult::Cancelled);
        // The entry whose password was cancelled leaves no file behind at all.
        EXPECT_FALSE(std::filesystem::exists(dir / "out2/W1AW.jpg"));
    }
}

TEST(ZipPassword, LongAnswersAreCutToFortyCharacters) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.zipPassword = std::string(40, 'p');
    const auto bundle = makeBundle(dir / "b.exe", {fileEntry("a.txt", bytesOf("secret"))}, options);
    ScriptedPrompts prompts;
    // Forty characters were packed and forty-five are answered; extraction still completes, so
    // only the first 40 characters of the answer count.
    prompts.passwords = {std::string(45, 'p')};
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Completed);
    EXPECT_EQ(readBytes(dir / "out/a.txt"), bytesOf("secret"));
}

TEST(DesPassword, WrongPasswordAsksAgainAndCancelFailsTheOpening) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.desPassword = "tarn-key";
    const auto entries = layoutEntries();
    const auto bundle = makeBundle(dir / "b.exe", entries, options);
    {
        ScriptedPrompts prompts;
        prompts.passwords = {std::string("bad"), std::string("worse"), std::string("tarn-key")};
        Extractor extractor(prompts, placesIn(dir));
        // The work folder must be set and exist before open(): the deciphered copy temp1.zme is
        // written there while opening and removed by close().
        extractor.setWorkFolder(dir / "work");
        std::filesystem::create_directory(dir / "work");
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        // The DES password is asked during open(), before any entry is known, so each of the three
        // attempts is logged with an empty entry name.
        EXPECT_THAT(prompts.passwordAsked, ElementsAre("", "", ""));
        EXPECT_EQ(extractor.entryCount(), entries.size());
        EXPECT_TRUE(std::filesystem::exists(dir / "work/temp1.zme"));
        EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Completed);
        expectExtracted(dir / "out", entries);
        extractor.close();
        EXPECT_FALSE(std::filesystem::exists(dir / "work/temp1.zme"));
    }
    {
        ScriptedPrompts prompts;
        prompts.passwords = {std::string("bad"), std::nullopt};
        Extractor extractor(prompts, placesIn(dir));
        // Cancelling the DES question fails the opening itself, so no extraction can follow.
        EXPECT_EQ(extractor.open(bundle), OpenResult::Cancelled);
    }
}

TEST(Abort, FromTheWindowsEventsStopsBeforeTheNextEntry) {
    ScratchFolder dir;
    const auto bundle = makeBundle(dir / "b.exe", layoutEntries(), {});
    ScriptedPrompts prompts;
    RecordingObserver observer;
    Extractor extractor(prompts, placesIn(dir));
    extractor.setObserver(&observer);
    // The operator presses Cancel and confirms while the first entry is decoded.
    observer.onEvents = [&] {
        if (std::filesystem::exists(dir / "out/W1AW.jpg"))
            extractor.abort();
    };
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(dir / "out"), ExtractResult::Cancelled);
    // The last status keeps the leading space the engine reports it with.
    EXPECT_EQ(observer.statuses.back(), " Extraction Canceled");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/nothing.txt"));
    // A cancelled run never reports finished() to the observer.
    EXPECT_EQ(observer.finishedCount, 0);
}

TEST(PictureBundle, ExtractsWithoutAnyWindowIntoTheHeadersDestination) {
    ScratchFolder dir; // the home folder too
    pack::PackOptions options;
    options.method = pack::Method::Stored;
    options.header.unattended = true;
    options.header.destination = "C:\\Corvalen Net\\System";
    options.header.title = "Quillbase Self-Extracting Archive";
    options.header.welcome = "This program will extract the files to the destination folder.";
    std::vector<pack::PackEntry> entries = {fileEntry("W1AW.jpg", sampleData(3000, 7)),
                                            fileEntry("K2XY.jpg", sampleData(4000, 8)),
                                            fileEntry("PixDate.txt", bytesOf("09/02/2024"))};
    const auto bundle = makeBundle(dir / "Snapcrate.exe", entries, options);
    // hostPath maps the header's destination to this folder under dir, the home folder given by
    // placesIn.
    const auto system = dir / "Corvalen Net/System";
    // An older W1AW.jpg already sits there; with overwritePrompt off it is replaced without a
    // question, as the empty overwriteAsked log confirms.
    writeBytes(system / "W1AW.jpg", bytesOf("an older picture"));

    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir)); // no observer: progress goes nowhere
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    EXPECT_FALSE(extractor.header().overwritePrompt);
    EXPECT_TRUE(extractor.header().unattended);
    EXPECT_FALSE(extractor.header().spanned);
    EXPECT_FALSE(extractor.header().enciphered);
    int commands = 0;
    EXPECT_EQ(extractor.runUnattended(extractor.hostPath(extractor.header().destination),
                                      [&](const auto&, const auto&) { ++commands; }),
              UnattendedResult::Completed);
    expectExtracted(system, entries);
    EXPECT_EQ(commands, 0); // empty post-extraction command
    EXPECT_THAT(prompts.overwriteAsked, IsEmpty());
    EXPECT_THAT(prompts.passwordAsked, IsEmpty());
}

TEST(Unattended, OpensTheCommandInTheDestinationAndReportsAFolderItCannotMake) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.header.unattended = true;
    options.header.command = "readme.txt";
    const auto bundle = makeBundle(dir / "b.exe", {fileEntry("readme.txt", bytesOf("hi"))}, options);
    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    std::vector<std::filesystem::path> opened;
    const auto open = [&](const auto& file, const auto& folder) { opened = {file, folder}; };
    // A plain file named "a file" makes "a file/sub" impossible to create, so runUnattended
    // returns FolderNotCreated and never opens the command.
    writeBytes(dir / "a file", bytesOf("x"));
    EXPECT_EQ(extractor.runUnattended(dir / "a file/sub", open), UnattendedResult::FolderNotCreated);
    EXPECT_THAT(opened, IsEmpty());
    // Both missing levels, new and dest, are created; the command is then opened as a file inside
    // the destination, with the destination as its folder.
    EXPECT_EQ(extractor.runUnattended(dir / "new/dest", open), UnattendedResult::Completed);
    EXPECT_THAT(opened, ElementsAre(dir / "new/dest/readme.txt", dir / "new/dest"));
}

TEST(Open, FailsWithoutAMarker) {
    ScratchFolder dir;
    writeBytes(dir / "plain.exe", stubProgram());
    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    EXPECT_EQ(extractor.open(dir / "plain.exe"), OpenResult::NoArchive);
    // A missing file gives the same NoArchive as a file without the marker, not an error of its
    // own.
    EXPECT_EQ(extractor.open(dir / "missing.exe"), OpenResult::NoArchive);
}

} // namespace
} // namespace corvalen::sfx::testing
