#include "app/options.h"
#include "main_window_fixture.h"
#include "session/ui/checkin_controller.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QSettings>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

QStringList optionKeysOnDisk(const QString& iniPath) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Options"));
    return ini.childKeys();
}

class OptionsWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(), {testing::member("W1AW", "HIRAM", "SAT"),
                                                               testing::member("K1ABC", "BOB")});
        setNetControlToday(QStringLiteral("HIRAM"), QStringLiteral("W1AW"));
    }
};

TEST_F(OptionsWindowTest, FirstRunWritesNoOptionKeysAndTheSecondWritesSixFalse) {
    open();
    EXPECT_TRUE(optionKeysOnDisk(home.folders.configFile).isEmpty());
    restart();
    QSettings ini(home.folders.configFile, QSettings::IniFormat);
    for (const auto& e : app::kOptionEntries)
        EXPECT_EQ(ini.value(QStringLiteral("Options/") + QLatin1String(e.key)).toString(),
                  QStringLiteral("False"))
            << e.key;
    EXPECT_EQ(optionKeysOnDisk(home.folders.configFile).size(), 6);
}

TEST_F(OptionsWindowTest, TogglesAreWrittenAtOnceAndSurviveARestart) {
    open();
    restart();
    for (const auto& e : app::kOptionEntries) {
        QAction* a = window->optionAction(e.option);
        ASSERT_EQ(a->objectName(), QLatin1String(e.objectName));
        EXPECT_FALSE(a->isChecked());
        a->trigger();
        EXPECT_EQ(settings->read(QStringLiteral("options"), QLatin1String(e.key)), QStringLiteral("True"));
    }
    window->optionAction(app::Option::DisableWindowFlash)->trigger();
    restart();
    for (const auto& e : app::kOptionEntries)
        EXPECT_EQ(window->optionAction(e.option)->isChecked(), e.option != app::Option::DisableWindowFlash)
            << e.key;
}

TEST_F(OptionsWindowTest, TodaysNetControlIsTheFirstCheckInUnlessAutoInsertIsDisabled) {
    open();
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM  SAT ")));
    EXPECT_EQ(child<QLabel>("lblNetCtl")->text(), QStringLiteral("HIRAM   W1AW"));
    window->optionAction(app::Option::DisableAutoInsert)->trigger();
    restart();
    EXPECT_TRUE(lines("lst1").isEmpty());
}

TEST_F(OptionsWindowTest, LoadSwitchesCapsLockOnAndNumLockOff) {
    keyboard.caps = false;
    keyboard.num = true;
    open();
    EXPECT_TRUE(keyboard.caps);
    EXPECT_FALSE(keyboard.num);
    restart(); // already as wanted: nothing is pressed
    EXPECT_EQ(keyboard.toggles, 2);
}

TEST(Options, StoredValuesAreReadInAnyCaseAndBadOnesReportedNotOverwritten) {
    platform::MemorySettingsStore store;
    store.save(QStringLiteral("OPTIONS"), QStringLiteral("disable_ai"), QStringLiteral("TRUE"));
    store.save(QStringLiteral("Options"), QStringLiteral("Disable_WindowFlash"), QStringLiteral("yes"));
    const auto loaded = app::loadOptions(store);
    EXPECT_TRUE(loaded.isChecked(app::Option::DisableAutoInsert));
    EXPECT_FALSE(loaded.isChecked(app::Option::DisableWindowFlash));
    EXPECT_THAT(loaded.invalidKeys, ElementsAre(QStringLiteral("Disable_WindowFlash")));
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("Disable_WindowFlash")),
              QStringLiteral("yes"));
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("Enable_PictureUpdate")),
              QStringLiteral("False"));
}

TEST(Options, LegacyKeysAreRemovedOnlyWhenTheirMarkerKeyIsSet) {
    platform::MemorySettingsStore store;
    for (const char* k : {"Top", "Height", "Left", "Width", "DisableDing"})
        store.save(QStringLiteral("Settings"), QLatin1String(k), QStringLiteral("1"));
    app::removeLegacyKeys(store);
    EXPECT_FALSE(store.contains(QStringLiteral("Settings"), QStringLiteral("Height")));
    EXPECT_TRUE(store.contains(QStringLiteral("Settings"), QStringLiteral("DisableDing"))); // marker unset
}

} // namespace
} // namespace corvalen
