#include "settings_store.h"

#include <QSettings>

namespace corvalen::platform {

std::optional<bool> parseBoolean(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

IniSettingsStore::IniSettingsStore(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

IniSettingsStore::~IniSettingsStore() = default;

// QSettings compares names exactly; find the spelling already in the file so that "FGColor" and
// "FGCOLOR" land on one entry. A new name keeps the caller's spelling.
QString IniSettingsStore::storedSection(const QString& section) const {
    const auto groups = m_settings->childGroups();
    for (const QString& g : groups) {
        if (g.compare(section, Qt::CaseInsensitive) == 0)
            return g;
    }
    return section;
}

QString IniSettingsStore::storedKey(const QString& storedSection, const QString& key) const {
    m_settings->beginGroup(storedSection);
    const auto keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString& k : keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    }
    return key;
}

QString IniSettingsStore::read(const QString& section, const QString& key) const {
    const QString s = storedSection(section);
    return m_settings->value(s + QLatin1Char('/') + storedKey(s, key)).toString();
}

void IniSettingsStore::save(const QString& section, const QString& key, const QString& value) {
    const QString s = storedSection(section);
    m_settings->setValue(s + QLatin1Char('/') + storedKey(s, key), value);
    m_settings->sync();
}

void IniSettingsStore::removeKey(const QString& section, const QString& key) {
    if (section.isEmpty() || key.isEmpty())
        return; // QSettings would take an empty name for the whole section or file
    const QString s = storedSection(section);
    m_settings->remove(s + QLatin1Char('/') + storedKey(s, key));
    m_settings->sync();
}

void IniSettingsStore::removeSection(const QString& section) {
    if (section.isEmpty())
        return;
    m_settings->remove(storedSection(section));
    m_settings->sync();
}

QString MemorySettingsStore::read(const QString& section, const QString& key) const {
    const auto s = m_sections.find(section.toCaseFolded());
    if (s == m_sections.end())
        return {};
    const auto k = s->second.find(key.toCaseFolded());
    return k == s->second.end() ? QString() : k->second;
}

void MemorySettingsStore::save(const QString& section, const QString& key, const QString& value) {
    m_sections[section.toCaseFolded()][key.toCaseFolded()] = value;
}

void MemorySettingsStore::removeKey(const QString& section, const QString& key) {
    const auto s = m_sections.find(section.toCaseFolded());
    if (s != m_sections.end())
        s->second.erase(key.toCaseFolded());
}

void MemorySettingsStore::removeSection(const QString& section) {
    m_sections.erase(section.toCaseFolded());
}

bool MemorySettingsStore::contains(const QString& section, const QString& key) const {
    const auto s = m_sections.find(section.toCaseFolded());
    return s != m_sections.end() && s->second.count(key.toCaseFolded()) != 0;
}

int MemorySettingsStore::keyCount() const {
    int n = 0;
    for (const auto& [name, keys] : m_sections)
        n += static_cast<int>(keys.size());
    return n;
}

} // namespace corvalen::platform
