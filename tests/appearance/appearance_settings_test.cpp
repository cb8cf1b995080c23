/*
 * Checks how appearance settings move between a settings store and the program. It covers colours
 * in the classic integer layout, the caption, entry and figures fonts, storing a chosen font, and
 * colour keys whose spelling differs in older files. Most tests fill an in-memory store through
 * put() and read it back with text(). The colour-key test writes a real INI file and compares its
 * exact bytes after storing. Reading the caption font can write defaults back, so some tests check
 * the store's contents as well as the value returned.
 */
#include "appearance/appearance_settings.h"
#include "appearance/classic_colour.h"
#include "settings/catalogue.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QFile>

namespace corvalen::appearance {
namespace {

using platform::MemorySettingsStore;
namespace catalogue = settings;

// Reads one key back as stored text, to check what a read or a store left in the store.
QString text(const MemorySettingsStore& store, const char* section, const char* key) {
    return store.read(QLatin1String(section), QLatin1String(key));
}

// ASSERT_TRUE here returns only from put; the calling test goes on after a failed save.
void put(MemorySettingsStore& store, const char* section, const char* key, const char* value) {
    ASSERT_TRUE(store.save(QLatin1String(section), QLatin1String(key), QLatin1String(value)));
}

// The classic program's layout has red in the low byte: a file carried over from it must show
// the same colours, and what we write must read back the same there.
TEST(ClassicColourTest, RedIsTheLowByteBothWays) {
    struct Case {
        QColor colour;
        int stored;
    };
    // Each case is checked both ways. For example, QColor(1, 2, 3) stores 1 + 2*256 + 3*65536 =
    // 197121, so red sits in the low 8 bits, green in the next 8 and blue above them.
    for (const Case c :
         {Case{QColor(255, 0, 0), 255}, Case{QColor(0, 255, 0), 65280}, Case{QColor(0, 0, 255), 16711680},
          Case{QColor(1, 2, 3), 197121}, Case{QColor(0, 0, 0), 0}, Case{QColor(255, 255, 255), 16777215}}) {
        EXPECT_EQ(toClassicColour(c.colour), c.stored) << c.colour.name().toStdString();
        EXPECT_EQ(fromClassicColour(c.stored), c.colour) << c.stored;
    }
}

TEST(ClassicColourTest, OnlyADecimalNumberInRangeIsAColour) {
    struct Case {
        const char* text;
        std::optional<QColor> colour;
    };
    // Surrounding spaces are accepted, as in " 16711680 ". Negative values, anything above
    // 16777215, fractions, hex notation, words and empty text all give no colour.
    for (const Case& c :
         {Case{"255", QColor(255, 0, 0)}, Case{" 16711680 ", QColor(0, 0, 255)}, Case{"0", QColor(0, 0, 0)},
          Case{"16777215", QColor(255, 255, 255)}, Case{"16777216", std::nullopt}, Case{"-1", std::nullopt},
          Case{"-2147483633", std::nullopt}, // a system colour of the classic program
          Case{"red", std::nullopt}, Case{"12.5", std::nullopt}, Case{"&HFF", std::nullopt},
          Case{"", std::nullopt}})
        EXPECT_EQ(parseClassicColour(QLatin1String(c.text)), c.colour) << c.text;
}

// Bold was stored and stays True. Italic and Size were empty, so they are written as FALSE and 12.
// The reading reports that it wrote to the store.
TEST(CaptionFontTest, AStoredNameFillsOnlyTheEmptyKeysWithTheirDefaults) {
    MemorySettingsStore store;
    put(store, "Form", "Font", "Arial");
    put(store, "Form", "Bold", "True");
    const CaptionFontReading reading = readCaptionFont(store);
    ASSERT_TRUE(reading.written);
    EXPECT_EQ(text(store, "Form", "Bold"), QStringLiteral("True"));
    EXPECT_EQ(text(store, "Form", "Italic"), QStringLiteral("FALSE"));
    EXPECT_EQ(text(store, "Form", "Size"), QStringLiteral("12"));
    // The returned font combines the stored name and Bold with the defaults just written.
    EXPECT_EQ(reading.font, (StoredFont{QStringLiteral("Arial"), true, false, 12.0}));
}

// With a Size but no Font, nothing comes back, and keyCount stays 1, so no defaults were added.
TEST(CaptionFontTest, WithoutANameNothingIsWrittenOrApplied) {
    MemorySettingsStore store;
    put(store, "Form", "Size", "20");
    const CaptionFontReading reading = readCaptionFont(store);
    EXPECT_FALSE(reading.font);
    EXPECT_EQ(store.keyCount(), 1);
}

TEST(EntryFontTest, ASizeThatReadsAsZeroIsTenAndNoneIsUnderSeven) {
    struct Case {
        const char* size;
        double points;
    };
    for (const Case c :
         {Case{"0", 10}, Case{"", 10}, Case{"big", 10}, Case{"14", 14}, Case{"12.5", 12.5}, Case{"3", 7}}) {
        MemorySettingsStore store;
        put(store, "Screen", "Font", "Courier");
        put(store, "Screen", "Size", c.size);
        const std::optional<StoredFont> font = readEntryFont(store);
        ASSERT_TRUE(font) << c.size;
        EXPECT_EQ(font->pointSize, c.points) << c.size;
    }
    // An empty store has no Font key, so there is no entry font at all.
    EXPECT_FALSE(readEntryFont(MemorySettingsStore()));
}

TEST(FiguresFontTest, StopsAtTheFirstEmptyKey) {
    struct Case {
        const char* bold;
        const char* italic;
        const char* size;
        StoredFont font;
    };
    const QString arial = QStringLiteral("Arial");
    // Keys are read Bold, Italic, Size. The first empty one leaves itself and every later field
    // unset, even when a later key holds a value: the second case loses its stored Size 16, and an
    // empty Bold leaves all three unset.
    for (const Case& c : {Case{"True", "True", "16", {arial, true, true, 16.0}},
                          Case{"True", "", "16", {arial, true, std::nullopt, std::nullopt}},
                          Case{"", "True", "16", {arial, std::nullopt, std::nullopt, std::nullopt}},
                          Case{"False", "False", "", {arial, false, false, std::nullopt}}}) {
        MemorySettingsStore store;
        put(store, "FormData", "Font", "Arial");
        put(store, "FormData", "Bold", c.bold);
        put(store, "FormData", "Italic", c.italic);
        put(store, "FormData", "Size", c.size);
        EXPECT_EQ(readFiguresFont(store), c.font) << c.bold << "/" << c.italic << "/" << c.size;
    }
}

TEST(StoreFontTest, WritesTheNameTrueFalseAndTheSizeAsText) {
    MemorySettingsStore store;
    QFont chosen(QStringLiteral("Courier"));
    chosen.setPointSize(24);
    chosen.setBold(true);
    // storeFont writes Bold and Italic as True or False in mixed case and the point size as
    // whole-number text; the unset italic is written as False.
    ASSERT_TRUE(storeFont(store, FontGroup::Figures, chosen));
    EXPECT_EQ(text(store, "FormData", "Font"), QStringLiteral("Courier"));
    EXPECT_EQ(text(store, "FormData", "Bold"), QStringLiteral("True"));
    EXPECT_EQ(text(store, "FormData", "Italic"), QStringLiteral("False"));
    EXPECT_EQ(text(store, "FormData", "Size"), QStringLiteral("24"));
}

// Older files spell the colour keys "FGCOLOR" or "FGColor": one key, read and replaced in place.
TEST(ColourSettingTest, KeysAreWrittenFGcolorAndReadWhateverTheirCase) {
    testing::TempHome home;
    const QString path = home.dir.path() + QStringLiteral("/Velnix.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file has CRLF line endings and an upper-case key, in the form the older files use.
        file.write("[Screen]\r\nFGCOLOR=255\r\n");
    }
    platform::IniSettingsStore store(path);
    EXPECT_EQ(readColour(store, ColourSetting::EntryText).colour, QColor(255, 0, 0));
    ASSERT_TRUE(storeColour(store, ColourSetting::EntryText, QColor(0, 0, 255)));
    ASSERT_TRUE(storeColour(store, ColourSetting::EntryBackground, QColor(0, 255, 0)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The existing FGCOLOR key keeps its spelling and takes the new value 16711680 (blue), with no
    // duplicate key added. The new background key is written as BGcolor, and CRLF endings are
    // kept.
    EXPECT_EQ(file.readAll(), QByteArray("[Screen]\r\nFGCOLOR=16711680\r\nBGcolor=65280\r\n"));
}

TEST(ColourSettingTest, AnUnreadableColourIsNamedOnceInOneNotice) {
    MemorySettingsStore store;
    put(store, "Form", "FGcolor", "blue");
    // A stored value that is not a colour gives no colour and names its section and key as "Form
    // FGcolor".
    const ColourReading bad = readColour(store, ColourSetting::CaptionText);
    EXPECT_FALSE(bad.colour);
    EXPECT_EQ(bad.unreadable, QStringLiteral("Form FGcolor"));
    // An absent key gives no colour and no name either, so it adds nothing to the notice.
    const ColourReading empty = readColour(store, ColourSetting::Line);
    EXPECT_FALSE(empty.colour);
    EXPECT_TRUE(empty.unreadable.isEmpty());
    // The notice starts with CRLF and a heading, then joins the names with ", "; with no names it
    // is empty.
    EXPECT_EQ(unreadableColoursNotice({bad.unreadable, QStringLiteral("Screen BGcolor")}),
              QStringLiteral("\r\nCOLOUR SETTING NOT A COLOUR: Form FGcolor, Screen BGcolor"));
    EXPECT_TRUE(unreadableColoursNotice({}).isEmpty());
}

} // namespace
} // namespace corvalen::appearance
