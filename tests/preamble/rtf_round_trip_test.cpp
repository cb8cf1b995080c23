// The writer's RTF read back by our reader and by another program (unrtf).
#include "preamble/rtf_reader.h"
#include "preamble/rtf_writer.h"
#include "rtf_runs.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <optional>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>

using namespace corvalen;

namespace {

// Fields are in this order so cases can be written positionally: text, bold, italic, underline,
// points, colour, family.
struct Run {
    QString text; // "\n" starts a new paragraph
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double points = 0; // 0: the document's default
    std::optional<QColor> colour = std::nullopt;
    QString family = {};
};

std::unique_ptr<QTextDocument> documentOf(const std::vector<Run>& runs) {
    auto document = std::make_unique<QTextDocument>();
    // The default font is Times New Roman at 10 points, so a run with points 0 or no family shows
    // these in shownRuns.
    document->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
    QTextCursor cursor(document.get());
    for (const Run& run : runs) {
        QTextCharFormat f;
        if (run.bold)
            f.setFontWeight(QFont::Bold);
        // Italic and underline are always set, false included, while bold is set only when wanted.
        f.setFontItalic(run.italic);
        f.setFontUnderline(run.underline);
        if (run.points > 0)
            f.setFontPointSize(run.points);
        if (run.colour)
            f.setForeground(*run.colour);
        if (!run.family.isEmpty())
            f.setFontFamilies({run.family});
        // Each newline in a run's text starts a new block: "a\n" leaves an empty paragraph for the
        // next run to fill, and "\n\n" leaves an empty paragraph between.
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), f);
            cursor.insertText(paragraphs[i], f);
        }
    }
    return document;
}

// U+2028 is the line break Qt keeps inside one paragraph, whereas a newline in a run starts
// another paragraph.
const QString kLineBreak = QString(QChar(0x2028));

struct RoundTripCase {
    const char* name;
    std::vector<Run> runs;
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The cases cover every formatting field, Windows-1252 letters, RTF's own markup characters as
// text, characters beyond Windows-1252 including one beyond 16 bits, and an empty document.
const RoundTripCase kRoundTrips[] = {
    {"formatting",
     {{QStringLiteral("Plain, ")},
      {QStringLiteral("bold, "), true},
      {QStringLiteral("italic, "), false, true},
      {QStringLiteral("under\tlined"), false, false, true, 14},
      {QStringLiteral(" all three"), true, true, true, 18, QColor(Qt::red)},
      {kLineBreak + QStringLiteral("green after a line break\n"), false, false, false, 8, QColor(0, 128, 0)},
      {QStringLiteral("blue in Arial"), false, false, false, 10.5, QColor(Qt::blue), QStringLiteral("Arial")},
      {QStringLiteral(" then auto again\n\nafter an empty paragraph\t")}}},
    {"windows_1252_letters",
     {{QStringLiteral("café señor über 5€ ‘single’ “double” ")},
      {QStringLiteral("…Œ—™ in bold"), true, false, false, 0, QColor(Qt::red)}}},
    {"markup_characters", {{QStringLiteral("{braces} \\back\\slash \\par \\'e9 plain")}}},
    {"beyond_windows_1252", {{QStringLiteral("Привет 日本 😀 ő "), false, true}, {QStringLiteral("ok")}}},
    {"empty", {}},
};

TEST_P(RtfRoundTrip, readsBackTheSameDocument) {
    const auto original = documentOf(GetParam().runs);
    // Writes with encodeRtf and reads the bytes straight back; both documents must show the same
    // runs and the same plain text.
    auto read = preamble::readRtf(preamble::encodeRtf(*original));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(corvalen::testing::shownRuns(**read), corvalen::testing::shownRuns(*original));
    EXPECT_EQ((*read)->toPlainText(), original->toPlainText());
}

// unrtf's HTML as the plain text it shows: a paragraph or line break ends a line, a tab is shown
// as a run of no-break spaces with a line end after it in the HTML.
QString unrtfText(const QByteArray& html) {
    QString body = QString::fromUtf8(html);
    // 6 is the length of "<body>", so body starts just after the tag.
    body = body.mid(body.indexOf(QLatin1String("<body>")) + 6);
    body.truncate(body.indexOf(QLatin1String("</body>")));
    // Non-breaking spaces followed by a line end stand for one tab; the other HTML line ends carry
    // no text and are removed next.
    body.replace(QRegularExpression(QStringLiteral("(&nbsp;)+\n")), QStringLiteral("\t"));
    body.remove(QLatin1Char('\n'));
    // br becomes a newline before the remaining tags are stripped.
    body.replace(QLatin1String("<br>"), QLatin1String("\n"));
    body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const std::pair<const char*, char16_t> named[] = {
        {"eacute", u'é'}, {"ntilde", u'ñ'}, {"uuml", u'ü'},  {"euro", u'€'},
        {"lsquo", u'‘'},  {"rsquo", u'’'},  {"ldquo", u'“'}, {"rdquo", u'”'},
        {"hellip", u'…'}, {"OElig", u'Œ'},  {"mdash", u'—'}, {"trade", u'™'},
        {"lt", u'<'},     {"gt", u'>'},     {"amp", u'&'},   {"quot", u'"'}};
    // Entities are replaced only after the tags are removed, so a decoded "<" cannot be taken for
    // a tag.
    for (const auto& [name, c] : named)
        body.replace(QLatin1Char('&') + QLatin1String(name) + QLatin1Char(';'), QString(QChar(c)));
    // unrtf writes a character beyond 16 bits as the two halves RTF holds it in, so the numbers are
    // decoded one at a time, without a regular expression (which refuses a lone half).
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const qsizetype end = body.indexOf(QLatin1Char(';'), i);
        // end is the next ';' after i. A number is decoded only when "&#" starts here and a ';'
        // follows. Each half goes in as its own char16_t, so two halves in a row form one
        // character.
        if (body.mid(i, 2) == QLatin1String("&#") && end > i) {
            text.append(QChar(char16_t(body.mid(i + 2, end - i - 2).toUInt())));
            i = end;
        } else {
            text.append(body[i]);
        }
    }
    return text;
}

TEST_P(RtfRoundTrip, unrtfShowsTheSameText) {
    const auto original = documentOf(GetParam().runs);
    corvalen::testing::TempHome home;
    const QString path = home.dir.filePath(QStringLiteral("Preamble.rtf"));
    // Saved through saveRtf to a real file, since unrtf is given a path.
    const platform::Result saved = preamble::saveRtf(path, *original);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();

    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    ASSERT_TRUE(corvalen::testing::waitForExit(unrtf))
        << "unrtf is missing: scripts/ensure-deps.sh --tests installs it";
    ASSERT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    QString expected = original->toPlainText();
    expected.replace(QChar::Nbsp, QLatin1Char(' '));
    // unrtf's text is expected to end with one more line end than the document's plain text.
    EXPECT_EQ(unrtfText(unrtf.readAllStandardOutput()), expected + QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfSave, writesTheWholeFileOrSaysWhyNot) {
    const auto document = documentOf({{QStringLiteral("73 de K1ABC"), true}});
    corvalen::testing::TempHome home;
    const QString path = home.dir.filePath(QStringLiteral("QtxInst.rtf"));
    // The saved file must hold exactly the encodeRtf bytes; saving into a missing folder must fail
    // with a message that names the path.
    ASSERT_TRUE(preamble::saveRtf(path, *document).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), preamble::encodeRtf(*document));

    const platform::Result failed =
        preamble::saveRtf(home.dir.filePath(QStringLiteral("gone/QtxInst.rtf")), *document);
    EXPECT_FALSE(failed.ok());
    EXPECT_THAT(failed.error().toStdString(), ::testing::HasSubstr("gone"));
}

} // namespace
