/*
 * Reads and writes typed settings as text under a section and key of the settings store. Typed
 * reads parse that text and fall back to the declaration's default text when it is empty or does
 * not parse, and typed writes produce text those reads accept.
 */
#include "setting.h"

namespace corvalen::settings {

// Only whole-text matches count: "true" and "TRUE" give true, but " 1", "01" or "yes" give
// nullopt.
std::optional<bool> parseBoolean(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString read(const platform::SettingsStore& store, const TextSetting& setting) {
    const QString stored = storedText(store, setting);
    // An empty stored value cannot be told from a missing one, so a text setting saved as "" reads
    // back as its default.
    return stored.isEmpty() ? QLatin1String(setting.defaultText) : stored;
}

bool read(const platform::SettingsStore& store, const BooleanSetting& setting) {
    if (const auto b = parseBoolean(storedText(store, setting)))
        return *b;
    // A stored "maybe" falls back to the default text; a default that is not a Boolean either,
    // such as "", gives false.
    return parseBoolean(QLatin1String(setting.defaultText)).value_or(false);
}

int read(const platform::SettingsStore& store, const IntegerSetting& setting) {
    bool ok = false;
    const int stored = storedText(store, setting).toInt(&ok);
    // "12abc" and "" both fail toInt, so the default's number is used; a default that is no
    // integer yields 0.
    return ok ? stored : QString::fromLatin1(setting.defaultText).toInt();
}

QString read(const platform::SettingsStore& store, const TextFamily& family, const QString& key) {
    const QString stored = store.read(QLatin1String(family.section), key);
    return stored.isEmpty() ? QLatin1String(family.defaultText) : stored;
}

platform::Result write(platform::SettingsStore& store, const TextSetting& setting, const QString& value) {
    return store.save(QLatin1String(setting.section), QLatin1String(setting.key), value);
}

platform::Result write(platform::SettingsStore& store, const BooleanSetting& setting, bool value) {
    // Always the canonical "True" or "False", never "1" or "0", even though reads accept both.
    return store.save(QLatin1String(setting.section), QLatin1String(setting.key), booleanText(value));
}

platform::Result write(platform::SettingsStore& store, const IntegerSetting& setting, int value) {
    return store.save(QLatin1String(setting.section), QLatin1String(setting.key), QString::number(value));
}

platform::Result write(platform::SettingsStore& store, const TextFamily& family, const QString& key,
                       const QString& value) {
    return store.save(QLatin1String(family.section), key, value);
}

platform::SettingsValue valueOf(const TextSetting& setting, const QString& value) {
    // Only builds the section, key and text; nothing reaches the store until the caller passes it
    // on.
    return {QLatin1String(setting.section), QLatin1String(setting.key), value};
}

platform::SettingsValue valueOf(const IntegerSetting& setting, int value) {
    return {QLatin1String(setting.section), QLatin1String(setting.key), QString::number(value)};
}

} // namespace corvalen::settings
