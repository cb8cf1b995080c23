#pragma once

#include <map>
#include <memory>
#include <optional>
#include <QString>

class QSettings;

namespace corvalen::platform {

// The per-user settings store: section -> key -> text. Section and key names compare without
// regard to letter case; a missing entry reads as ""; removing what is not there is ignored.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& key) const = 0;
    virtual void save(const QString& section, const QString& key, const QString& value) = 0;
    virtual void removeKey(const QString& section, const QString& key) = 0;
    virtual void removeSection(const QString& section) = 0;
};

// "True"/"False" in any letter case; anything else is not a Boolean.
std::optional<bool> parseBoolean(const QString& text);
QString booleanText(bool value);

// The store as an INI file, one group per section, written through at every change.
class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(const QString& path);
    ~IniSettingsStore() override;

    QString read(const QString& section, const QString& key) const override;
    void save(const QString& section, const QString& key, const QString& value) override;
    void removeKey(const QString& section, const QString& key) override;
    void removeSection(const QString& section) override;

private:
    QString storedSection(const QString& section) const;
    QString storedKey(const QString& storedSection, const QString& key) const;

    std::unique_ptr<QSettings> m_settings;
};

// An in-memory store with the same rules, for tests.
class MemorySettingsStore final : public SettingsStore {
public:
    QString read(const QString& section, const QString& key) const override;
    void save(const QString& section, const QString& key, const QString& value) override;
    void removeKey(const QString& section, const QString& key) override;
    void removeSection(const QString& section) override;

    bool contains(const QString& section, const QString& key) const;
    int keyCount() const;

private:
    std::map<QString, std::map<QString, QString>> m_sections; // folded names
};

} // namespace corvalen::platform
