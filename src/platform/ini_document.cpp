/*
 * Holds an INI file as a vector of lines, each classified once as a section header, an entry or
 * other text, with its folded name and trimmed value cached beside the text. toText writes the
 * stored texts back as they are, so only lines that setValue adds or rewrites differ from the
 * input. Lookups and edits walk the lines in order and track whether the last header matched the
 * wanted section, so every block of a section that appears several times takes part. endOfBlock
 * bounds a block at the next header or the end of the file.
 */
#include "ini_document.h"

#include <QStringList>

namespace corvalen::platform {

namespace {

// Stored names and looked-up names both pass through here, which makes names compare without
// regard to case or surrounding blanks.
QString folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

bool isBlankOrComment(const QString& trimmed) {
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

IniDocument::Line IniDocument::classify(QString text) {
    Line line;
    const QString trimmed = text.trimmed();
    if (!isBlankOrComment(trimmed)) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // Only a comment or blanks may follow the first "]": "[a] x" has no "=" and stays other
        // text, while "[a]=b" falls through and becomes an entry named "[a]".
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0 &&
            isBlankOrComment(trimmed.mid(close + 1).trimmed())) {
            line.kind = Kind::Section;
            line.name = folded(trimmed.mid(1, close - 1));
        } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq > 0) {
            line.name = folded(text.left(eq));
            if (!line.name.isEmpty()) {
                line.kind = Kind::Entry;
                line.value = text.mid(eq + 1).trimmed();
            }
        }
    }
    // The line keeps its own blanks, which is what toText writes back.
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::fromText(const QByteArray& text) {
    IniDocument doc;
    const QString all = QString::fromUtf8(text); // skips a byte order mark
    // One CR LF anywhere makes every line end in CR LF on writing; mixed line ends are not kept
    // line by line.
    doc.m_crlf = all.contains(QStringLiteral("\r\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    // Text ending in "\n" splits into a final empty string; dropping it keeps a blank line from
    // being added on each round trip. Empty input gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        doc.m_lines.push_back(classify(std::move(l)));
    }
    return doc;
}

QByteArray IniDocument::toText() const {
    const QLatin1String end(m_crlf ? "\r\n" : "\n");
    QString out;
    // Every line, the last too, gets a line end, so text without a final newline gains one.
    for (const Line& l : m_lines)
        out += l.text + end;
    return out.toUtf8();
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const QString s = folded(section);
    const QString k = folded(key);
    bool inSection = false;
    for (const Line& l : m_lines) {
        // inSection starts false, so entries above the first header are never found; the first
        // match in file order wins, even over a later block of the same section.
        if (l.kind == Kind::Section)
            inSection = l.name == s;
        else if (inSection && l.kind == Kind::Entry && l.name == k)
            return l.value;
    }
    return std::nullopt;
}

std::size_t IniDocument::endOfBlock(std::size_t header) const {
    // Gives m_lines.size() when the block runs to the end of the file.
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& text) {
    const QString value = text.trimmed(); // as it will read back
    const QString s = folded(section);
    const QString k = folded(key);
    std::optional<std::size_t> firstHeader;
    // Every block of the section is searched before anything is added, so a key found in a second
    // "[s]" block is changed there, and a new line goes only into the first block.
    for (std::size_t h = 0; h < m_lines.size(); ++h) {
        if (m_lines[h].kind != Kind::Section || m_lines[h].name != s)
            continue;
        if (!firstHeader)
            firstHeader = h;
        const std::size_t end = endOfBlock(h);
        for (std::size_t i = h + 1; i < end; ++i) {
            Line& l = m_lines[i];
            if (l.kind == Kind::Entry && l.name == k) {
                // The key keeps the spelling the file gave it.
                l.text = l.text.left(l.text.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
                l.value = value;
                return;
            }
        }
    }
    Line entry = classify(key.trimmed() + QLatin1Char('=') + value);
    if (firstHeader) {
        // After the block's last entry, so that comments heading the next section stay with it.
        std::size_t at = *firstHeader + 1;
        // Only entries move the insertion point: for "[s]", "a=1", "", "; next" the new entry goes
        // right after "a=1".
        for (std::size_t i = at; i < endOfBlock(*firstHeader); ++i) {
            if (m_lines[i].kind == Kind::Entry)
                at = i + 1;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
        return;
    }
    // A blank line separates the new section from text above it; an empty document or one ending
    // in a blank line gets none.
    if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
        m_lines.push_back(classify(QString()));
    // The header keeps the caller's spelling, trimmed.
    m_lines.push_back(classify(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
    m_lines.push_back(std::move(entry));
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    const QString s = folded(section);
    const QString k = folded(key);
    bool inSection = false;
    bool removed = false;
    // i advances only when nothing was erased, since erasing moves the next line to i; headers are
    // never erased here, so inSection stays current.
    for (std::size_t i = 0; i < m_lines.size();) {
        const Line& l = m_lines[i];
        if (l.kind == Kind::Section)
            inSection = l.name == s;
        if (inSection && l.kind == Kind::Entry && l.name == k) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool IniDocument::removeSection(const QString& section) {
    const QString s = folded(section);
    bool removed = false;
    // After an erase h points at the line that followed the block, so later blocks of the same
    // section are found and removed too.
    for (std::size_t h = 0; h < m_lines.size();) {
        if (m_lines[h].kind != Kind::Section || m_lines[h].name != s) {
            ++h;
            continue;
        }
        std::size_t end = endOfBlock(h);
        // Comments and blank lines just above the next section belong to that section.
        if (end < m_lines.size()) {
            while (end > h + 1 && m_lines[end - 1].kind == Kind::Other &&
                   isBlankOrComment(m_lines[end - 1].text.trimmed()))
                --end;
        }
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(h),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
    }
    return removed;
}

} // namespace corvalen::platform
