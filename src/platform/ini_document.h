#pragma once

#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

namespace corvalen::platform {

// The text of an INI file as people edit it by hand, kept line by line so that a change rewrites
// one line and leaves every other line (comments, blank lines, odd lines) as it was.
//
// Rules:
// - "[name]" starts a section (a comment may follow it on its line); "key=value" is an entry of
//   the section above it. The value is everything after the first "=", surrounding blanks
//   trimmed; commas, semicolons, quotes and backslashes are plain characters.
// - A line whose first non-blank character is ";" or "#" is a comment. Any other line without
//   "=" is kept and otherwise ignored, as are entries above the first section.
// - Section and key names compare without regard to letter case. Sections that differ only in
//   case are one section; when a key appears more than once, the first occurrence wins.
class IniDocument {
public:
    // Reads UTF-8 text (a byte order mark is skipped; CR LF line ends are kept on writing).
    static IniDocument fromText(const QByteArray& text);
    QByteArray toText() const;

    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets the first occurrence of the key, or adds it after the last entry of the section's first
    // block, or adds the section at the end of the file. The value is kept trimmed, as it reads
    // back. Names and value must be storable (see unstorableReason in settings_store.h).
    void setValue(const QString& section, const QString& key, const QString& value);

    // Remove every occurrence; false when there was none.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QString text;
        Kind kind = Kind::Other;
        QString name;  // section or key name, case-folded
        QString value; // of an entry
    };

    static Line classify(QString text);
    // Index of the first line after the block that starts at the header `header`.
    std::size_t endOfBlock(std::size_t header) const;

    std::vector<Line> m_lines;
    bool m_crlf = false;
};

} // namespace corvalen::platform
