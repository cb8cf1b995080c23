// The start-up's smaller parts: the old new-member list, the Easter greeting, the sayings and
// Easter dates, the program folders.
#include "app/startup/easter_rise.h"
#include "app/startup/program_folders.h"
#include "app/startup/splash_texts.h"
#include "app/startup/startup_sequence.h"
#include "platform/settings_store.h"
#include "settings/catalogue.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QFile>

namespace corvalen::app {
namespace {

TEST(LegacyNewMembers, TheFirstNonEmptyKeyUpTo500RemovesTheSection) {
    struct Case {
        int key;
        bool removed;
    };
    for (const Case c : {Case{1, true}, Case{500, true}, Case{501, false}}) {
        platform::MemorySettingsStore store;
        ASSERT_TRUE(settings::write(store, settings::kLegacyNewMembers, QString::number(c.key),
                                    QStringLiteral("K1ABC")));
        ASSERT_TRUE(removeLegacyNewMembers(store));
        EXPECT_EQ(settings::read(store, settings::kLegacyNewMembers, QString::number(c.key)).isEmpty(),
                  c.removed)
            << "key " << c.key;
    }
}

TEST(EasterRise, TypesThirtyEightLettersRisesToTheLineThenPausesOnce) {
    EasterRise rise;
    int letters = 0;
    while (rise.phase() == EasterRise::Phase::Typing && letters < 100) {
        rise.typeNextLetter();
        ++letters;
    }
    EXPECT_EQ(letters, 38);
    EXPECT_EQ(rise.caption(), QStringLiteral("HALLELUAH! - HE IS...") + QString(17, QLatin1Char(' ')));

    int steps = 0;
    while (rise.phase() == EasterRise::Phase::Rising && steps < 1000) {
        rise.riseOneStep();
        ++steps;
    }
    EXPECT_EQ(steps, 478);
    EXPECT_EQ(rise.risenTopTwips(), 3720);
    rise.riseOneStep(); // a late tick of the stopped timer moves nothing
    EXPECT_EQ(rise.risenTopTwips(), 3720);
    rise.endPause();
    EXPECT_EQ(rise.phase(), EasterRise::Phase::Done);
}

TEST(SplashTexts, EasterByRuleMatchesTheNetsTableOfDates) {
    for (const QDate day :
         {QDate(2021, 4, 4), QDate(2022, 4, 17), QDate(2023, 4, 9), QDate(2024, 3, 31), QDate(2025, 4, 20),
          QDate(2026, 4, 5), QDate(2027, 3, 28), QDate(2028, 4, 16), QDate(2029, 4, 1), QDate(2030, 4, 21)}) {
        EXPECT_TRUE(isEasterSunday(day)) << day.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(isEasterSunday(day.addDays(7)));
    }
}

TEST(SplashTexts, SayingsAndFontSizes) {
    EXPECT_EQ(saying(1), QStringLiteral("God is like General Electric - He lights your path!"));
    EXPECT_EQ(saying(2), QStringLiteral("God is like Bayer asprin - He works wonders!"));
    EXPECT_EQ(saying(10), QStringLiteral("God is like Delta Airlines - He is ready when you are!"));
    EXPECT_TRUE(saying(0).isEmpty());
    EXPECT_TRUE(saying(11).isEmpty());

    EXPECT_EQ(splashFontSizes({1024, 768}).saying, 18);
    EXPECT_EQ(splashFontSizes({1024, 768}).easter, 48);
    for (const QSize other : {QSize(1280, 1024), QSize(768, 1024), QSize(1024, 800)}) {
        EXPECT_EQ(splashFontSizes(other).saying, SplashFontSizes{}.saying);
        EXPECT_EQ(splashFontSizes(other).easter, 55);
    }
}

TEST(ProgramFolders, MissingFoldersAreMadeAndAFileInTheWayIsReported) {
    testing::TempHome home;
    for (const QString& f : {home.folders.programFolder, home.folders.dataFolder})
        ASSERT_TRUE(QDir(f).removeRecursively());
    ASSERT_TRUE(createProgramFolders(home.folders));
    for (const QString& f : {home.folders.programFolder, home.folders.systemFolder,
                             home.folders.versionFolder, home.folders.dataFolder})
        EXPECT_TRUE(platform::folderExists(f)) << f.toStdString();

    ASSERT_TRUE(QDir(home.folders.systemFolder).removeRecursively());
    QFile inTheWay(home.folders.systemFolder.chopped(1));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    const platform::Result made = createProgramFolders(home.folders);
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().contains(home.folders.systemFolder)) << made.error().toStdString();
}

} // namespace
} // namespace corvalen::app
