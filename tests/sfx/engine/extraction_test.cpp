// Bundles made by the packer, extracted by the engine with scripted answers.
#include "layout_bundle.h"
#include "sfx/engine/prompt_texts.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One packer configuration per test instance. An empty password string means that layer is left
// out, and a part size of 0 means one bundle file rather than a spanned set.
struct Variant {
    const char* name;
    pack::Method method;
    const char* zipPassword;
    const char* desPassword;
    std::uint64_t partSize;
};

class RoundTrip : public ::testing::TestWithParam<Variant> {};

TEST_P(RoundTrip, ExtractsEveryEntryWithItsTimeAndAttributes) {
    const Variant& v = GetParam();
    ScratchFolder dir;
    pack::PackOptions options;
    options.method = v.method;
    options.zipPassword = v.zipPassword;
    options.desPassword = v.desPassword;
    options.partSize = v.partSize;
    options.header.title = "Pictures";
    const auto entries = layoutEntries();
    const auto files = pack::writeBundle(dir / "bundle.exe", stubProgram(), entries, options);
    // Both spanned variants are expected to split into exactly three files.
    EXPECT_EQ(files.size(), v.partSize > 0 ? 3u : 1u);

    ScriptedPrompts prompts;
    // Passwords are handed out in the order they are asked: the whole-archive password first, then
    // the entries' password. Without a whole-archive password the first slot is dropped, so the
    // entries' password comes first.
    prompts.passwords = {std::string(v.desPassword), std::string(v.zipPassword)};
    if (*v.desPassword == '\0')
        prompts.passwords.pop_front();
    RecordingObserver observer;
    Extractor extractor(prompts, placesIn(dir));
    extractor.setObserver(&observer);
    ASSERT_EQ(extractor.open(files.front()), OpenResult::Opened) << extractor.lastError();
    EXPECT_EQ(extractor.header().title, "Pictures");
    if (v.partSize == 0) {
        EXPECT_EQ(extractor.entryCount(), entries.size());
        // This is the sum of the three entries in layoutEntries that have data: 70,000 + 12,345 +
        // 10 for the ten characters of "09/02/2024". The folder and the empty file add nothing.
        EXPECT_EQ(extractor.totalSize(), 70'000u + 12'345u + 10u);
    } else {
        EXPECT_EQ(extractor.entryCount(), 0u); // a spanned archive is not counted
    }
    const auto dest = dir / "out";
    std::filesystem::create_directory(dest);
    EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Completed) << extractor.lastError();
    expectExtracted(dest, entries);

    // One question for the whole archive's password, one for the entries' password (asked once).
    std::vector<std::string> expectedAsks;
    // The whole-archive question is recorded with an empty name. The entries' question is recorded
    // with the name of the first encrypted entry met, W1AW.jpg.
    if (*v.desPassword != '\0')
        expectedAsks.push_back("");
    if (*v.zipPassword != '\0')
        expectedAsks.push_back("W1AW.jpg");
    EXPECT_EQ(prompts.passwordAsked, expectedAsks);
    EXPECT_THAT(prompts.errorsAsked, IsEmpty());
    EXPECT_THAT(prompts.archiveErrors, IsEmpty());
    EXPECT_EQ(observer.finishedCount, 1);
    ASSERT_EQ(observer.statuses.size(), entries.size());
    // The observer gets one status per entry, the folder included, so index 2 is the third entry,
    // pics/2024/K2XY.jpg. The status text carries the full destination path.
    EXPECT_EQ(observer.statuses[2], texts::extractingText((dest / "pics/2024/K2XY.jpg").string()));
    // Progress values may not go down in a single-file run. Spanned runs are exempt from this
    // ordering check.
    EXPECT_TRUE(std::is_sorted(observer.values.begin(), observer.values.end()) || v.partSize > 0);
    if (v.partSize == 0) {
        // A finished single-file run ends at the full-scale value of 1000.
        EXPECT_EQ(observer.values.back(), 1000);
    }
}

// Each variant's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Packer, RoundTrip,
    ::testing::Values(Variant{"Stored", pack::Method::Stored, "", "", 0},
                      Variant{"Deflate", pack::Method::Deflate, "", "", 0},
                      Variant{"ZipCrypto", pack::Method::Deflate, "K2XY net", "", 0},
                      Variant{"Des", pack::Method::Deflate, "", "brix-key", 0},
                      Variant{"DesAndZipCrypto", pack::Method::Stored, "inner", "outer", 0},
                      Variant{"SpannedThreeParts", pack::Method::Deflate, "", "", 20'000},
                      Variant{"SpannedEncrypted", pack::Method::Stored, "inner", "outer", 40'000}),
    [](const auto& info) { return std::string(info.param.name); });

// The third part is moved into a sub-folder, so it is not found in the folders that placesIn(dir)
// lists.
TEST(Spanned, AsksForAPartItCannotFindAndStopsOnCancel) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.partSize = 40'000;
    options.method = pack::Method::Stored;
    const auto entries = layoutEntries();
    const auto files = pack::writeBundle(dir / "pix.exe", stubProgram(), entries, options);
    ASSERT_EQ(files.size(), 3u);
    // Each part is named after the bundle plus its number: pix.exe gives pix3.exe.
    EXPECT_EQ(files[2].filename(), "pix3.exe");
    std::filesystem::create_directory(dir / "disk3");
    std::filesystem::rename(files[2], dir / "disk3/pix3.exe");

    // With answer set, the prompts first name a folder that lacks the part and then the folder
    // that holds it. Without answer, no location is scripted, and the engine treats that as a
    // cancel.
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        ScriptedPrompts prompts;
        if (answer)
            prompts.partLocations = {(dir / "nowhere").string(), (dir / "disk3").string()};
        Extractor extractor(prompts, placesIn(dir));
        ASSERT_EQ(extractor.open(files[0]), OpenResult::Opened);
        const auto dest = dir / (answer ? "out1" : "out2");
        std::filesystem::create_directory(dest);
        const auto result = extractor.extractAll(dest);
        if (answer) {
            EXPECT_EQ(result, ExtractResult::Completed);
            EXPECT_THAT(prompts.partsAsked, ElementsAre(3, 3)); // asked again after a folder without it
            // The first suggestion offered to the operator is the path of the first part.
            EXPECT_EQ(prompts.suggestions.front(), files[0].string());
            expectExtracted(dest, entries);
        } else {
            EXPECT_EQ(result, ExtractResult::Cancelled);
            EXPECT_THAT(prompts.partsAsked, ElementsAre(3));
        }
    }

    // The part-search folder (the program's working folder) is searched before anyone is asked.
    ScriptedPrompts prompts;
    // Here the search folders include disk3, so the third part is found without asking. out3 is
    // not created beforehand, so extractAll has to create it.
    Extractor extractor(prompts, {dir.path(), dir / "disk3"});
    ASSERT_EQ(extractor.open(files[0]), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(dir / "out3"), ExtractResult::Completed);
    EXPECT_THAT(prompts.partsAsked, IsEmpty());
    expectExtracted(dir / "out3", entries);
}

TEST(Overwrite, NoKeepsTheFileAndYesToAllStopsAsking) {
    ScratchFolder dir;
    pack::PackOptions options;
    options.header.overwritePrompt = true;
    const auto entries = layoutEntries();
    const auto bundle = makeBundle(dir / "b.exe", entries, options);
    const auto dest = dir / "out";
    // Old files already sit at the paths of three entries.
    for (const char* name : {"W1AW.jpg", "pics/2024/K2XY.jpg", "PixDate.txt"})
        writeBytes(dest / name, bytesOf("old"));

    {
        ScriptedPrompts prompts;
        // Answers are used in entry order: W1AW.jpg gets No, K2XY.jpg gets Yes, and PixDate.txt
        // gets No.
        prompts.overwrites = {OverwriteAnswer::No, OverwriteAnswer::Yes, OverwriteAnswer::No};
        Extractor extractor(prompts, placesIn(dir));
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Completed);
        EXPECT_EQ(prompts.overwriteAsked, (std::vector<std::string>{(dest / "W1AW.jpg").string(),
                                                                    (dest / "pics/2024/K2XY.jpg").string(),
                                                                    (dest / "PixDate.txt").string()}));
        EXPECT_EQ(readBytes(dest / "W1AW.jpg"), bytesOf("old"));
        EXPECT_EQ(readBytes(dest / "pics/2024/K2XY.jpg"), entries[2].data);
        EXPECT_EQ(readBytes(dest / "PixDate.txt"), bytesOf("old"));
        EXPECT_TRUE(std::filesystem::exists(dest / "nothing.txt")); // the loop went on
        EXPECT_THAT(prompts.errorsAsked, IsEmpty());                // "No" is not an error
    }
    {
        ScriptedPrompts prompts;
        // YesToAll is given at the first question, so later existing files are replaced without
        // asking.
        prompts.overwrites = {OverwriteAnswer::YesToAll};
        Extractor extractor(prompts, placesIn(dir));
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Completed);
        EXPECT_EQ(prompts.overwriteAsked.size(), 1u);
        expectExtracted(dest, entries); // the read-only PixDate.txt was replaced too
    }
}

TEST(Overwrite, WithoutThePromptFlagOldFilesAreReplacedSilently) {
    ScratchFolder dir;
    const auto entries = layoutEntries();
    const auto bundle = makeBundle(dir / "b.exe", entries, {});
    const auto dest = dir / "out";
    // expectExtracted compares whole contents, so any old bytes left in the file would fail the
    // check.
    writeBytes(dest / "W1AW.jpg", bytesOf("old and longer than nothing"));
    ScriptedPrompts prompts;
    Extractor extractor(prompts, placesIn(dir));
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Completed);
    EXPECT_THAT(prompts.overwriteAsked, IsEmpty());
    expectExtracted(dest, entries);
}

// Flips a byte inside the data of the entry named `name` (the first place its name occurs is its
// local header; the data follows the name).
void damageEntry(const std::filesystem::path& bundle, const std::string& name, std::size_t into) {
    Bytes bytes = readBytes(bundle);
    // std::search finds the first place the name occurs, which is the name in the entry's local
    // header.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    // A failed ASSERT returns only from this helper. The calling test goes on, with the failure
    // recorded.
    ASSERT_NE(at, bytes.end());
    *(at + static_cast<std::ptrdiff_t>(name.size() + into)) ^= 0x55;
    writeBytes(bundle, bytes);
}

TEST(DamagedEntry, RetryThenNoSkipsItAndTheRestIsExtracted) {
    for (const auto method : {pack::Method::Stored, pack::Method::Deflate}) {
        SCOPED_TRACE(static_cast<int>(method));
        ScratchFolder dir;
        pack::PackOptions options;
        options.method = method;
        auto entries = layoutEntries();
        const auto bundle = makeBundle(dir / "b.exe", entries, options);
        damageEntry(bundle, "K2XY.jpg", 100);
        ScriptedPrompts prompts;
        // Retry reads the damaged entry again and fails again, so the question is asked twice
        // before Skip drops the entry.
        prompts.errorAnswers = {ErrorAnswer::Retry, ErrorAnswer::Skip};
        RecordingObserver observer;
        Extractor extractor(prompts, placesIn(dir));
        extractor.setObserver(&observer);
        ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
        const auto dest = dir / "out";
        // A skipped entry turns the result into Incomplete rather than Completed.
        EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Incomplete);
        const std::string damaged = (dest / "pics/2024/K2XY.jpg").string();
        EXPECT_EQ(prompts.errorsAsked, (std::vector<std::string>{damaged, damaged}));
        EXPECT_FALSE(std::filesystem::exists(damaged)); // no damaged picture left behind
        // The damaged K2XY.jpg is at index 2 and is removed from the expected set. Every other
        // entry must still arrive.
        entries.erase(entries.begin() + 2);
        expectExtracted(dest, entries);
        // A run that skipped an entry still reports that it finished.
        EXPECT_EQ(observer.finishedCount, 1);
    }
}

TEST(DamagedEntry, CancelStopsWithTheCanceledStatus) {
    ScratchFolder dir;
    const auto entries = layoutEntries();
    const auto bundle = makeBundle(dir / "b.exe", entries, {});
    // The damage is 10 bytes into K2XY.jpg, the third entry.
    damageEntry(bundle, "K2XY.jpg", 10);
    ScriptedPrompts prompts;
    prompts.errorAnswers = {ErrorAnswer::Cancel};
    RecordingObserver observer;
    Extractor extractor(prompts, placesIn(dir));
    extractor.setObserver(&observer);
    ASSERT_EQ(extractor.open(bundle), OpenResult::Opened);
    const auto dest = dir / "out";
    EXPECT_EQ(extractor.extractAll(dest), ExtractResult::Cancelled);
    EXPECT_TRUE(extractor.aborted());
    // After Cancel, the status is a cancel message and progress drops back to 0. Finished is never
    // reported.
    EXPECT_EQ(observer.statuses.back(), " Extraction Canceled");
    EXPECT_EQ(observer.values.back(), 0);
    EXPECT_EQ(observer.finishedCount, 0);
    // W1AW.jpg comes before the damaged entry and stays on disk. nothing.txt comes after it and is
    // never written.
    EXPECT_TRUE(std::filesystem::exists(dest / "W1AW.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dest / "nothing.txt"));
}

} // namespace
} // namespace corvalen::sfx::testing
