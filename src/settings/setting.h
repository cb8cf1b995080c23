#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <optional>
#include <QString>

namespace corvalen::settings {

enum class SettingType { Text, Boolean, Integer, Secret };

// One setting of the store: where it lives, its type and the text an empty value stands for.
template <SettingType Type> struct Setting {
    const char* section;
    const char* key;
    const char* defaultText = "";
};
using TextSetting = Setting<SettingType::Text>;
using BooleanSetting = Setting<SettingType::Boolean>;
using IntegerSetting = Setting<SettingType::Integer>;
// A password: kept in the desktop's secret store, under "<section>/<key>", where one answers, else
// in the settings file under its section and key. Read and kept only through `Passwords`
// (passwords.h), never with read() and write() below.
using SecretSetting = Setting<SettingType::Secret>;

// A section whose keys are chosen at run time, such as the roster's weekdays.
template <SettingType Type> struct SettingFamily {
    const char* section;
    const char* defaultText = "";
};
using TextFamily = SettingFamily<SettingType::Text>;

// "True"/"False" in any letter case, and "1"/"0" as hand-edited files have them; anything else
// is not a Boolean.
std::optional<bool> parseBoolean(const QString& text);
// How the store keeps a Boolean: "True" or "False".
QString booleanText(bool value);

// The value as stored, "" when missing; for callers that must tell empty and invalid apart.
template <SettingType Type> QString storedText(const platform::SettingsStore& store, const Setting<Type>& s) {
    return store.read(QLatin1String(s.section), QLatin1String(s.key));
}

// The stored value, or the declared default when it is empty or (for Booleans and integers) not
// of the setting's type.
QString read(const platform::SettingsStore& store, const TextSetting& setting);
bool read(const platform::SettingsStore& store, const BooleanSetting& setting);
int read(const platform::SettingsStore& store, const IntegerSetting& setting);
QString read(const platform::SettingsStore& store, const TextFamily& family, const QString& key);

platform::Result write(platform::SettingsStore& store, const TextSetting& setting, const QString& value);
platform::Result write(platform::SettingsStore& store, const BooleanSetting& setting, bool value);
platform::Result write(platform::SettingsStore& store, const IntegerSetting& setting, int value);
platform::Result write(platform::SettingsStore& store, const TextFamily& family, const QString& key,
                       const QString& value);

// A setting's new value as one part of a change kept whole (SettingsStore::saveAll).
platform::SettingsValue valueOf(const TextSetting& setting, const QString& value);
platform::SettingsValue valueOf(const IntegerSetting& setting, int value);

template <SettingType Type> platform::Result remove(platform::SettingsStore& store, const Setting<Type>& s) {
    return store.removeKey(QLatin1String(s.section), QLatin1String(s.key));
}
// Removes the whole section a setting or a family lives in.
template <typename Declaration>
platform::Result removeSectionOf(platform::SettingsStore& store, const Declaration& d) {
    return store.removeSection(QLatin1String(d.section));
}

} // namespace corvalen::settings
