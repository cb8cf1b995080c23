/*
 * Writes a QTextDocument as RTF. Encoder walks each block's fragments, turns each fragment's
 * character format into table indexes, and emits only the control words that differ from the
 * previous run, followed by the escaped text. Fonts and colours join their tables as the body
 * meets them, so the header holding both tables is built last and placed before the body. saveRtf
 * hands the finished bytes to the platform's whole-file save.
 */
#include "rtf_writer.h"

#include "platform/durable_file.h"
#include "platform/text_codec.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFragment>
#include <vector>

namespace corvalen::preamble {

namespace {

// What the writer says about a run of characters: indexes into its tables, size in half-points.
struct RunFormat {
    int font = 0;
    int halfPoints = 24;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class Encoder {
public:
    // Entry 0 of each table is fixed before any run: font 0 is the document's default family, and
    // colour 0 is written as the empty first entry of the colour table.
    explicit Encoder(const QTextDocument& document) : m_document(document) {
        m_fonts.push_back(document.defaultFont().family());
        m_colours.push_back(QColor()); // 0: the reader's own text colour
    }

    QByteArray encode();

private:
    RunFormat runFormat(const QTextCharFormat& f);
    void changeTo(const RunFormat& next);
    void text(const QString& s);
    QByteArray header() const;

    const QTextDocument& m_document;
    std::vector<QString> m_fonts;
    std::vector<QColor> m_colours;
    // Starts as font 0 at 24 half-points with no flag on, matching the "\f0\fs24 " that opens the
    // body, so the first run writes only what differs.
    RunFormat m_current;
    QByteArray m_body;
};

// Returns the position of `value` in the table after a linear scan, appending it first when it is
// absent.
int indexOf(auto& list, const auto& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value)
            return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size() - 1);
}

// Text as RTF bytes: markup characters escaped, Windows-1252 letters as \'hh, the rest as \uN with
// "?" for readers without Unicode. Controls other than the tab have no place in a paragraph's text
// and are left out.
void appendText(QByteArray& out, const QString& s) {
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c == 0x2029) {
            out += "\\par ";
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const QByteArray b = platform::toWindows1252(QString(ch)); b != "?") {
            out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
        }
    }
}

} // namespace

RunFormat Encoder::runFormat(const QTextCharFormat& f) {
    RunFormat r;
    const QStringList families = f.fontFamilies().toStringList();
    QString family = families.isEmpty() ? m_document.defaultFont().family() : families.first();
    // These characters would end or break the font table entry; the reader ends an entry at ';'.
    family.remove(QLatin1Char(';'))
        .remove(QLatin1Char('{'))
        .remove(QLatin1Char('}'))
        .remove(QLatin1Char('\\'));
    r.font = indexOf(m_fonts, family);
    // A size not set on the fragment falls back to the document's default font, and then to 12
    // points when that is not positive.
    double points =
        f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : m_document.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    // Rounded to the nearest half-point: 10.3 points gives 20.6 + 0.5, truncated to 21.
    r.halfPoints = static_cast<int>(points * 2 + 0.5);
    const QBrush brush = f.foreground();
    // A fragment with no foreground brush uses colour 0, so the reader keeps its own colour.
    r.colour = brush.style() == Qt::NoBrush ? 0 : indexOf(m_colours, brush.color());
    // Weights from DemiBold up are written as bold, and the reader reads them back as Bold.
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    return r;
}

void Encoder::changeTo(const RunFormat& next) {
    QByteArray words;
    auto flag = [&](bool was, bool now, const char* on, const char* off) {
        if (was != now)
            words += now ? on : off;
    };
    flag(m_current.bold, next.bold, "\\b", "\\b0");
    flag(m_current.italic, next.italic, "\\i", "\\i0");
    flag(m_current.underline, next.underline, "\\ul", "\\ulnone");
    if (m_current.font != next.font)
        words += "\\f" + QByteArray::number(next.font);
    if (m_current.halfPoints != next.halfPoints)
        words += "\\fs" + QByteArray::number(next.halfPoints);
    if (m_current.colour != next.colour)
        words += "\\cf" + QByteArray::number(next.colour);
    // Words are written only when something changed; the trailing space ends the last word so the
    // text after it is not read as part of it.
    if (!words.isEmpty())
        m_body += words + ' ';
    m_current = next;
}

QByteArray Encoder::encode() {
    m_body = "\\f0\\fs24 ";
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            changeTo(runFormat(fragment.charFormat()));
            appendText(m_body, fragment.text());
        }
        // Every block ends with \par, the last one too; the reader drops the paragraph that this
        // final mark would open.
        m_body += "\\par\r\n";
    }
    // The header opens the outer group, and the closing brace here ends it.
    return header() + m_body + "}\r\n";
}

QByteArray Encoder::header() const {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset0 ";
        appendText(out, m_fonts[i]);
        out += ";}";
    }
    // The lone ';' ends entry 0 with no components, so the reader maps \cf0 to its own colour.
    out += "}\r\n{\\colortbl ;";
    for (std::size_t i = 1; i < m_colours.size(); ++i) {
        const QColor& c = m_colours[i];
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    }
    out += "}\r\n\\viewkind4\\uc1\\pard";
    return out;
}

QByteArray encodeRtf(const QTextDocument& document) {
    return Encoder(document).encode();
}

platform::Result saveRtf(const QString& path, const QTextDocument& document) {
    return platform::saveWholeFile(path, encodeRtf(document));
}

} // namespace corvalen::preamble
