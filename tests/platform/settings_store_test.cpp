// The rules every settings store follows, checked on the INI file store and the in-memory one.
#include "platform/settings_store.h"
#include "support/temp_home.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace corvalen::platform {
namespace {

// Pairs the name shown in test names with a factory that builds a fresh store. The Memory factory
// ignores the INI path, so the same cases run on both kinds without knowing which one they have.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const QString& iniPath)> make;
};

// Lets gtest print the parameter as its name when a case fails, instead of raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) {
    *os << k.name;
}

// Each case gets its own TempHome, so the INI store starts from a file of its own. home is
// declared before store, so it is built first and its config path exists when the factory runs.
class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    testing::TempHome home;
    std::unique_ptr<SettingsStore> store = GetParam().make(home.folders.configFile);
};

// Section and key names match regardless of case. The second save, spelled in other capitals,
// replaces "255" with "65280" instead of adding a second entry, and removing by a third spelling
// clears it.
TEST_P(EveryStore, NamesInAnyCaseAreOneEntry) {
    ASSERT_TRUE(store->save(QStringLiteral("Appearance"), QStringLiteral("FGCOLOR"), QStringLiteral("255")));
    ASSERT_TRUE(
        store->save(QStringLiteral("APPEARANCE"), QStringLiteral("FGColor"), QStringLiteral("65280")));
    EXPECT_EQ(store->read(QStringLiteral("appearance"), QStringLiteral("fgcolor")), QStringLiteral("65280"));

    ASSERT_TRUE(store->removeKey(QStringLiteral("APPEARANCE"), QStringLiteral("fgColor")));
    EXPECT_TRUE(store->read(QStringLiteral("Appearance"), QStringLiteral("FGCOLOR")).isEmpty());
}

// Reading or removing something absent is not an error. Reads give an empty string and removals
// report success. Removing a missing section leaves the others alone, as the later read of "ANN"
// shows.
TEST_P(EveryStore, MissingEntriesReadEmptyAndRemovingThemSucceeds) {
    ASSERT_TRUE(store->save(QStringLiteral("Settings"), QStringLiteral("User Name"), QStringLiteral("ANN")));
    EXPECT_TRUE(store->read(QStringLiteral("Settings"), QStringLiteral("User Call")).isEmpty());
    EXPECT_TRUE(store->read(QStringLiteral("No Section"), QStringLiteral("User Name")).isEmpty());
    EXPECT_TRUE(store->removeKey(QStringLiteral("Settings"), QStringLiteral("User Call")));
    EXPECT_TRUE(store->removeKey(QStringLiteral("No Section"), QStringLiteral("User Name")));
    EXPECT_TRUE(store->removeSection(QStringLiteral("No Section")));
    EXPECT_EQ(store->read(QStringLiteral("settings"), QStringLiteral("user name")), QStringLiteral("ANN"));

    ASSERT_TRUE(store->removeSection(QStringLiteral("SETTINGS")));
    EXPECT_TRUE(store->read(QStringLiteral("Settings"), QStringLiteral("User Name")).isEmpty());
}

// Values holding characters an INI file treats specially (comma, semicolon, hash, quotes,
// backslashes, equals), the empty string and non-ASCII letters must read back exactly.
TEST_P(EveryStore, ValuesReadBackAsWrittenApartFromSurroundingBlanks) {
    const char* values[] = {"SMITH, JR",          "A;B", "#1", "\"quoted\"",
                            "C:\\Corvalen Net\\", "a=b", "",   "ÅSA ÉTÉ"};
    for (const char* v : values) {
        ASSERT_TRUE(
            store->save(QStringLiteral("Settings"), QStringLiteral("User Name"), QString::fromUtf8(v)))
            << v;
        EXPECT_EQ(store->read(QStringLiteral("Settings"), QStringLiteral("User Name")), QString::fromUtf8(v));
    }
    // Only leading and trailing blanks, the tab included, are dropped: "  BOB \t" reads back as
    // "BOB".
    ASSERT_TRUE(
        store->save(QStringLiteral("Settings"), QStringLiteral("User Name"), QStringLiteral("  BOB \t")));
    EXPECT_EQ(store->read(QStringLiteral("Settings"), QStringLiteral("User Name")), QStringLiteral("BOB"));
}

// A name or value that the file could not hold on one line is refused with a reason and changes
// nothing; an empty name never stands for a whole section or the whole store.
TEST_P(EveryStore, WhatCannotBeKeptOnOneLineIsRefused) {
    // This "True" is the witness that refused saves change nothing; it is read again after every
    // refusal.
    ASSERT_TRUE(store->save(QStringLiteral("Options"), QStringLiteral("Disable_AI"), QStringLiteral("True")));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case breaks one-line storage: a line break in a value or a section name, an empty
    // section or blank key, or a key that would read as an assignment, a comment or a section
    // header.
    const Case refused[] = {{"Options", "Disable_AI", "True\nFalse"},
                            {"Options", "Disable_AI", "a\rb"},
                            {"", "Disable_AI", "x"},
                            {"Options", " ", "x"},
                            {"Opt\nions", "Disable_AI", "x"},
                            {"Options", "a=b", "x"},
                            {"Options", ";key", "x"},
                            {"Options", "#key", "x"},
                            {"Options", "[key]", "x"}};
    for (const Case& c : refused) {
        const Result r = store->save(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value));
        EXPECT_FALSE(r.ok()) << c.section << " / " << c.key;
        EXPECT_FALSE(r.error().isEmpty()) << c.section << " / " << c.key;
    }
    // Empty names are refused here too, so a blank name cannot remove a whole section or the whole
    // store.
    EXPECT_FALSE(store->removeSection(QString()).ok());
    EXPECT_FALSE(store->removeKey(QStringLiteral("Options"), QString()).ok());
    EXPECT_EQ(store->read(QStringLiteral("Options"), QStringLiteral("Disable_AI")), QStringLiteral("True"));
}

// Values that belong together (the month's totals and the record of what they count) are kept
// all or none: one that cannot be kept refuses the whole change.
TEST_P(EveryStore, ValuesSavedTogetherAreKeptAllOrNone) {
    ASSERT_TRUE(store->save(QStringLiteral("Report"), QStringLiteral("Sessions"), QStringLiteral("1")));
    // The third entry's line break fails the whole batch. Sessions stays "1" and Checkins is never
    // written, even though both come before the bad entry.
    const Result refused =
        store->saveAll({{QStringLiteral("Report"), QStringLiteral("Sessions"), QStringLiteral("2")},
                        {QStringLiteral("Report"), QStringLiteral("Checkins"), QStringLiteral("9")},
                        {QStringLiteral("Report"), QStringLiteral("Added"), QStringLiteral("a\nb")}});
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().isEmpty());
    EXPECT_EQ(store->read(QStringLiteral("Report"), QStringLiteral("Sessions")), QStringLiteral("1"));
    EXPECT_TRUE(store->read(QStringLiteral("Report"), QStringLiteral("Checkins")).isEmpty());

    // Within one batch, names in other capitals still reach the same entry, and " 9 " is trimmed
    // to "9" as in a single save.
    ASSERT_TRUE(
        store->saveAll({{QStringLiteral("Report"), QStringLiteral("Sessions"), QStringLiteral("2")},
                        {QStringLiteral("REPORT"), QStringLiteral("checkins"), QStringLiteral(" 9 ")}}));
    EXPECT_EQ(store->read(QStringLiteral("Report"), QStringLiteral("Sessions")), QStringLiteral("2"));
    EXPECT_EQ(store->read(QStringLiteral("Report"), QStringLiteral("Checkins")), QStringLiteral("9"));
}

// The last argument names each instantiation after its StoreKind, so names end in IniFile or
// Memory.
INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(StoreKind{"IniFile",
                                [](const QString& path) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<IniSettingsStore>(path);
                                }},
                      StoreKind{"Memory",
                                [](const QString&) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<MemorySettingsStore>();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen::platform
