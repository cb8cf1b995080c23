// Reads arbitrary bytes as a hand-edited settings file, changes one entry, and checks what a change
// may and may not do: the changed entry reads back as written, from the document and from the
// text written for it; every other entry the file held reads back as before.
#include "platform/ini_document.h"
#include "platform/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QStringList>
#include <utility>
#include <vector>

using corvalen::platform::IniDocument;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Section and key names that the input itself uses, so the change lands among them.
std::vector<std::pair<QString, QString>> namesIn(const QByteArray& bytes) {
    std::vector<std::pair<QString, QString>> names;
    QString section;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (line.contains(QLatin1Char('=')) && !section.isEmpty())
            names.emplace_back(section, line.left(line.indexOf(QLatin1Char('='))).trimmed());
        if (names.size() >= 16)
            break;
    }
    names.emplace_back(QStringLiteral("Options"), QStringLiteral("Disable_AI"));
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument doc = IniDocument::fromText(bytes);
    const auto names = namesIn(bytes);

    std::vector<std::optional<QString>> before;
    for (const auto& [section, key] : names)
        before.push_back(doc.value(section, key));

    const auto& [section, key] = names[size % names.size()];
    const QString value = QStringLiteral("SMITH, JR ; #1");
    if (!corvalen::platform::unstorableReason(section, key, value).isEmpty())
        return 0;
    doc.setValue(section, key, value);
    check(doc.value(section, key) == value);

    const IniDocument again = IniDocument::fromText(doc.toText());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [s, k] = names[i];
        const bool changed =
            s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0;
        const std::optional<QString> expected = changed ? std::optional<QString>(value) : before[i];
        check(doc.value(s, k) == expected);
        check(again.value(s, k) == expected);
    }
    return 0;
}
