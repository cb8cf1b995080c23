#pragma once

#include "ini_document.h"
#include "result.h"

#include <map>
#include <QString>
#include <vector>

namespace corvalen::platform {

// One value of a change that is kept whole (saveAll).
struct SettingsValue {
    QString section;
    QString key;
    QString value;
};

// The per-user settings store: section -> key -> text. Section and key names compare without
// regard to letter case; a missing entry reads as ""; values are kept with surrounding blanks
// trimmed. Every change says whether it was stored: removing what is not there succeeds; a name
// or value the store cannot keep, or a store that cannot be written, fails with the reason.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& key) const = 0;
    virtual Result save(const QString& section, const QString& key, const QString& value) = 0;
    // Keeps every value or none: one the store cannot keep, or a store that cannot be written,
    // leaves all of them as they were (totals and the record of what they count go together).
    virtual Result saveAll(const std::vector<SettingsValue>& values) = 0;
    virtual Result removeKey(const QString& section, const QString& key) = 0;
    virtual Result removeSection(const QString& section) = 0;
};

// Why a section, key and value cannot be kept, one line each in a file edited by hand; "" when
// they can. Names may not be empty or hold line breaks; a key may not hold "=" nor begin with ";",
// "#" or "["; a value may not hold a line break.
QString unstorableReason(const QString& section, const QString& key, const QString& value = QString());

// The store as an INI file (rules in ini_document.h). The file is read once when the store is
// made; each change reads it again first, so lines edited by hand meanwhile are kept, then
// replaces it whole (its folder made when missing). Changes made by hand while the program runs
// show at the next start.
class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(QString path);

    // Why the file could not be read when the store was made ("" when it could, or was missing).
    // Such a store reads as empty; a change is refused while the file cannot be read, so a file
    // that is there is never replaced by one that lacks its lines.
    const QString& loadError() const { return m_loadError; }

    QString read(const QString& section, const QString& key) const override;
    Result save(const QString& section, const QString& key, const QString& value) override;
    Result saveAll(const std::vector<SettingsValue>& values) override;
    Result removeKey(const QString& section, const QString& key) override;
    Result removeSection(const QString& section) override;

private:
    // Applies `edit` to the file as it is now; writes it back when `edit` changed something.
    template <typename Edit> Result change(Edit edit);

    QString m_path;
    IniDocument m_document;
    QString m_loadError;
};

// An in-memory store with the same rules, for tests.
class MemorySettingsStore final : public SettingsStore {
public:
    QString read(const QString& section, const QString& key) const override;
    Result save(const QString& section, const QString& key, const QString& value) override;
    Result saveAll(const std::vector<SettingsValue>& values) override;
    Result removeKey(const QString& section, const QString& key) override;
    Result removeSection(const QString& section) override;

    bool contains(const QString& section, const QString& key) const;
    int keyCount() const;

private:
    std::map<QString, std::map<QString, QString>> m_sections; // folded names
};

} // namespace corvalen::platform
