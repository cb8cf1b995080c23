#pragma once

#include "platform/settings_store.h"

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
    const char* key; // in section "Options"
};

inline constexpr std::array<OptionEntry, 6> kOptionEntries = {{
    {Option::EnablePictureUpdate, "mnuOptionsEnablePictureUpdate", "Enable Picture Auto Update",
     "Enable_PictureUpdate"},
    {Option::DisableEnterKeyDing, "mnuOptionsDisableEnterKeyDing", "Disable Enter key Ding",
     "Disable_EnterKeyDing"},
    {Option::DisableBirthdaySound, "mnuOptionsDisableBirthdaySound", "Disable Birthday Sound",
     "DisableBirthdaySound"},
    {Option::DisableAutoInsert, "mnuOptionsDisableAutoInsert", "Disable Auto Call Insert", "Disable_AI"},
    {Option::DisableWindowFlash, "mnuOptionsDisableWindowFlash", "Disable Window Flash",
     "Disable_WindowFlash"},
    {Option::DisablePreambleWindow, "mnuOptionsDisablePreambleWindow", "Disable Preamble/Instructions Window",
     "DisablePreambleWindow"},
}};

const OptionEntry& entryOf(Option option);

// The check marks of the options as loaded at start-up.
struct LoadedOptions {
    std::array<bool, kOptionEntries.size()> checked{};
    QStringList invalidKeys; // keys holding something other than True/False (left as they are)

    bool isChecked(Option o) const { return checked[static_cast<std::size_t>(o)]; }
};

// Reads the six options, from the second start on: an empty key reads as unchecked and "False"
// is written for it; a key that is not a Boolean is reported and left unchecked.
LoadedOptions loadOptions(platform::SettingsStore& store);

// Persists a check mark as "True"/"False" under "Options".
void saveOption(platform::SettingsStore& store, Option option, bool checked);

// Removes the placement and option keys older versions kept under "Settings".
void removeLegacyKeys(platform::SettingsStore& store);

} // namespace corvalen::app
