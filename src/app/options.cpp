#include "options.h"

namespace corvalen::app {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kSettings = QStringLiteral("Settings");

// The order in which the options are read at start-up.
constexpr std::array<Option, 6> kLoadOrder = {Option::DisableAutoInsert,     Option::DisableBirthdaySound,
                                              Option::EnablePictureUpdate,   Option::DisableEnterKeyDing,
                                              Option::DisablePreambleWindow, Option::DisableWindowFlash};

} // namespace

const OptionEntry& entryOf(Option option) {
    return kOptionEntries[static_cast<std::size_t>(option)];
}

LoadedOptions loadOptions(platform::SettingsStore& store) {
    LoadedOptions loaded;
    for (Option o : kLoadOrder) {
        const QString key = QLatin1String(entryOf(o).key);
        const QString value = store.read(kOptions, key);
        if (value.isEmpty()) {
            store.save(kOptions, key, platform::booleanText(false));
            continue;
        }
        if (const auto b = platform::parseBoolean(value))
            loaded.checked[static_cast<std::size_t>(o)] = *b;
        else
            loaded.invalidKeys.append(key);
    }
    return loaded;
}

void saveOption(platform::SettingsStore& store, Option option, bool checked) {
    store.save(kOptions, QLatin1String(entryOf(option).key), platform::booleanText(checked));
}

void removeLegacyKeys(platform::SettingsStore& store) {
    if (!store.read(kSettings, QStringLiteral("Top")).isEmpty()) {
        for (const char* k : {"Top", "Height", "Left", "Width"})
            store.removeKey(kSettings, QLatin1String(k));
    }
    if (!store.read(kSettings, QStringLiteral("AutoInsertChecked")).isEmpty()) {
        for (const char* k : {"AutoInsertChecked", "AutoInsertEnabled", "DisableDing", "DisableWindowFlash"})
            store.removeKey(kSettings, QLatin1String(k));
    }
}

} // namespace corvalen::app
