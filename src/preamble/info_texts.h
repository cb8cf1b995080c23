#pragma once

#include "platform/result.h"

#include <memory>
#include <optional>
#include <QSet>
#include <QString>
#include <QTextDocument>

namespace corvalen::preamble {

// The two texts the panel shows: the preamble read aloud to open the net and the operating
// instructions.
enum class InfoText { Preamble, Instructions };

// What the panel is to show for a text: the operator's formatted copy when it exists and can be
// read, else the plain file as plain text. Neither when the text is missing: the panel then stays
// as it was.
struct ShownText {
    std::unique_ptr<QTextDocument> formatted;
    std::optional<QString> plain;
    // For the status line, once: a formatted copy that could not be read was set aside.
    QString notice;

    bool empty() const { return !formatted && !plain; }
};

// The preamble and instructions as the per-user data folder holds them: the plain files the
// server keeps current (read only here) and the formatted copies the operator saves. Nothing here
// touches the station file.
class InfoTexts {
public:
    explicit InfoTexts(QString dataFolder);

    QString plainFile(InfoText text) const;
    QString formattedCopy(InfoText text) const;

    // A formatted copy that is not RTF (damaged, or some other file under its name) must not
    // blank the panel and must not be lost: it is renamed aside (never deleted), the plain text
    // shown in its place, and the notice given the first time only.
    ShownText load(InfoText text);

    // Writes `document` whole as the text's formatted copy: a failure midway leaves the old copy.
    platform::Result save(InfoText text, const QTextDocument& document) const;

private:
    QString setAside(const QString& copy);

    QString m_dataFolder;
    QSet<QString> m_reported; // copies already said to be unreadable (one that could not be renamed)
};

// A free name beside `path` for a file kept aside: "<path>.damaged", else "<path>.damaged.2", ...
QString asideName(const QString& path);

} // namespace corvalen::preamble
