// An extraction confined by its policy: a forced destination, the file names that may be written,
// and no post-extraction command. What is left out is no failure; what would leave the folder is.
#include "sfx/engine/unasked_prompts.h"
#include "sfx_test_support.h"

#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// File patterns (plus one exact name) that the picture policy admits. Per the PictureNames cases,
// each is matched against only the last part of an entry's name and without regard to case.
const std::vector<std::string> kPictureNames = {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.gif", "PixDate.txt"};

// Confines a run three ways at once: everything goes to `folder`, only kPictureNames may be
// written, and the archive's command is never opened.
ExtractionPolicy picturePolicy(const std::filesystem::path& folder) {
    ExtractionPolicy policy;
    policy.forcedDestination = folder;
    policy.allowedNames = kPictureNames;
    policy.runCommand = false;
    return policy;
}

// Every file and folder under `root`, relative, links not followed.
std::vector<std::string> treeOf(const std::filesystem::path& root) {
    // The iterator does not descend through directory links, so a link shows up as its own name
    // but its target's contents are not listed. Sorting lets ElementsAre check the tree whatever
    // order the file system returns.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        names.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// One entry name and whether the picture patterns should let it be written.
struct Admission {
    const char* name;
    bool admitted;
};

class PictureNames : public ::testing::TestWithParam<Admission> {};

// "pics/W1AW.Png" and "pics\\W1AW.gif" pass because only the part after the last separator of
// either kind is matched. "pictures.jpg/qtx.dat" fails because that part is "qtx.dat".
// "K7MHL.jpg.exe" fails because the whole last part must fit a pattern.
TEST_P(PictureNames, OnlyTheLastPartOfTheNameIsMatchedInEitherCase) {
    ExtractionPolicy policy;
    policy.allowedNames = kPictureNames;
    EXPECT_EQ(policy.admitsFile(GetParam().name), GetParam().admitted);
}

INSTANTIATE_TEST_SUITE_P(Names, PictureNames,
                         ::testing::Values(Admission{"K7MHL.jpg", true}, Admission{"AD7GW.JPG", true},
                                           Admission{"pics/W1AW.Png", true},
                                           Admission{"pics\\W1AW.gif", true},
                                           Admission{"pics/PixDate.txt", true},
                                           Admission{"pixdate.TXT", true}, Admission{"qtx.dat", false},
                                           Admission{"setup.exe", false}, Admission{"K7MHL.jpg.exe", false},
                                           Admission{"PixDate.txt.bak", false}, Admission{"jpg", false},
                                           Admission{"pictures.jpg/qtx.dat", false},
                                           Admission{"notes.txt", false}));

// An empty allowedNames list means no file filter, and folder entries are made too.
TEST(PictureNames, WithoutPatternsEveryEntryIsAdmitted) {
    EXPECT_TRUE(ExtractionPolicy{}.admitsFile("qtx.dat"));
    EXPECT_TRUE(ExtractionPolicy{}.admitsFolders());
}

// Both loops hand their entries to the one writer: each layout leaves out the same entries.
class ConfinedLayouts : public ::testing::TestWithParam<std::uint64_t> {};

// The bundle mixes admitted pictures with a program, a batch file, an unmatched data file and an
// empty folder entry. Only the jpg, PixDate.txt and the PNG come out. "pics" exists only because
// an admitted file lies in it, and "empty" is not made. Leaving entries out raises no error
// prompt, and the result is still Completed.
TEST_P(ConfinedLayouts, OnlyAdmittedFilesAreWrittenAndTheRunStillCountsAsComplete) {
    ScratchFolder dir;
    const auto system = dir / "System";
    const std::vector<pack::PackEntry> entries = {fileEntry("K7MHL.jpg", bytesOf("picture 1")),
                                                  fileEntry("setup.exe", bytesOf("MZ program")),
                                                  fileEntry("qtx.dat", bytesOf("not a station file")),
                                                  folderEntry("empty"),
                                                  folderEntry("pics"),
                                                  fileEntry("pics/AD7GW.PNG", bytesOf("picture 2")),
                                                  fileEntry("pics/run.bat", bytesOf("del *.*")),
                                                  fileEntry("PixDate.txt", bytesOf("09/02/2024"))};
    pack::PackOptions options;
    // Zero keeps the bundle whole ("Directory"), while 200 makes it "Spanned". Either way the
    // extractor is opened on the first file writeBundle returns.
    options.partSize = GetParam();
    const auto files = pack::writeBundle(dir / "b.exe", stubProgram(), entries, options);

    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    extractor.setPolicy(picturePolicy(system));
    ASSERT_EQ(extractor.open(files.front()), OpenResult::Opened);
    // The forced destination must already exist before extractAll is called with it.
    std::filesystem::create_directories(system);
    EXPECT_EQ(extractor.extractAll(system), ExtractResult::Completed);
    EXPECT_THAT(treeOf(system), ElementsAre("K7MHL.jpg", "PixDate.txt", "pics", "pics/AD7GW.PNG"));
    EXPECT_EQ(readBytes(system / "pics/AD7GW.PNG"), bytesOf("picture 2"));
    EXPECT_THAT(prompts.errorsAsked, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ConfinedLayouts, ::testing::Values(std::uint64_t{0}, std::uint64_t{200}),
                         [](const auto& info) { return info.param == 0 ? "Directory" : "Spanned"; });

// The destination holds a directory link pointing outside it and a file link to a path outside.
// Both entries under the linked "pics" are refused, so the run is Incomplete and leaves one note
// each. The file written in the link's place becomes a regular file.
TEST(ForcedDestination, NothingIsWrittenThroughALinkInsideTheFolder) {
    ScratchFolder dir;
    const auto system = dir / "System";
    const auto elsewhere = dir / "Version 5";
    std::filesystem::create_directories(system);
    std::filesystem::create_directories(elsewhere);
    // Entries named "pics/..." would reach `elsewhere` if this link were followed.
    std::filesystem::create_directory_symlink(elsewhere, system / "pics");
    // The link's target does not exist, so following it would create a file in `elsewhere`.
    std::filesystem::create_symlink(elsewhere / "qtx.jpg", system / "K7MHL.jpg");
    const auto files = pack::writeBundle(dir / "b.exe", stubProgram(),
                                         {fileEntry("pics/qtx.jpg", bytesOf("through the folder link")),
                                          fileEntry("pics/deeper/qtx.jpg", bytesOf("below the folder link")),
                                          fileEntry("K7MHL.jpg", bytesOf("in place of the file link"))},
                                         {});

    UnaskedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    extractor.setPolicy(picturePolicy(system));
    ASSERT_EQ(extractor.open(files.front()), OpenResult::Opened);
    // An empty opener is passed, since no command is expected. Incomplete reflects the two refused
    // entries, not a failure of the whole run.
    EXPECT_EQ(extractor.runUnattended(system, {}), UnattendedResult::Incomplete);
    EXPECT_THAT(treeOf(elsewhere), IsEmpty());
    EXPECT_THAT(prompts.notes(), SizeIs(2));
    // A link in the place of the file itself is replaced, never followed.
    EXPECT_FALSE(std::filesystem::is_symlink(system / "K7MHL.jpg"));
    EXPECT_EQ(readBytes(system / "K7MHL.jpg"), bytesOf("in place of the file link"));
}

// The header's command names the extracted picture, and the opener only records what it is asked
// to open. With runCommand off, neither runUnattended nor openCommand may call it.
TEST(ForcedDestination, TheCommandIsOpenedOnlyWhenThePolicyLetsIt) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.header.command = "K7MHL.jpg";
    const auto files = pack::writeBundle(dir / "b.exe", stubProgram(),
                                         {fileEntry("K7MHL.jpg", bytesOf("picture"))}, options);
    for (const bool runCommand : {false, true}) {
        SCOPED_TRACE(runCommand);
        ScriptedPrompts prompts;
        Extractor extractor(prompts, placesIn(dir));
        ExtractionPolicy policy;
        policy.runCommand = runCommand;
        extractor.setPolicy(policy);
        ASSERT_EQ(extractor.open(files.front()), OpenResult::Opened);
        std::vector<std::filesystem::path> opened;
        // The second argument the extractor passes is ignored here.
        const auto open = [&](const auto& file, const auto&) { opened.push_back(file); };
        EXPECT_EQ(extractor.runUnattended(dir / "out", open), UnattendedResult::Completed);
        extractor.openCommand(dir / "out", open); // as the wizard's Finish does
        // Two openings when allowed: one from runUnattended and one from the explicit openCommand
        // call.
        EXPECT_THAT(opened, SizeIs(runCommand ? 2 : 0));
    }
}

// UnaskedPrompts answers in place of a user. The plain bundle asks to prompt before overwriting,
// yet the older file is replaced. The locked bundle needs a ZipCrypto password that nobody can
// give, so the run cancels.
TEST(UnaskedPrompts, ARunNobodyAttendsReplacesFilesAndCancelsWhatNeedsAPassword) {
    ScratchFolder dir;
    const auto out = dir / "out";
    writeBytes(out / "K7MHL.jpg", bytesOf("older picture"));
    pack::PackOptions options;
    options.header.overwritePrompt = true;
    const auto plain = pack::writeBundle(dir / "plain.exe", stubProgram(),
                                         {fileEntry("K7MHL.jpg", bytesOf("new picture"))}, options);
    // `options` is reused, so the locked bundle also carries overwritePrompt.
    options.zipPassword = "secret";
    const auto locked = pack::writeBundle(dir / "locked.exe", stubProgram(),
                                          {fileEntry("AD7GW.jpg", bytesOf("locked picture"))}, options);

    UnaskedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(plain.front()), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(out), ExtractResult::Completed);
    EXPECT_EQ(readBytes(out / "K7MHL.jpg"), bytesOf("new picture"));
    // The same extractor is reopened on a second bundle after finishing the first.
    ASSERT_EQ(extractor.open(locked.front()), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(out), ExtractResult::Cancelled);
    // The cancelled run leaves nothing of AD7GW.jpg behind, not even a partial file.
    EXPECT_THAT(treeOf(out), UnorderedElementsAre("K7MHL.jpg"));
    // Exactly one note, and it names the entry that needed a password. The silent replacement
    // produced none.
    EXPECT_THAT(prompts.notes(), ElementsAre(::testing::HasSubstr("AD7GW.jpg")));
}

} // namespace
} // namespace corvalen::sfx::testing
