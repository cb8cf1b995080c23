#include "platform/settings_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::platform {
namespace {

class IniSettings : public ::testing::Test {
protected:
    QByteArray fileText() const {
        QFile f(home.folders.configFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testing::TempHome home;
    IniSettingsStore store{home.folders.configFile};
};

TEST_F(IniSettings, NamesInAnyCaseAreOneEntryOnDisk) {
    store.save(QStringLiteral("Appearance"), QStringLiteral("FGCOLOR"), QStringLiteral("255"));
    store.save(QStringLiteral("APPEARANCE"), QStringLiteral("FGColor"), QStringLiteral("65280"));

    EXPECT_EQ(store.read(QStringLiteral("appearance"), QStringLiteral("fgcolor")), QStringLiteral("65280"));
    const IniSettingsStore reopened(home.folders.configFile);
    EXPECT_EQ(reopened.read(QStringLiteral("Appearance"), QStringLiteral("FGCOLOR")),
              QStringLiteral("65280"));

    const QByteArray text = fileText().toLower();
    EXPECT_EQ(text.count("[appearance]"), 1) << text.toStdString();
    EXPECT_EQ(text.count("fgcolor="), 1) << text.toStdString();
}

TEST_F(IniSettings, MissingEntriesReadEmptyAndRemovingThemIsIgnored) {
    store.save(QStringLiteral("Options"), QStringLiteral("Disable Sounds"), QStringLiteral("True"));

    EXPECT_TRUE(store.read(QStringLiteral("Options"), QStringLiteral("Nothing Here")).isEmpty());
    EXPECT_TRUE(store.read(QStringLiteral("No Section"), QStringLiteral("Disable Sounds")).isEmpty());
    store.removeKey(QStringLiteral("Options"), QStringLiteral("Nothing Here"));
    store.removeKey(QStringLiteral("No Section"), QStringLiteral("Anything"));
    store.removeSection(QStringLiteral("No Section"));
    store.removeSection(QString());                        // an empty name is not "everything"
    store.removeKey(QStringLiteral("Options"), QString()); // nor "the whole section"
    EXPECT_EQ(store.read(QStringLiteral("options"), QStringLiteral("disable sounds")),
              QStringLiteral("True"));

    store.removeKey(QStringLiteral("OPTIONS"), QStringLiteral("DISABLE SOUNDS"));
    EXPECT_TRUE(store.read(QStringLiteral("Options"), QStringLiteral("Disable Sounds")).isEmpty());
    EXPECT_TRUE(IniSettingsStore(home.folders.configFile)
                    .read(QStringLiteral("Options"), QStringLiteral("Disable Sounds"))
                    .isEmpty());
}

TEST_F(IniSettings, BooleansWrittenByHandReadInAnyCase) {
    QFile f(home.folders.configFile);
    QDir().mkpath(QFileInfo(f).path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nA=TRUE\nB=true\nC=False\nD=fAlSe\nE=yes\nF=\n");
    f.close();

    const IniSettingsStore fromDisk(home.folders.configFile);
    auto boolean = [&](const char* key) {
        return parseBoolean(fromDisk.read(QStringLiteral("options"), QLatin1String(key)));
    };
    EXPECT_EQ(boolean("A"), true);
    EXPECT_EQ(boolean("b"), true);
    EXPECT_EQ(boolean("C"), false);
    EXPECT_EQ(boolean("D"), false);
    EXPECT_EQ(boolean("E"), std::nullopt);
    EXPECT_EQ(boolean("F"), std::nullopt);
    EXPECT_EQ(boolean("Missing"), std::nullopt);
    EXPECT_EQ(booleanText(true), QStringLiteral("True"));
    EXPECT_EQ(booleanText(false), QStringLiteral("False"));
}

TEST(MemorySettings, FollowsTheSameNameRules) {
    MemorySettingsStore store;
    store.save(QStringLiteral("Appearance"), QStringLiteral("FGCOLOR"), QStringLiteral("1"));
    store.save(QStringLiteral("appearance"), QStringLiteral("FGColor"), QStringLiteral("2"));
    EXPECT_EQ(store.keyCount(), 1);
    EXPECT_EQ(store.read(QStringLiteral("APPEARANCE"), QStringLiteral("fgcolor")), QStringLiteral("2"));
    store.removeKey(QStringLiteral("None"), QStringLiteral("None"));
    store.removeSection(QStringLiteral("None"));
    EXPECT_EQ(store.keyCount(), 1);
}

} // namespace
} // namespace corvalen::platform
