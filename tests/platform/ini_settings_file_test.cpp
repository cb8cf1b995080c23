// The settings file as people edit it by hand, and what the store does to it on the disk.
#include "platform/settings_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::platform {
namespace {

class IniSettingsFile : public ::testing::Test {
protected:
    void writeByHand(const QByteArray& text) const {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }
    QByteArray fileText() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testing::TempHome home;
    QString path = home.folders.configFile;
};

TEST_F(IniSettingsFile, HandEditedLinesReadExactlyAsWritten) {
    writeByHand("; Velnix settings, edited by hand\n"
                "[Settings]\n"
                "User Name = SMITH, JR\r\n"
                "User Call=W1AW ; not a comment\n"
                "  ; Disable_AI=True\n"
                "Quote=\"A\" 'B'\n"
                "Path=C:\\Corvalen Net\\System\\\n"
                "a line without an equals sign\n"
                "Empty=\n"
                "[options] ; the menu's check marks\n"
                "Disable_AI=True\n"
                "# Disable_AI=False\n"
                "[Options]\n"
                "Disable_AI=False\n"
                "DisableBirthdaySound=1\n"
                "[SETTINGS]\n"
                "NetMgr=HIRAM\n"
                "User Name=SECOND\n"
                "[NetCtl]\n"
                "Monday=ANN\n"
                "[NetCtlCall]\n"
                "Monday=K1ANN\n"
                "Tuesday=W1BOB\n");
    const IniSettingsStore store(path);
    EXPECT_TRUE(store.loadError().isEmpty());

    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Settings", "User Name", "SMITH, JR"},             // first occurrence wins over "SECOND"
        {"settings", "USER CALL", "W1AW ; not a comment"},  // ";" inside a value is a character
        {"Settings", "Quote", "\"A\" 'B'"},                 // quotes are kept
        {"Settings", "Path", "C:\\Corvalen Net\\System\\"}, // so are backslashes
        {"Settings", "Empty", ""},
        {"Settings", "NetMgr", "HIRAM"}, // from the [SETTINGS] block: one section
        {"Options", "Disable_AI", "True"},
        {"OPTIONS", "DisableBirthdaySound", "1"}, // from the second [Options] block
        {"Settings", "; Disable_AI", ""},         // comments are no keys
        {"Options", "# Disable_AI", ""},
        {"Settings", "a line without an equals sign", ""},
        // The roster's two sections share their keys: each key is read in its own section only.
        {"NetCtl", "Monday", "ANN"},
        {"NetCtlCall", "Monday", "K1ANN"},
        {"NetCtl", "Tuesday", ""},
        {"Settings", "Disable_AI", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.read(QLatin1String(c.section), QLatin1String(c.key)), QLatin1String(c.expected))
            << c.section << " / " << c.key;
}

TEST_F(IniSettingsFile, ChangesRewriteTheirLineAndKeepEveryOtherLine) {
    writeByHand("; Velnix settings\n"
                "[Settings]\n"
                "User Name = SMITH, JR\n"
                "\n"
                "; The roster\n"
                "[NetCtl]\n"
                "Saturday=SALLY\n"
                "[netctl]\n"
                "Sunday=ANN\n"
                "[Report]\n"
                "Sessions=3\n");
    IniSettingsStore store(path);
    ASSERT_TRUE(store.save(QStringLiteral("settings"), QStringLiteral("user name"), QStringLiteral("JONES")));
    ASSERT_TRUE(store.save(QStringLiteral("Settings"), QStringLiteral("User Call"), QStringLiteral("W1AW")));
    ASSERT_TRUE(store.save(QStringLiteral("NETCTL"), QStringLiteral("Sunday"), QStringLiteral("BOB")));
    ASSERT_TRUE(store.save(QStringLiteral("Xmas"), QStringLiteral("Song"), QStringLiteral("2")));
    // Only in a later section: nothing to remove here.
    ASSERT_TRUE(store.removeKey(QStringLiteral("Settings"), QStringLiteral("Sunday")));
    ASSERT_TRUE(store.removeSection(QStringLiteral("report")));

    EXPECT_EQ(fileText().toStdString(), "; Velnix settings\n"
                                        "[Settings]\n"
                                        "User Name=JONES\n"
                                        "User Call=W1AW\n"
                                        "\n"
                                        "; The roster\n"
                                        "[NetCtl]\n"
                                        "Saturday=SALLY\n"
                                        "[netctl]\n"
                                        "Sunday=BOB\n"
                                        "\n"
                                        "[Xmas]\n"
                                        "Song=2\n");

    // Removing a section leaves the comment that heads the next one.
    ASSERT_TRUE(store.removeSection(QStringLiteral("Settings")));
    EXPECT_TRUE(fileText().startsWith("; Velnix settings\n\n; The roster\n[NetCtl]\n"))
        << fileText().toStdString();
}

// As Windows editors save it: a byte order mark, CR LF line ends.
TEST_F(IniSettingsFile, WindowsLineEndsStayWindowsLineEnds) {
    writeByHand("\xEF\xBB\xBF[Options]\r\nDisable_AI=True\r\n");
    IniSettingsStore store(path);
    ASSERT_TRUE(store.save(QStringLiteral("Options"), QStringLiteral("Disable_WindowFlash"),
                           QStringLiteral("False")));
    EXPECT_EQ(store.read(QStringLiteral("Options"), QStringLiteral("Disable_AI")), QStringLiteral("True"));
    EXPECT_EQ(fileText(), QByteArray("[Options]\r\nDisable_AI=True\r\nDisable_WindowFlash=False\r\n"));
}

TEST_F(IniSettingsFile, EveryChangeIsOnTheDiskForTheNextStart) {
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(path).path())); // a first start: no folder yet
    IniSettingsStore first(path);
    ASSERT_TRUE(first.save(QStringLiteral("First"), QStringLiteral("Firstime"), QStringLiteral("FALSE")));
    ASSERT_TRUE(first.save(QStringLiteral("Options"), QStringLiteral("Disable_AI"), QStringLiteral("True")));
    EXPECT_EQ(IniSettingsStore(path).read(QStringLiteral("First"), QStringLiteral("Firstime")),
              QStringLiteral("FALSE"));

    // Lines added by hand while the program runs survive its next change.
    writeByHand(fileText() + "[Settings]\nUser Call=K1ABC\n");
    ASSERT_TRUE(first.removeKey(QStringLiteral("Options"), QStringLiteral("Disable_AI")));
    const IniSettingsStore second(path);
    EXPECT_EQ(second.read(QStringLiteral("Settings"), QStringLiteral("User Call")), QStringLiteral("K1ABC"));
    EXPECT_TRUE(second.read(QStringLiteral("Options"), QStringLiteral("Disable_AI")).isEmpty());
    EXPECT_EQ(second.read(QStringLiteral("First"), QStringLiteral("Firstime")), QStringLiteral("FALSE"));
}

TEST_F(IniSettingsFile, TheFileIsReadableByItsOwnerOnly) {
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    IniSettingsStore fresh(path);
    ASSERT_TRUE(
        fresh.save(QStringLiteral("Settings"), QStringLiteral("QRZ PW"), QStringLiteral("password=x")));
    EXPECT_EQ(QFile::permissions(path) & (ownerOnly | others), ownerOnly);

    // A file an older version left open to everyone is closed at its next change.
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    IniSettingsStore older(path);
    ASSERT_TRUE(
        older.save(QStringLiteral("Settings"), QStringLiteral("QRZ PW"), QStringLiteral("password=y")));
    EXPECT_EQ(QFile::permissions(path) & (ownerOnly | others), ownerOnly);
}

TEST_F(IniSettingsFile, AWriteThatFailsIsReportedAndChangesNothing) {
    // A regular file where the settings folder should be: not even root can write below it.
    const QString blocked = home.dir.filePath(QStringLiteral("not a folder"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    IniSettingsStore store(blocked + QStringLiteral("/Velnix.ini"));
    const Result saved =
        store.save(QStringLiteral("Options"), QStringLiteral("Disable_AI"), QStringLiteral("True"));
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(QStringLiteral("not a folder"))) << saved.error().toStdString();
    EXPECT_TRUE(store.read(QStringLiteral("Options"), QStringLiteral("Disable_AI")).isEmpty());
}

TEST_F(IniSettingsFile, AFileThatCannotBeReadIsNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(path)); // something at the path that is not a readable file
    IniSettingsStore store(path);
    EXPECT_FALSE(store.loadError().isEmpty());
    const Result saved =
        store.save(QStringLiteral("Options"), QStringLiteral("Disable_AI"), QStringLiteral("True"));
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), store.loadError());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
} // namespace corvalen::platform
