// Snapcrate.exe under Wine where the operator has to answer mid-way: Cancel during the extraction asks
// before it stops, and a bundle spanned over three parts asks where each later part is.
#include "sfx/pack/bundle_writer.h"
#include "wine_session.h"

#include <gmock/gmock.h>
#include <QElapsedTimer>

namespace corvalen::sfx::testing {
namespace {

// Z: is the root of this machine in every Wine prefix.
QString windowsPathOf(const std::filesystem::path& path) {
    QString text = QStringLiteral("Z:") + QString::fromStdString(path.string());
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return text;
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

TEST(SnapcrateUnderWine, CancelDuringTheExtractionAsksAndStops) {
    WineSession wine;
    if (!wine.unavailable().empty())
        GTEST_SKIP() << wine.unavailable();

    // Enough small files that the extraction is still running when Escape arrives.
    constexpr std::size_t kFiles = 4000;
    std::vector<pack::PackEntry> entries;
    for (std::size_t i = 0; i < kFiles; ++i)
        entries.push_back({"f" + std::to_string(i) + ".txt", sampleData(200, unsigned(i))});
    pack::PackOptions options;
    options.method = pack::Method::Stored;
    options.header.destination = "C:\\Cancelled";
    options.header.title = "Many Files";
    const auto bundle = wine.scratch() / "many.exe";
    pack::writeBundle(bundle, readBytes(SNAPCRATE_EXE), entries, options);

    QProcess snapcrate;
    wine.start(snapcrate, bundle);
    const std::string main = wine.waitForWindow(kWindowTitle);
    ASSERT_FALSE(main.empty()) << "no wizard window";
    const QByteArray welcome = wine.waitForNewPicture(main, {});
    ASSERT_FALSE(welcome.isEmpty()) << "the wizard window shows nothing";
    wine.pressKeys(main, QStringLiteral("Return"));
    ASSERT_FALSE(wine.waitForNewPicture(main, welcome).isEmpty()) << "Next did not turn the page";
    wine.pressKeys(main, QStringLiteral("Return"));
    const std::string create = wine.waitForWindow(QStringLiteral("Destination Folder"));
    ASSERT_FALSE(create.empty());
    wine.pressKeys(create, QStringLiteral("Return"));

    // The extraction's pace on this machine at this moment: how long its first files take.
    const auto folder = wine.driveC("C:\\Cancelled");
    ASSERT_TRUE(wine.pollUntil([&] { return filesIn(folder) > 0; })) << "the extraction did not start";
    constexpr std::size_t kPaceFiles = 100;
    QElapsedTimer pace;
    pace.start();
    const std::size_t first = filesIn(folder);
    ASSERT_TRUE(wine.pollUntil([&] { return filesIn(folder) >= first + kPaceFiles; }));
    const qint64 paceMs = pace.elapsed();
    wine.pressKeys(main, QStringLiteral("Escape"));

    const std::string abort = wine.waitForWindow(QStringLiteral("Abort Extraction"));
    ASSERT_FALSE(abort.empty()) << "Cancel did not ask";
    wine.screenshot("wine-wizard-2-abort");
    // The question stays open twice as long as the extraction took for its last hundred files: an
    // extraction that went on meanwhile would have written about two hundred more.
    const std::size_t whenAsked = filesIn(folder);
    EXPECT_FALSE(wine.pollUntil([&] { return filesIn(folder) > whenAsked; }, int(2 * paceMs)))
        << "the extraction went on while asking";

    wine.pressKeys(abort, QStringLiteral("alt+n")); // Ca&ncel
    ASSERT_TRUE(snapcrate.waitForFinished(20'000)) << "the wizard stayed open after Cancel";
    EXPECT_EQ(snapcrate.exitCode(), 3);
    EXPECT_LT(filesIn(wine.driveC("C:\\Cancelled")), kFiles);
}

TEST(SnapcrateUnderWine, ASpannedBundleAsksForEachLaterPart) {
    WineSession wine;
    if (!wine.unavailable().empty())
        GTEST_SKIP() << wine.unavailable();

    const Bytes data = sampleData(30'000, 9);
    pack::PackOptions options;
    options.method = pack::Method::Stored;
    options.partSize = 12'000;
    options.header.unattended = true;
    options.header.destination = "C:\\Spanned";
    const ScratchFolder& dir = wine.scratch();
    std::filesystem::create_directories(dir / "disk1");
    const auto parts = pack::writeBundle(dir / "disk1/pix.exe", readBytes(SNAPCRATE_EXE),
                                         {{"pics/W1AW.jpg", data}}, options);
    ASSERT_EQ(parts.size(), 3u);
    // Each later part on a "disk" of its own, so none is found beside the first.
    for (int part : {2, 3}) {
        std::filesystem::create_directories(dir / ("disk" + std::to_string(part)));
        std::filesystem::rename(parts[part - 1],
                                dir / ("disk" + std::to_string(part)) / parts[part - 1].filename());
    }

    QProcess snapcrate;
    wine.start(snapcrate, parts[0]);
    std::vector<std::string> asked;
    for (int part : {2, 3}) {
        const std::string question = wine.waitForWindow(kWindowTitle, asked);
        ASSERT_FALSE(question.empty()) << "part " << part << " was not asked for";
        asked.push_back(question);
        wine.screenshot("wine-spanned-part-" + std::to_string(part));
        wine.pressKeys(question, QStringLiteral("ctrl+a"));
        wine.typeText(question, windowsPathOf(dir / ("disk" + std::to_string(part))));
        wine.pressKeys(question, QStringLiteral("Return"));
    }
    ASSERT_TRUE(snapcrate.waitForFinished(30'000)) << "the spanned run did not end";
    EXPECT_EQ(snapcrate.exitCode(), 0);
    EXPECT_EQ(readBytes(wine.driveC("C:\\Spanned\\pics\\W1AW.jpg")), data);
}

} // namespace
} // namespace corvalen::sfx::testing
