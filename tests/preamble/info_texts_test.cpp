// Which file the panel shows for each text, what happens to a formatted copy that cannot be read,
// where Save Changes writes, and where the font dialog starts.
#include "platform/settings_store.h"
#include "preamble/info_font.h"
#include "preamble/info_texts.h"
#include "preamble/rtf_writer.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFile>
#include <string_view>

using namespace corvalen;
using preamble::InfoText;

namespace {

// Each test gets its own temporary home; texts reads and writes in that home's data folder, and
// the helpers put, bytesOf and has address files there by bare name.
class InfoTextsTest : public ::testing::Test {
protected:
    // Writes the bytes as the whole file; a failed open ends the current test through ASSERT_TRUE,
    // which is why this helper returns void.
    void put(const char* name, const QByteArray& bytes) const {
        QFile f(home.folders.dataFolder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns an empty array when the file cannot be opened, so here a missing file and an empty
    // file compare equal.
    QByteArray bytesOf(const QString& name) const {
        QFile f(home.folders.dataFolder + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool has(const QString& name) const { return QFile::exists(home.folders.dataFolder + name); }

    corvalen::testing::TempHome home;
    // Declared after home so it is built from an existing data folder path, since members are
    // initialized in declaration order.
    preamble::InfoTexts texts{home.folders.dataFolder};
};

TEST_F(InfoTextsTest, TheFormattedCopyIsShownWhileItExistsThenThePlainText) {
    put("Preamble.txt", "Good evening, this is the Corvalen Net.\r\nCaf\xe9 check-ins first.\r\n");
    put("Preamble.rtf", "{\\rtf1\\ansi {\\b Formatted} preamble\\par}");

    // With both Preamble.txt and Preamble.rtf present, load returns the parsed formatted copy,
    // leaves plain unset and gives no notice.
    preamble::ShownText shown = texts.load(InfoText::Preamble);
    ASSERT_TRUE(shown.formatted);
    EXPECT_FALSE(shown.plain);
    // Only the formatting is dropped by toPlainText; the bold group's text and the text after it
    // join as one line.
    EXPECT_EQ(shown.formatted->toPlainText(), QStringLiteral("Formatted preamble"));
    EXPECT_TRUE(shown.notice.isEmpty());

    // formattedCopy gives the path of the RTF copy; removing it makes the next load fall back to
    // the plain file.
    ASSERT_TRUE(QFile::remove(texts.formattedCopy(InfoText::Preamble)));
    shown = texts.load(InfoText::Preamble);
    EXPECT_FALSE(shown.formatted);
    // Windows-1252, one line per paragraph.
    EXPECT_EQ(shown.plain,
              QStringLiteral("Good evening, this is the Corvalen Net.\nCaf\u00e9 check-ins first.\n"));
}

TEST_F(InfoTextsTest, AMissingTextLoadsNothingAndEachTextHasItsOwnFiles) {
    put("Preamble.txt", "preamble\r\n");
    // Instructions has no file yet, so its load is empty while the preamble's own file still
    // loads; the instructions' plain file is QtxInst.txt.
    EXPECT_TRUE(texts.load(InfoText::Instructions).empty());
    EXPECT_EQ(texts.load(InfoText::Preamble).plain, QStringLiteral("preamble\n"));
    put("QtxInst.txt", "instructions\r\n");
    EXPECT_EQ(texts.load(InfoText::Instructions).plain, QStringLiteral("instructions\n"));
}

// A copy that is not RTF must neither blank the panel nor be lost. An earlier copy set aside keeps
// its name: the new one takes the next.
TEST_F(InfoTextsTest, AnUnreadableCopyIsSetAsideOnceAndThePlainTextShown) {
    // Each case is a different kind of unreadable formatted copy; what names it in the failure
    // trace.
    struct Case {
        const char* what;
        QByteArray copy;
    };
    for (const Case& c : {Case{"a text file under its name", "Just words, no formatting\r\n"},
                          Case{"an empty file", QByteArray()},
                          Case{"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}}) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, so a file set aside in one case cannot shift the numbering
        // in the next.
        corvalen::testing::TempHome own;
        preamble::InfoTexts t(own.folders.dataFolder);
        const QString dir = own.folders.dataFolder;
        const auto write = [&](const char* name, const QByteArray& bytes) {
            QFile f(dir + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write("QtxInst.txt", "Log each station.\r\n");
        // Takes the plain .damaged name, so the copy in this case must be set aside as .damaged.2.
        write("QtxInst.rtf.damaged", "set aside last month");
        write("QtxInst.rtf", c.copy);

        const preamble::ShownText first = t.load(InfoText::Instructions);
        EXPECT_EQ(first.plain, QStringLiteral("Log each station.\n"));
        EXPECT_THAT(first.notice.toStdString(), ::testing::HasSubstr("QtxInst.rtf.damaged.2"));
        // The unreadable copy is moved, not left in place or deleted, and its bytes survive
        // unchanged under the new name, even when it was empty.
        EXPECT_FALSE(QFile::exists(dir + QStringLiteral("QtxInst.rtf")));
        QFile aside(dir + QStringLiteral("QtxInst.rtf.damaged.2"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.copy);
        QFile earlier(dir + QStringLiteral("QtxInst.rtf.damaged"));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // The copy set aside earlier is not overwritten by the new one.
        EXPECT_EQ(earlier.readAll(), QByteArray("set aside last month"));

        // With the copy gone, the second load finds only the plain file and shows it with no
        // notice, so the copy is set aside only once.
        const preamble::ShownText again = t.load(InfoText::Instructions);
        EXPECT_EQ(again.plain, QStringLiteral("Log each station.\n"));
        EXPECT_TRUE(again.notice.isEmpty());
    }
}

TEST_F(InfoTextsTest, SavingTheInstructionsWritesTheirCopyAndLeavesThePreamblesAlone) {
    const QByteArray preambleCopy = "{\\rtf1\\ansi {\\i Operator's} preamble\\par}";
    put("Preamble.rtf", preambleCopy);
    QTextDocument document;
    document.setPlainText(QStringLiteral("Check in by call sign."));

    ASSERT_TRUE(texts.save(InfoText::Instructions, document));
    EXPECT_EQ(bytesOf(QStringLiteral("Preamble.rtf")), preambleCopy);
    EXPECT_EQ(bytesOf(QStringLiteral("QtxInst.rtf")), preamble::encodeRtf(document));
    const preamble::ShownText shown = texts.load(InfoText::Instructions);
    ASSERT_TRUE(shown.formatted);
    EXPECT_EQ(shown.formatted->toPlainText(), QStringLiteral("Check in by call sign."));
}

TEST_F(InfoTextsTest, ASaveThatCannotBeWrittenSaysWhy) {
    preamble::InfoTexts nowhere(home.folders.dataFolder + QStringLiteral("missing/folder/"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("text"));
    const platform::Result saved = nowhere.save(InfoText::Preamble, document);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
}

// A text too long to lay out in good time shows its start and says so each time, whatever makes it
// long: 4 MB of empty paragraphs (which kept the main window from showing for minutes) as the
// formatted copy and as plain text, a word of 256,000 letters, a long text of ordinary lines, one
// paragraph past the limit. Its start is never saved over the formatted copy. A text within every
// limit is shown whole without a word.
TEST(InfoTextsLimits, ATooLongTextShowsItsStartAndSaysSo) {
    // Default-constructed limits are the ones load applies; the test reads characters, paragraphs,
    // paragraphLength and plainBytes from them instead of repeating numbers.
    const preamble::ShownLimits limits;
    QByteArray lines;
    // Appends 35-byte lines until at least 200 KiB: 204,800 / 35 gives 5,852 lines, 204,820 bytes.
    // Every line is ordinary, so only the total length can reach a limit.
    while (lines.size() < 200 * 1024)
        lines += "Log each station as it checks in.\r\n";
    // limits.paragraphs - 1 lines ending in CR LF plus a last "a" with no line end make exactly
    // limits.paragraphs one-letter paragraphs; with a limit of 3 the bytes would be "a\r\na\r\na".
    // Adding "\r\na" gives one paragraph too many.
    const QByteArray atLimit = QByteArray("a\r\n").repeated(limits.paragraphs - 1) + "a";
    struct Case {
        const char* file;
        QByteArray bytes;
        bool cut;
    };
    for (const Case& c :
         {Case{"QtxInst.rtf", "{\\rtf1 " + QByteArray("\\par ").repeated(800'000) + "}", true},
          Case{"QtxInst.txt", QByteArray("\r\n").repeated(2'000'000), true},
          Case{"QtxInst.txt", QByteArray(256 * 1024, 'x'), true}, Case{"QtxInst.txt", lines, true},
          Case{"QtxInst.txt", atLimit + "\r\na", true}, Case{"QtxInst.txt", atLimit, false}}) {
        SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(c.bytes.size()) + " bytes");
        corvalen::testing::TempHome own;
        preamble::InfoTexts t(own.folders.dataFolder);
        const QString file = own.folders.dataFolder + QLatin1String(c.file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.bytes) == c.bytes.size());
        f.close();

        // Loading twice checks that the notice comes back on every load, unlike the one-time
        // notice for a copy set aside.
        for (int showing = 0; showing < 2; ++showing) {
            const preamble::ShownText shown = t.load(InfoText::Instructions);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.cutShort, c.cut);
            // The notice starts with CR LF and names the file in capitals, e.g. "\r\nQTXINST.TXT
            // TOO LONG - ONLY ITS START IS SHOWN"; a text within the limits gets an empty notice.
            EXPECT_EQ(shown.notice, c.cut ? QStringLiteral("\r\n%1 TOO LONG - ONLY ITS START IS SHOWN")
                                                .arg(QString::fromLatin1(c.file).toUpper())
                                          : QString());
            // Whichever of plain or formatted load filled, the text shown must fit every limit.
            const QString text = shown.plain ? *shown.plain : shown.formatted->toPlainText();
            EXPECT_LE(text.size(), limits.characters);
            const QStringList paragraphs = text.split(QLatin1Char('\n'));
            EXPECT_LE(paragraphs.size(), limits.paragraphs);
            for (const QString& paragraph : paragraphs)
                ASSERT_LE(paragraph.size(), limits.paragraphLength);
            if (shown.plain) {
                // The plain text shown must be a prefix of the first plainBytes bytes read as
                // Latin-1 with CR LF turned into newline, so the cut keeps the file's own start.
                EXPECT_TRUE(QString::fromLatin1(c.bytes.left(limits.plainBytes))
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                .startsWith(text));
            }
        }
        QTextDocument document(QStringLiteral("the start"));
        // Saving is refused exactly when the text shown was cut, so a shortened start can never
        // replace the file.
        EXPECT_EQ(t.save(InfoText::Instructions, document).ok(), !c.cut);
        // For the RTF case the formatted copy on disk must still be byte for byte what was
        // written.
        if (std::string_view(c.file).ends_with(".rtf")) {
            QFile copy(file);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), c.bytes) << "the formatted copy kept whole";
        }
    }
}

TEST(PreambleFontStart, DefaultsUnlessTheKeyHoldsAValue) {
    QFont selection(QStringLiteral("Arial"));
    selection.setBold(false);
    selection.setItalic(true);
    selection.setPointSizeF(13.5);
    struct Case {
        preamble::HeldFontKeys held;
        bool smallScreen;
        const char* family;
        bool bold;
        bool italic;
        double points;
    };
    // The fields of held are name, bold, italic and size, in that order. With no key held the
    // start is Times New Roman, bold, upright, at 8 points when smallScreen is set and 10
    // otherwise. Each held key takes only that attribute from the selection: {true, false, false,
    // false} gives Arial but keeps bold, upright and 10 points.
    const Case cases[] = {
        {{}, true, "Times New Roman", true, false, 8},
        {{}, false, "Times New Roman", true, false, 10},
        {{true, true, true, true}, true, "Arial", false, true, 13.5},
        {{true, true, true, true}, false, "Arial", false, true, 13.5},
        {{true, false, false, false}, false, "Arial", true, false, 10},
        {{false, true, false, false}, true, "Times New Roman", false, false, 8},
        {{false, false, true, false}, false, "Times New Roman", true, true, 10},
        {{false, false, false, true}, true, "Times New Roman", true, false, 13.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held.name << c.held.bold << c.held.italic << c.held.size
                                          << (c.smallScreen ? " 1024x768" : " other screen"));
        const QFont start = preamble::fontDialogStart(selection, c.held, c.smallScreen);
        EXPECT_EQ(start.family(), QLatin1String(c.family));
        EXPECT_EQ(start.bold(), c.bold);
        EXPECT_EQ(start.italic(), c.italic);
        EXPECT_EQ(start.pointSizeF(), c.points);
    }
}

TEST(PreambleFontStart, AKeyHoldsAValueWhenItIsNotEmpty) {
    platform::MemorySettingsStore store;
    // An empty store holds no font name.
    EXPECT_FALSE(preamble::heldFontKeys(store).name);
    // The section and key are written in different letter cases here ("preamble", "fontname") and
    // below ("Preamble", "FontSize"), and both are expected to be found.
    ASSERT_TRUE(store.save(QStringLiteral("preamble"), QStringLiteral("fontname"), QStringLiteral("Arial")));
    // "0" is a value, not an absence: only an empty value leaves a key unheld, so size counts as
    // held.
    ASSERT_TRUE(store.save(QStringLiteral("Preamble"), QStringLiteral("FontSize"), QStringLiteral("0")));
    const preamble::HeldFontKeys held = preamble::heldFontKeys(store);
    EXPECT_TRUE(held.name);
    EXPECT_FALSE(held.bold);
    EXPECT_FALSE(held.italic);
    EXPECT_TRUE(held.size);
}

TEST(PreambleFontStart, TheChosenSizeIsLaidOnInWholePoints) {
    QFont chosen(QStringLiteral("Georgia"));
    chosen.setPointSizeF(11.7);
    chosen.setBold(true);
    const QTextCharFormat f = preamble::chosenFontFormat(chosen);
    // 11.7 points becomes 11, so the size is cut to whole points, not rounded up to 12.
    EXPECT_EQ(f.fontPointSize(), 11);
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("Georgia")});
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.hasProperty(QTextFormat::FontItalic)); // not italic, said so: an italic selection loses it
}

} // namespace
