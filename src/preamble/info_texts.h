#pragma once

#include "platform/result.h"

#include <array>
#include <memory>
#include <optional>
#include <QSet>
#include <QString>
#include <QTextDocument>

namespace corvalen::preamble {

// The two texts the panel shows: the preamble read aloud to open the net and the operating
// instructions.
enum class InfoText { Preamble, Instructions };

// How much of a text the panel shows. Laying a text out costs more than its size, and badly so
// for many paragraphs or a long run without a space (an instructions file of 800,000 empty
// paragraphs kept the main window from showing for minutes, one word of 64,000 letters takes a
// second): past any of these the panel shows the start of the text and says so. A text of the net
// is a few pages.
struct ShownLimits {
    qint64 plainBytes = 64 * 1024;     // read of a plain file
    qint64 formattedBytes = 64 * 1024; // read of a formatted copy (its markup counts too)
    int characters = 64 * 1024;        // shown
    int paragraphs = 2000;
    int paragraphLength = 4000; // characters
};

// What the panel is to show for a text: the operator's formatted copy when it exists and can be
// read, else the plain file as plain text. Neither when the text is missing: the panel then stays
// as it was.
struct ShownText {
    std::unique_ptr<QTextDocument> formatted;
    std::optional<QString> plain;
    // For the status line, once: a formatted copy that could not be read was set aside; or the
    // text is too long and only its start is shown (said at each showing).
    QString notice;
    bool cutShort = false;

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
    // A text last shown cut short is not saved: its copy would lose the rest.
    platform::Result save(InfoText text, const QTextDocument& document) const;

private:
    QString setAside(const QString& copy);
    void cutShort(ShownText& shown, const QString& file, bool wholeFileRead) const;

    QString m_dataFolder;
    const ShownLimits m_limits;
    std::array<bool, 2> m_cutShort{}; // by InfoText: last shown cut short
    QSet<QString> m_reported;         // copies already said to be unreadable (one that could not be renamed)
};

// A free name beside `path` for a file kept aside: "<path>.damaged", else "<path>.damaged.2", ...
QString asideName(const QString& path);

} // namespace corvalen::preamble
