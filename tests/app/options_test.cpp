/*
 * Checks how the six option toggles are stored. app::kOptionEntries pairs each option with its
 * setting, its menu action and that action's object name; loadOptions reads the store and writes
 * defaults where keys are missing, and saveOption writes one toggle. The window tests drive the
 * same path through the real menu actions and restarts, with a station file and today's net
 * control set in SetUp. The plain tests use an in-memory store, or an INI store whose folder is a
 * plain file so that every write fails. The first-run marker and the removal of legacy keys are
 * checked here too.
 */
#include "app/options.h"
#include "main_window_fixture.h"
#include "session/ui/checkin_controller.h"

#include <gmock/gmock.h>
#include <QAction>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

// The option values as a fresh store reads them from the file.
QStringList optionValuesOnDisk(const QString& iniPath) {
    // A new store on the same path, so the values come from what reached the file and not from the
    // window's store in memory.
    const platform::IniSettingsStore onDisk(iniPath);
    QStringList values;
    for (const auto& e : app::kOptionEntries)
        values.append(settings::storedText(onDisk, e.setting));
    return values;
}

class OptionsWindowTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "SAT"), testing::member("K1ABC", "BOB")});
        setNetControlToday(QStringLiteral("HIRAM"), QStringLiteral("W1AW"));
    }
};

TEST_F(OptionsWindowTest, FirstRunWritesNoOptionKeysAndTheSecondWritesSixFalse) {
    open();
    // After the first run none of the keys exist; restart() runs a second load, and that load
    // writes each of them as "False".
    EXPECT_EQ(optionValuesOnDisk(home.folders.configFile), QStringList(6, QString()));
    restart();
    EXPECT_EQ(optionValuesOnDisk(home.folders.configFile), QStringList(6, QStringLiteral("False")));
}

TEST_F(OptionsWindowTest, TogglesAreWrittenAtOnceAndSurviveARestart) {
    open();
    restart();
    for (const auto& e : app::kOptionEntries) {
        // Each entry's action must carry the object name the entry gives, and triggering it must
        // write "True" at once, before any restart.
        QAction* a = window->optionAction(e.option);
        ASSERT_EQ(a->objectName(), QLatin1String(e.objectName));
        EXPECT_FALSE(a->isChecked());
        a->trigger();
        EXPECT_EQ(settings::storedText(*settings, e.setting), QStringLiteral("True")) << e.setting.key;
    }
    // Turning one option back off before the restart shows that each key is reloaded on its own:
    // only that option comes back unchecked.
    window->optionAction(app::Option::DisableWindowFlash)->trigger();
    restart();
    for (const auto& e : app::kOptionEntries)
        EXPECT_EQ(window->optionAction(e.option)->isChecked(), e.option != app::Option::DisableWindowFlash)
            << e.setting.key;
}

TEST_F(OptionsWindowTest, TodaysNetControlIsTheFirstCheckInUnlessAutoInsertIsDisabled) {
    open();
    // Today's net control from SetUp appears as the only check-in and in the net control label.
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM  SAT ")));
    EXPECT_EQ(child<QLabel>("lblNetCtl")->text(), QStringLiteral("HIRAM   W1AW"));
    window->optionAction(app::Option::DisableAutoInsert)->trigger();
    // With No given to the question, the earlier net is not brought back, so the empty list after
    // the restart comes only from auto insert being off.
    prompts.answers = {platform::Answer::No}; // closed without "73": the last net is not brought back
    restart();
    EXPECT_TRUE(lines("lst1").isEmpty());
}

TEST_F(OptionsWindowTest, LoadSwitchesCapsLockOnAndNumLockOff) {
    keyboard.caps = false;
    keyboard.num = true;
    open();
    EXPECT_TRUE(keyboard.caps);
    EXPECT_FALSE(keyboard.num);
    window->close();
    EXPECT_FALSE(keyboard.caps); // the rest of the desktop types as it did
    EXPECT_FALSE(keyboard.num);
    // Caps is pressed on at load and off at close, and num is pressed off once, which makes three
    // presses.
    EXPECT_EQ(keyboard.toggles, 3); // each key pressed only when it was not as wanted
}

TEST(Options, StoredValuesAreReadInAnyCaseOrAsOneZeroAndBadOnesReportedNotOverwritten) {
    platform::MemorySettingsStore store;
    const auto put = [&](const char* section, const char* key, const char* value) {
        ASSERT_TRUE(store.save(QLatin1String(section), QLatin1String(key), QLatin1String(value)));
    };
    // Sections and keys are matched in any case, and "1" and "0" count as true and false. "yes" is
    // neither, so that option reads as unchecked and its key is listed in invalidKeys.
    put("OPTIONS", "disable_ai", "TRUE");
    put("Options", "DisableBirthdaySound", "1");
    put("Options", "Disable_EnterKeyDing", "0");
    put("options", "DisablePreambleWindow", "false");
    put("Options", "Disable_WindowFlash", "yes");

    const auto loaded = app::loadOptions(store);
    EXPECT_TRUE(loaded.isChecked(app::Option::DisableAutoInsert));
    EXPECT_TRUE(loaded.isChecked(app::Option::DisableBirthdaySound));
    EXPECT_FALSE(loaded.isChecked(app::Option::DisableEnterKeyDing));
    EXPECT_FALSE(loaded.isChecked(app::Option::DisablePreambleWindow));
    EXPECT_FALSE(loaded.isChecked(app::Option::DisableWindowFlash));
    EXPECT_THAT(loaded.invalidKeys, ElementsAre(QStringLiteral("Disable_WindowFlash")));
    EXPECT_TRUE(loaded.saveErrors.isEmpty());
    // The bad value and the "1" stay as they were written, while a key that was absent is filled
    // in as "False".
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("Disable_WindowFlash")),
              QStringLiteral("yes"));
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("DisableBirthdaySound")),
              QStringLiteral("1"));
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("Enable_PictureUpdate")),
              QStringLiteral("False"));
}

TEST(Options, StoreFailuresComeBackToTheCaller) {
    testing::TempHome home;
    // A plain file stands where the INI file's folder should be, so every save under it fails.
    const QString notAFolder = home.dir.filePath(QStringLiteral("plain file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    platform::IniSettingsStore unwritable(notAFolder + QStringLiteral("/Velnix.ini"));

    const auto loaded = app::loadOptions(unwritable);
    // Each of the six defaults that loadOptions tries to write reports its own failure, and the
    // first message holds the blocking file's name.
    EXPECT_EQ(loaded.saveErrors.size(), 6);
    EXPECT_TRUE(loaded.saveErrors.value(0).contains(QStringLiteral("plain file")));
    // saveOption and markFirstRunOver both hand their failure back to the caller.
    EXPECT_FALSE(app::saveOption(unwritable, app::Option::DisableAutoInsert, true).ok());
    EXPECT_FALSE(app::markFirstRunOver(unwritable).ok());
}

TEST(Options, TheFirstRunLastsUntilItIsMarkedOver) {
    platform::MemorySettingsStore store;
    // An empty store counts as a first run; marking it over writes Firstime as "FALSE" in the
    // First section.
    EXPECT_TRUE(app::isFirstRun(store));
    ASSERT_TRUE(app::markFirstRunOver(store));
    EXPECT_EQ(store.read(QStringLiteral("First"), QStringLiteral("Firstime")), QStringLiteral("FALSE"));
    EXPECT_FALSE(app::isFirstRun(store));
}

TEST(Options, LegacyKeysAreRemovedOnlyWhenTheirMarkerKeyIsSet) {
    platform::MemorySettingsStore store;
    for (const char* k : {"Top", "Height", "Left", "Width", "DisableDing"})
        ASSERT_TRUE(store.save(QStringLiteral("Settings"), QLatin1String(k), QStringLiteral("1")));
    // removeLegacyKeys must report success; Height must then be gone from Settings while
    // DisableDing stays.
    EXPECT_TRUE(app::removeLegacyKeys(store));
    EXPECT_FALSE(store.contains(QStringLiteral("Settings"), QStringLiteral("Height")));
    EXPECT_TRUE(store.contains(QStringLiteral("Settings"), QStringLiteral("DisableDing"))); // marker unset
}

} // namespace
} // namespace corvalen
