/*
 * Turns RTF bytes into a QTextDocument in one pass: the tokenizer hands each token to
 * Reader::token, which keeps a stack of groups, each carrying the character formatting and the
 * destination its text goes to. Text in the font and colour tables fills lookup tables instead of
 * the document. Text in the body collects in a pending run, which is inserted with a single format
 * when the formatting changes, at a paragraph and at the end. Group depth, table sizes and font
 * name length are capped, so a damaged file cannot grow them without bound. readRtf rejects only
 * bytes that do not start as RTF and otherwise returns whatever could be read.
 */
#include "rtf_reader.h"

#include "rtf_tokens.h"
#include "rtf_words.h"

#include <algorithm>
#include <array>
#include <QColor>
#include <QHash>
#include <QTextCursor>
#include <vector>

namespace corvalen::preamble {

namespace {

// Where a group's characters go: the body, one of the two tables, or nowhere.
enum class Destination { Text, FontTable, ColourTable, Skipped };

// Character formatting as RTF keeps it: indexes into the tables, the size in half-points.
struct CharState {
    int font = -1; // -1: the default font (\deff)
    int halfPoints = 24;
    int colour = 0; // 0: the reader's own colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharState&) const = default;
};

// One level of braces. A new group starts as a copy of its parent, so formatting set inside a
// group ends at its closing brace.
struct Group {
    CharState chars;
    Destination destination = Destination::Text;
    int unicodeFallback = 1; // \ucN: characters that follow each \uN as its fallback
};

constexpr int kMaxTableEntries = 4096;
constexpr int kMaxFontNameLength = 256;

class Reader {
public:
    explicit Reader(QTextDocument& document) : m_cursor(&document) { m_groups.push_back(Group{}); }

    void read(QByteArrayView bytes);

private:
    Group& group() { return m_groups.back(); }
    void token(const RtfToken& t);
    void word(QByteArrayView name, bool hasParam, int param);
    void character(QChar c);
    void openGroup();
    void closeGroup();
    void flush();
    void paragraph();
    void finish();
    QTextCharFormat format(const CharState& s) const;

    QTextCursor m_cursor;
    std::vector<Group> m_groups;
    int m_groupsTooDeep = 0;      // groups opened below the depth limit, passed over
    bool m_ignorableNext = false; // \* seen: the group's destination is skipped
    // Whether the previous token opened a group; \* counts only as the very first thing in a
    // group.
    bool m_groupJustOpened = false;
    int m_fallbackToSkip = 0;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    // The font table entry being read: \fN sets its number, and its name builds up until ';'.
    int m_fontNumber = 0;
    QString m_fontName;
    std::vector<QColor> m_colours;
    // Components of the colour table entry being read; -1 marks one not given yet.
    std::array<int, 3> m_rgb = {-1, -1, -1};
    // Characters not yet inserted, all in the formatting m_pendingChars, so runs go into the
    // document whole rather than one character at a time.
    QString m_pending;
    CharState m_pendingChars;
    // Set by \par and cleared by any shown character, so finish() knows whether the text ended on
    // a paragraph mark.
    bool m_endedWithParagraph = false;
};

void Reader::read(QByteArrayView bytes) {
    RtfTokenizer tokens(bytes);
    for (RtfToken t = tokens.next(); t.kind != RtfToken::Kind::End; t = tokens.next())
        token(t);
    finish();
}

void Reader::token(const RtfToken& t) {
    using Kind = RtfToken::Kind;
    const bool firstInGroup = m_groupJustOpened;
    m_groupJustOpened = t.kind == Kind::GroupStart;
    // Braces are handled even while groups are passed over for depth, so the count of too-deep
    // groups stays matched; every other token is dropped while that count is above zero.
    if (t.kind == Kind::GroupStart || t.kind == Kind::GroupEnd) {
        m_fallbackToSkip = 0;
        t.kind == Kind::GroupStart ? openGroup() : closeGroup();
        return;
    }
    if (m_groupsTooDeep > 0)
        return;
    if (t.kind == Kind::Text) {
        QByteArrayView text = t.text;
        const qsizetype skipped = std::min<qsizetype>(m_fallbackToSkip, text.size());
        m_fallbackToSkip -= static_cast<int>(skipped);
        for (char b : text.sliced(skipped))
            character(fromCodePage(static_cast<unsigned char>(b)));
        return;
    }
    // A non-text token such as \'e9 counts as one fallback character.
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    switch (t.kind) {
    case Kind::Word:
        word(t.name, t.hasParam, t.param);
        break;
    case Kind::Byte:
        character(fromCodePage(t.param));
        break;
    case Kind::Symbol:
        if (t.symbol == '*')
            m_ignorableNext = firstInGroup; // elsewhere it marks nothing, and must not hide the group
        else if (t.symbol == '\n')
            word("par", false, 0);
        else if (t.symbol == '~')
            character(QChar(0x00A0));
        else if (t.symbol == '_')
            character(QChar(0x2011));
        else if (t.symbol == '\\' || t.symbol == '{' || t.symbol == '}')
            character(QLatin1Char(t.symbol));
        break; // \- (an optional hyphen) and the rest show nothing
    default:
        break;
    }
}

void Reader::openGroup() {
    // Past kMaxRtfDepth, and inside any group already too deep, only the counter moves and nothing
    // is pushed.
    if (m_groupsTooDeep > 0 || static_cast<int>(m_groups.size()) >= kMaxRtfDepth) {
        ++m_groupsTooDeep;
        return;
    }
    // The child starts as a copy of its parent's state, destination included, so an entry group
    // inside the font table still feeds the table.
    m_groups.push_back(group());
}

void Reader::closeGroup() {
    // A \* that no word followed does not carry over past the group's end.
    m_ignorableNext = false;
    if (m_groupsTooDeep > 0) {
        --m_groupsTooDeep;
        return;
    }
    if (m_groups.size() <= 1)
        return; // a stray closing brace
    if (group().destination == Destination::FontTable && !m_fontName.isEmpty())
        character(QLatin1Char(';')); // an entry its writer did not end with ";"
    m_groups.pop_back();
}

void Reader::word(QByteArrayView name, bool hasParam, int param) {
    Group& g = group();
    // \* right after '{', or a known destination word, turns the whole group to Skipped; child
    // groups copy that, so everything nested inside is passed over too.
    if (m_ignorableNext || isSkippedDestination(name)) {
        m_ignorableNext = false;
        g.destination = Destination::Skipped;
        return;
    }
    if (g.destination == Destination::Skipped)
        return;
    // A flag word with no parameter or a non-zero one turns on: \b and \b1 set bold, \b0 clears
    // it.
    const bool on = !hasParam || param != 0;
    if (name == "fonttbl")
        g.destination = Destination::FontTable;
    else if (name == "colortbl")
        g.destination = Destination::ColourTable;
    else if (name == "uc")
        g.unicodeFallback = std::clamp(param, 0, 16);
    else if (name == "u" && hasParam && param >= -32768 && param <= 65535) {
        character(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        m_fallbackToSkip = g.unicodeFallback;
    } else if (g.destination == Destination::FontTable) {
        if (name == "f" && hasParam)
            m_fontNumber = param;
    } else if (g.destination == Destination::ColourTable) {
        const int component = name == "red" ? 0 : name == "green" ? 1 : name == "blue" ? 2 : -1;
        if (component >= 0)
            m_rgb[component] = std::clamp(param, 0, 255);
    } else if (name == "par") {
        paragraph();
    } else if (const char16_t c = namedCharacter(name)) {
        character(QChar(c));
    } else if (name == "deff" && hasParam) {
        m_defaultFont = param;
    } else if (name == "plain") {
        // Resets to the defaults, which include the default font (-1) and 24 half-points.
        g.chars = CharState{};
    } else if (name == "b") {
        g.chars.bold = on;
    } else if (name == "i") {
        g.chars.italic = on;
    } else if (name == "ul") {
        g.chars.underline = on;
    } else if (name == "ulnone") {
        g.chars.underline = false;
    } else if (name == "fs" && hasParam && param > 0) {
        // Zero and negative sizes are ignored, and the previous size stays.
        g.chars.halfPoints = std::min(param, 3276); // QFont's largest point size, doubled
    } else if (name == "cf" && hasParam) {
        g.chars.colour = param;
    } else if (name == "f" && hasParam) {
        g.chars.font = param;
    }
}

void Reader::character(QChar c) {
    // Only body text reaches the pending run; table text builds entries and skipped text is
    // dropped.
    switch (group().destination) {
    case Destination::Skipped:
        return;
    case Destination::FontTable:
        if (c != QLatin1Char(';')) {
            if (m_fontName.size() < kMaxFontNameLength)
                m_fontName.append(c);
        } else {
            // Past 4096 distinct numbers, new fonts are dropped, but a number already present may
            // still be redefined.
            if (m_fonts.size() < kMaxTableEntries || m_fonts.contains(m_fontNumber))
                m_fonts.insert(m_fontNumber, m_fontName.trimmed());
            m_fontName.clear();
        }
        return;
    case Destination::ColourTable:
        if (c == QLatin1Char(';') && static_cast<int>(m_colours.size()) < kMaxTableEntries) {
            // An entry with no component given, like the empty first entry of a typical table,
            // becomes an invalid colour, which format() treats as the reader's own colour; the
            // missing components of a given entry count as 0.
            const bool given = m_rgb != std::array<int, 3>{-1, -1, -1};
            m_colours.push_back(
                given ? QColor(std::max(m_rgb[0], 0), std::max(m_rgb[1], 0), std::max(m_rgb[2], 0))
                      : QColor());
            m_rgb = {-1, -1, -1};
        }
        return;
    case Destination::Text:
        break;
    }
    // Control characters and the other refused values are dropped only after the table handling,
    // so they never reach the document.
    if (!isShowable(c.unicode()))
        return;
    m_endedWithParagraph = false;
    // A change of formatting closes the current run: "a{\b b}c" gives three runs.
    if (m_pendingChars != group().chars)
        flush();
    m_pendingChars = group().chars;
    m_pending.append(c);
}

void Reader::flush() {
    if (!m_pending.isEmpty())
        m_cursor.insertText(m_pending, format(m_pendingChars));
    m_pending.clear();
}

void Reader::paragraph() {
    if (group().destination != Destination::Text)
        return;
    flush();
    // The new block gets the character format in force at the \par.
    m_cursor.insertBlock(QTextBlockFormat(), format(group().chars));
    m_endedWithParagraph = true;
}

void Reader::finish() {
    // Pending text goes in before the last paragraph mark is removed, so the deletion takes the
    // block separator and not a character: "A\par B\par" leaves two paragraphs, not three.
    flush();
    // Writers end every paragraph with \par, the last one too: it opens no new paragraph.
    if (m_endedWithParagraph)
        m_cursor.deletePreviousChar();
}

QTextCharFormat Reader::format(const CharState& s) const {
    QTextCharFormat f;
    // A font index of -1 stands for \deff; an index with no table entry, or one with an empty
    // name, leaves the family unset.
    const auto font = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
    if (font != m_fonts.constEnd() && !font->isEmpty())
        f.setFontFamilies({*font});
    // Half-points become points: \fs21 gives 10.5 points.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // Colour 0, an index outside the table, or one naming an invalid entry leaves the foreground
    // unset, so the text takes the view's own colour.
    if (s.colour > 0 && s.colour < static_cast<int>(m_colours.size()) && m_colours[s.colour].isValid())
        f.setForeground(m_colours[s.colour]);
    return f;
}

// Leading white space is forgiven; anything else before "{\\rtf" means another kind of file.
bool startsAsRtf(QByteArrayView bytes) {
    return bytes.trimmed().startsWith("{\\rtf");
}

} // namespace

platform::Expected<std::unique_ptr<QTextDocument>> readRtf(QByteArrayView bytes) {
    if (!startsAsRtf(bytes))
        return platform::Expected<std::unique_ptr<QTextDocument>>::failure(
            QStringLiteral("not rich text (RTF): it does not begin with {\\rtf"));
    auto document = std::make_unique<QTextDocument>();
    // Undo is off while the document is built, so the load leaves no undo steps behind.
    document->setUndoRedoEnabled(false);
    Reader(*document).read(bytes);
    document->setUndoRedoEnabled(true);
    return document;
}

} // namespace corvalen::preamble
