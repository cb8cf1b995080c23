// The wizard of Snapcrate.exe under Wine, driven with the keyboard as an operator drives it: the
// pages, the folder question, the password dialog (a wrong then a right password) and Finish, with a
// screenshot of each page and dialog in the test output folder.
#include "sfx/pack/bundle_writer.h"
#include "wine_session.h"

#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

TEST(SnapcrateWizardUnderWine, NextThroughThePagesWithAPasswordAndFinish) {
    WineSession wine;
    if (!wine.unavailable().empty())
        GTEST_SKIP() << wine.unavailable();

    const std::vector<pack::PackEntry> entries = {{"pics/W1AW.jpg", sampleData(300'000, 4)},
                                                  {"PixDate.txt", bytesOf("09/02/2024")}};
    pack::PackOptions options;
    options.zipPassword = "73 de W1AW";
    options.header.destination = "C:\\Wizard Out";
    options.header.title = "Quillbase Self-Extracting Archive";
    options.header.welcome = "This program will extract the files to the destination folder.";
    const auto bundle = wine.scratch() / "pictures.exe";
    pack::writeBundle(bundle, readBytes(SNAPCRATE_EXE), entries, options);

    QProcess snapcrate;
    wine.start(snapcrate, bundle);
    const std::string main = wine.waitForWindow(kWindowTitle);
    ASSERT_FALSE(main.empty()) << "no wizard window: " << snapcrate.readAll().toStdString();
    const QByteArray welcome = wine.waitForNewPicture(main, {});
    ASSERT_FALSE(welcome.isEmpty()) << "the wizard window shows nothing";
    wine.screenshot("wine-wizard-0-welcome");

    wine.pressKeys(main, QStringLiteral("Return"));
    ASSERT_FALSE(wine.waitForNewPicture(main, welcome).isEmpty()) << "Next did not turn the page";
    wine.screenshot("wine-wizard-1-destination");

    wine.pressKeys(main, QStringLiteral("Return"));
    const std::string create = wine.waitForWindow(QStringLiteral("Destination Folder"));
    ASSERT_FALSE(create.empty()) << "no question to create the folder";
    wine.screenshot("wine-wizard-1-create-folder");
    wine.pressKeys(create, QStringLiteral("Return")); // Yes

    // The first entry asks for the password; a wrong one asks again.
    const std::string wrong = wine.waitForWindow(kWindowTitle, {main});
    ASSERT_FALSE(wrong.empty()) << "no password dialog";
    EXPECT_TRUE(std::filesystem::is_directory(wine.driveC("C:\\Wizard Out")));
    wine.typeText(wrong, QStringLiteral("not it"));
    wine.screenshot("wine-wizard-2-password");
    wine.pressKeys(wrong, QStringLiteral("Return"));
    const std::string right = wine.waitForWindow(kWindowTitle, {main, wrong});
    ASSERT_FALSE(right.empty()) << "a wrong password was taken";
    EXPECT_FALSE(std::filesystem::exists(wine.driveC("C:\\Wizard Out\\pics\\W1AW.jpg")));
    wine.typeText(right, QStringLiteral("73 de W1AW"));
    wine.pressKeys(right, QStringLiteral("Return"));

    // The last entry written, the password dialog gone and the last page drawn.
    ASSERT_TRUE(
        wine.pollUntil([&] { return std::filesystem::exists(wine.driveC("C:\\Wizard Out\\PixDate.txt")); }));
    EXPECT_TRUE(wine.pollUntil([&] { return wine.windows(kWindowTitle) == std::vector<std::string>{main}; }))
        << "a dialog is still open";
    EXPECT_FALSE(wine.waitForNewPicture(main, welcome).isEmpty());
    wine.screenshot("wine-wizard-3-complete");

    wine.pressKeys(main, QStringLiteral("Return")); // Finish
    ASSERT_TRUE(snapcrate.waitForFinished(20'000)) << "Finish did not end the program";
    EXPECT_EQ(snapcrate.exitCode(), 0);
    for (const auto& entry : entries)
        EXPECT_EQ(readBytes(wine.driveC("C:\\Wizard Out\\" + entry.name)), entry.data) << entry.name;
}

} // namespace
} // namespace corvalen::sfx::testing
