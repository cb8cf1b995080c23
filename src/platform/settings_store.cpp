/*
 * Keeps settings either in an INI file through IniDocument or in nested maps for tests, both
 * checking names and values with unstorableReason before any change. The file store answers reads
 * from the last document it read or wrote. Each change goes through change(), which reads the file
 * afresh and applies an edit that reports whether anything differs. Only then does it make the
 * folder and replace the whole file, readable and writable by its owner alone. The memory store
 * folds names by trimming and case folding and trims values.
 */
#include "settings_store.h"

#include "durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::platform {

namespace {

// Either character would break the line in the file.
bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// "  Radio " and "radio" fold to the same map key.
QString folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// The file as a document; a missing file is an empty one.
Result readDocument(const QString& path, IniDocument& document) {
    QFile file(path);
    // A first start has no file: an empty document, and success.
    if (!file.exists()) {
        document = IniDocument();
        return Result::success();
    }
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray text = file.readAll();
    // readAll reports nothing itself; the device's error state shows a read that stopped partway.
    if (file.error() != QFileDevice::NoError)
        return Result::failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    document = IniDocument::fromText(text);
    return Result::success();
}

// An empty name must never stand for "every section".
QString sectionProblem(const QString& section) {
    // Blank-only names count as empty, since names are trimmed.
    if (section.trimmed().isEmpty())
        return QStringLiteral("a setting needs a section name");
    if (holdsLineBreak(section))
        return QStringLiteral("a section name cannot hold a line break");
    return {};
}

} // namespace

QString unstorableReason(const QString& section, const QString& key, const QString& value) {
    if (const QString problem = sectionProblem(section); !problem.isEmpty())
        return problem;
    // removeKey passes no value, and the default empty one passes the value check.
    if (key.trimmed().isEmpty())
        return QStringLiteral("a setting needs a key name");
    if (holdsLineBreak(key))
        return QStringLiteral("a key name cannot hold a line break");
    // Checked after trimming, so leading blanks do not hide a ";": "  ;x" is refused.
    const QString k = key.trimmed();
    if (k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) || k.startsWith(QLatin1Char('#')) ||
        k.startsWith(QLatin1Char('[')))
        return QStringLiteral("the key name \"%1\" cannot be written to the settings file").arg(k);
    if (holdsLineBreak(value))
        return QStringLiteral("the value of %1 cannot hold a line break").arg(k);
    return {};
}

IniSettingsStore::IniSettingsStore(QString path) : m_path(std::move(path)) {
    // readDocument leaves the document untouched on failure, so m_document stays empty and every
    // read gives "".
    if (const Result loaded = readDocument(m_path, m_document); !loaded)
        m_loadError = loaded.error();
}

QString IniSettingsStore::read(const QString& section, const QString& key) const {
    // A missing entry reads as "".
    return m_document.value(section, key).value_or(QString());
}

template <typename Edit> Result IniSettingsStore::change(Edit edit) {
    IniDocument now;
    // Even when the constructor failed, a file readable now lets changes through, and m_document
    // is refreshed from it.
    if (Result loaded = readDocument(m_path, now); !loaded)
        return loaded;
    // Nothing to write: the fresh read still becomes what reads return, and the file is not
    // touched.
    if (!edit(now)) {
        m_document = std::move(now);
        return Result::success();
    }
    // A first start finds no folder yet.
    if (const QString folder = QFileInfo(m_path).absolutePath(); !QDir().mkpath(folder))
        return Result::failure(QStringLiteral("cannot make the folder %1 for the settings file").arg(folder));
    // The file holds the callsign service's password: for its owner's eyes only.
    if (Result saved = saveWholeFile(m_path, now.toText(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        !saved)
        return saved;
    // Only after a successful save; on any failure, reads keep the document from before.
    m_document = std::move(now);
    return Result::success();
}

Result IniSettingsStore::save(const QString& section, const QString& key, const QString& value) {
    if (const QString reason = unstorableReason(section, key, value); !reason.isEmpty())
        return Result::failure(reason);
    return change([&](IniDocument& d) {
        // A missing key never compares equal, so it is written even with a blank value; an
        // unchanged value writes nothing.
        if (d.value(section, key) == value.trimmed())
            return false;
        d.setValue(section, key, value);
        return true;
    });
}

Result IniSettingsStore::saveAll(const std::vector<SettingsValue>& values) {
    // Every value is checked before any is applied: one bad name or value refuses the whole batch.
    for (const SettingsValue& v : values)
        if (const QString reason = unstorableReason(v.section, v.key, v.value); !reason.isEmpty())
            return Result::failure(reason);
    // One document, one whole-file replace: the file holds all of them or none.
    return change([&](IniDocument& d) {
        bool changed = false;
        for (const SettingsValue& v : values) {
            // Three values with one of them new still make a single write; none new makes none.
            if (d.value(v.section, v.key) == v.value.trimmed())
                continue;
            d.setValue(v.section, v.key, v.value);
            changed = true;
        }
        return changed;
    });
}

Result IniSettingsStore::removeKey(const QString& section, const QString& key) {
    if (const QString reason = unstorableReason(section, key); !reason.isEmpty())
        return Result::failure(reason);
    // The edit's answer decides whether the file is written: removing an absent key writes nothing
    // and succeeds.
    return change([&](IniDocument& d) { return d.removeKey(section, key); });
}

Result IniSettingsStore::removeSection(const QString& section) {
    if (const QString reason = sectionProblem(section); !reason.isEmpty())
        return Result::failure(reason);
    return change([&](IniDocument& d) { return d.removeSection(section); });
}

QString MemorySettingsStore::read(const QString& section, const QString& key) const {
    const auto s = m_sections.find(folded(section));
    if (s == m_sections.end())
        return {};
    const auto k = s->second.find(folded(key));
    return k == s->second.end() ? QString() : k->second;
}

Result MemorySettingsStore::save(const QString& section, const QString& key, const QString& value) {
    if (const QString reason = unstorableReason(section, key, value); !reason.isEmpty())
        return Result::failure(reason);
    // Stored under folded names with the value trimmed, as read() expects.
    m_sections[folded(section)][folded(key)] = value.trimmed();
    return Result::success();
}

Result MemorySettingsStore::saveAll(const std::vector<SettingsValue>& values) {
    for (const SettingsValue& v : values)
        if (const QString reason = unstorableReason(v.section, v.key, v.value); !reason.isEmpty())
            return Result::failure(reason);
    // Checked in full first, so a refused batch leaves the maps as they were.
    for (const SettingsValue& v : values)
        m_sections[folded(v.section)][folded(v.key)] = v.value.trimmed();
    return Result::success();
}

Result MemorySettingsStore::removeKey(const QString& section, const QString& key) {
    if (const QString reason = unstorableReason(section, key); !reason.isEmpty())
        return Result::failure(reason);
    const auto s = m_sections.find(folded(section));
    // An absent section or key changes nothing and still succeeds.
    if (s != m_sections.end())
        s->second.erase(folded(key));
    return Result::success();
}

Result MemorySettingsStore::removeSection(const QString& section) {
    if (const QString reason = sectionProblem(section); !reason.isEmpty())
        return Result::failure(reason);
    m_sections.erase(folded(section));
    return Result::success();
}

bool MemorySettingsStore::contains(const QString& section, const QString& key) const {
    const auto s = m_sections.find(folded(section));
    return s != m_sections.end() && s->second.count(folded(key)) != 0;
}

int MemorySettingsStore::keyCount() const {
    int n = 0;
    // Counts keys across all sections; an emptied section counts zero.
    for (const auto& [name, keys] : m_sections)
        n += static_cast<int>(keys.size());
    return n;
}

} // namespace corvalen::platform
