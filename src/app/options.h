#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"
#include "settings/catalogue.h"

#include <array>
#include <QString>
#include <QStringList>

namespace corvalen::app {

// The six persisted entries of the Options menu, in menu order.
enum class Option {
    EnablePictureUpdate,
    DisableEnterKeyDing,
    DisableBirthdaySound,
    DisableAutoInsert,
    DisableWindowFlash,
    DisablePreambleWindow,
};

struct OptionEntry {
    Option option;
    const char* objectName; // the menu entry
    const char* caption;
    settings::BooleanSetting setting;
};

inline constexpr std::array<OptionEntry, 6> kOptionEntries = {{
    {Option::EnablePictureUpdate, "mnuOptionsEnablePictureUpdate", "Enable &Picture Auto Update",
     settings::kEnablePictureUpdate},
    {Option::DisableEnterKeyDing, "mnuOptionsDisableEnterKeyDing", "Disable Enter &key Ding",
     settings::kDisableEnterKeyDing},
    {Option::DisableBirthdaySound, "mnuOptionsDisableBirthdaySound", "Disable &Birthday Sound",
     settings::kDisableBirthdaySound},
    {Option::DisableAutoInsert, "mnuOptionsDisableAutoInsert", "Disable Auto Call &Insert",
     settings::kDisableAutoInsert},
    {Option::DisableWindowFlash, "mnuOptionsDisableWindowFlash", "Disable Window &Flash",
     settings::kDisableWindowFlash},
    {Option::DisablePreambleWindow, "mnuOptionsDisablePreambleWindow",
     "Disable P&reamble/Instructions Window", settings::kDisablePreambleWindow},
}};

const OptionEntry& entryOf(Option option);

// The check marks of the options as loaded at start-up.
struct LoadedOptions {
    std::array<bool, kOptionEntries.size()> checked{};
    QStringList invalidKeys; // keys holding something other than a Boolean (left as they are)
    QStringList saveErrors;  // why a "False" for an empty key could not be stored

    bool isChecked(Option o) const { return checked[static_cast<std::size_t>(o)]; }
};

// Reads the six options, from the second start on: "True"/"False" in any case, or "1"/"0". An
// empty key reads as unchecked and "False" is written for it; a key that is not a Boolean is
// reported and left unchecked.
LoadedOptions loadOptions(platform::SettingsStore& store);

// Persists a check mark as "True"/"False".
platform::Result saveOption(platform::SettingsStore& store, Option option, bool checked);

// Removes the placement and option keys older versions kept, each group only when its marker key
// holds a value. Goes on after a failed removal and returns the first failure.
platform::Result removeLegacyKeys(platform::SettingsStore& store);

// The first run is the one before the first orderly shutdown; options are read from the second.
bool isFirstRun(const platform::SettingsStore& store);
// Called at an orderly shutdown.
platform::Result markFirstRunOver(platform::SettingsStore& store);

} // namespace corvalen::app
