/*
 * Keeps the Options menu's check marks in the settings store, each Option reaching its Boolean
 * setting through kOptionEntries indexed by the enum's value. Loading walks a fixed order, writes
 * False for each empty key, and collects invalid keys and failed writes instead of stopping.
 * Legacy keys are removed group by group, each gated on its first key. A run counts as the first
 * while kFirstTime is empty, and markFirstRunOver ends that.
 */
#include "options.h"

namespace corvalen::app {

namespace {

// The order in which the options are read at start-up.
constexpr std::array<Option, 6> kLoadOrder = {Option::DisableAutoInsert,     Option::DisableBirthdaySound,
                                              Option::EnablePictureUpdate,   Option::DisableEnterKeyDing,
                                              Option::DisablePreambleWindow, Option::DisableWindowFlash};

// Removes a group of legacy keys when its first key holds a value.
void removeGroup(platform::SettingsStore& store, std::initializer_list<settings::TextSetting> group,
                 platform::Result& firstFailure) {
    // The first key of the group is its marker: when it is empty, nothing in the group is removed,
    // even keys that hold values.
    if (settings::storedText(store, *group.begin()).isEmpty())
        return;
    for (const settings::TextSetting& s : group) {
        // Every key is tried; only the first failed removal is kept.
        firstFailure.keepFirstFailure(settings::remove(store, s));
    }
}

} // namespace

// The index holds only because kOptionEntries lists the entries in the enum's declaration order:
// DisableBirthdaySound is 2 and finds the third entry.
const OptionEntry& entryOf(Option option) {
    return kOptionEntries[static_cast<std::size_t>(option)];
}

LoadedOptions loadOptions(platform::SettingsStore& store) {
    // All check marks start false, so an empty or invalid key stays unchecked.
    LoadedOptions loaded;
    for (Option o : kLoadOrder) {
        const settings::BooleanSetting& setting = entryOf(o).setting;
        const QString value = settings::storedText(store, setting);
        // An empty key reads as unchecked and gets False written; a failed write is recorded and
        // the loop goes on.
        if (value.isEmpty()) {
            if (const platform::Result saved = settings::write(store, setting, false); !saved)
                loaded.saveErrors.append(saved.error());
            continue;
        }
        // A value parseBoolean rejects is reported by key and left in the store unchanged.
        if (const auto b = settings::parseBoolean(value))
            loaded.checked[static_cast<std::size_t>(o)] = *b;
        else
            loaded.invalidKeys.append(QLatin1String(setting.key));
    }
    return loaded;
}

platform::Result saveOption(platform::SettingsStore& store, Option option, bool checked) {
    return settings::write(store, entryOf(option).setting, checked);
}

platform::Result removeLegacyKeys(platform::SettingsStore& store) {
    // Starts as success, so the result is a failure only if some removal failed.
    platform::Result firstFailure = platform::Result::success();
    removeGroup(store,
                {settings::kLegacyWindowTop, settings::kLegacyWindowHeight, settings::kLegacyWindowLeft,
                 settings::kLegacyWindowWidth},
                firstFailure);
    removeGroup(store,
                {settings::kLegacyAutoInsertChecked, settings::kLegacyAutoInsertEnabled,
                 settings::kLegacyDisableDing, settings::kLegacyDisableWindowFlash},
                firstFailure);
    return firstFailure;
}

// Any non-empty value in kFirstTime ends the first run; markFirstRunOver writes "FALSE".
bool isFirstRun(const platform::SettingsStore& store) {
    return settings::storedText(store, settings::kFirstTime).isEmpty();
}

platform::Result markFirstRunOver(platform::SettingsStore& store) {
    return settings::write(store, settings::kFirstTime, QStringLiteral("FALSE"));
}

} // namespace corvalen::app
