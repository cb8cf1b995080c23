// The main window's load with the automatic check-in of today's net control left on, as a
// default start has it; and its load with an instructions file far too long to show whole.
#include "main_window_fixture.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <QElapsedTimer>
#include <QTextEdit>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

struct LoadNoticeCase {
    const char* name;
    bool stationFile;      // false: there is none
    const char* badDate;   // a last check-in that is not a date, or ""
    const char* badOption; // a value of "DisableBirthdaySound" that is no Boolean, or ""
    const char* notice;
    int linesAfterLoad; // today's net control is checked in when there is a table to do it with
};

void PrintTo(const LoadNoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadNoticeTest : public ::testing::TestWithParam<LoadNoticeCase>,
                       protected testing::MainWindowFixture {};

TEST_P(LoadNoticeTest, TheLoadsNoticeSurvivesTheAutomaticCheckIn) {
    const auto& c = GetParam();
    if (c.stationFile)
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("KB3SAT", "SAM", "SAT", "DOVER DE", "11/04/2026"),
                                   testing::member("W1AW", "HIRAM", "", "", c.badDate)});
    setNetControlToday(QStringLiteral("SAM"), QStringLiteral("KB3SAT"));
    afterFirstRun(false);
    if (*c.badOption)
        storeText(settings::kDisableBirthdaySound, c.badOption);
    open();
    ASSERT_FALSE(window->optionAction(app::Option::DisableAutoInsert)->isChecked());
    window->resize(1200, 740);
    window->show();

    auto* status = child<QLabel>("lblStatus");
    EXPECT_EQ(status->text(), QStringLiteral("\r\n") + QLatin1String(c.notice));
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(lines("lst1").size(), c.linesAfterLoad);
    EXPECT_TRUE(lines("lstNF").isEmpty());
    EXPECT_TRUE(sound.played.isEmpty());
    ASSERT_TRUE(window->grab().save(testing::testOutputFolder() + QStringLiteral("/load_notice_") +
                                    QLatin1String(c.name) + QStringLiteral(".png")));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, LoadNoticeTest,
    ::testing::Values(
        LoadNoticeCase{"missing_file", false, "", "", "STATION DATABASE NOT FOUND - NO STATIONS LOADED", 0},
        LoadNoticeCase{"not_a_date", true, "AB/CD/EFGH", "",
                       "LAST CHECK IN OF W1AW IS NOT A DATE - RECORD KEPT", 1},
        LoadNoticeCase{"bad_option", true, "", "MAYBE", "OPTION NOT TRUE OR FALSE: DisableBirthdaySound", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VacantNetControlTest, ADayWithoutANetControlCallChecksNobodyIn) {
    testing::MainWindowFixture f(QDate(2026, 12, 10)); // a Thursday
    testing::writeStationFile(f.home.folders.stationFile(), {testing::member("KB3SAT", "SAM", "SAT")});
    f.setNetControlToday(QStringLiteral("VACANT"), QString());
    f.afterFirstRun(false);
    f.open();
    EXPECT_EQ(f.child<QLabel>("lblNetCtl")->text(), QStringLiteral("VACANT   "));
    EXPECT_TRUE(f.lines("lst1").isEmpty());
    EXPECT_TRUE(f.lines("lstNF").isEmpty());
    EXPECT_TRUE(f.sound.played.isEmpty());
    EXPECT_EQ(f.child<QLabel>("lblStatus")->text(), QString());
}

TEST(TodaysNetControlTest, IsCheckedInFirstFromTheRosterWithoutAPicture) {
    testing::MainWindowFixture f; // a Saturday
    testing::writeStationFile(f.home.folders.stationFile(),
                              {testing::member("W1AW", "HIRAM"), testing::member("KB3SAT", "SAM", "SAT")});
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(f.home.folders.pictureOf(QStringLiteral("KB3SAT"))));
    f.setNetControlToday(QStringLiteral("SAM"), QStringLiteral("kb3sat "));
    f.open();
    EXPECT_THAT(f.lines("lst1"), ElementsAre(QStringLiteral(" KB3SAT SAM  SAT ")));
    EXPECT_EQ(f.child<QLabel>("lblStatus")->text(), QStringLiteral("\r\nSATURDAY NET CONTROL"));
    EXPECT_TRUE(f.child<QWidget>("Image1")->isHidden());
}

// An instructions file of 800,000 empty paragraphs (4 MB) kept the main window from showing for
// minutes, all in laying the text out. Its start is shown and the load says so, and the window is
// up, painted, within 2 s of the hand-over (the load, made ahead while the splash waits), whether
// the file is the formatted copy or plain text.
TEST(LongInstructionsTest, TheWindowShowsWithinTwoSecondsOfTheHandOverWithANotice) {
#if defined(__SANITIZE_ADDRESS__)
    // The instrumented debug build runs some four times slower; without the limits the window
    // took 11 s in the normal build, so the fault still shows.
    constexpr qint64 kWithinMs = 8000;
#else
    constexpr qint64 kWithinMs = 2000;
#endif
    const std::pair<const char*, QByteArray> files[] = {
        {"QtxInst.rtf", "{\\rtf1 " + QByteArray("\\par ").repeated(800'000) + "}"},
        {"QtxInst.txt", QByteArray("\r\n").repeated(2'000'000)}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testing::MainWindowFixture f;
        testing::writeStationFile(f.home.folders.stationFile(), {testing::member("KB3SAT", "SAM", "SAT")});
        f.setNetControlToday(QStringLiteral("SAM"), QStringLiteral("KB3SAT"));
        f.afterFirstRun(false);
        QFile file(f.home.folders.dataFolder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        f.window = f.makeWindow();

        QElapsedTimer handOver;
        handOver.start();
        f.window->load();
        f.window->resize(1200, 740);
        f.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->repaint();
        const qint64 shown = handOver.elapsed();
        std::printf("%s: the window up in %lld ms\n", name, static_cast<long long>(shown));
        EXPECT_LT(shown, kWithinMs);
        EXPECT_EQ(f.child<QLabel>("lblStatus")->text(),
                  QStringLiteral("\r\n%1 TOO LONG - ONLY ITS START IS SHOWN")
                      .arg(QString::fromLatin1(name).toUpper()));
        EXPECT_GT(f.child<QTextEdit>("rtfInfo")->document()->blockCount(), 100)
            << "the start of the text is shown";
        ASSERT_TRUE(f.window->grab().save(
            testing::testOutputFolder() + QStringLiteral("/long_instructions_") +
            QString::fromLatin1(name).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".png")));
    }
}

} // namespace
} // namespace corvalen
