/*
 * Tests installReminderSounds, which copies the reminder sounds from the media folder into the
 * data folder. A sound already in the data folder is left untouched, and a data folder that cannot
 * be created makes the call return false.
 */
#include "reminders/reminder_sounds.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QFile>

namespace corvalen::reminders {
namespace {

// Returns a marker text for an unreadable file, so a missing copy fails the comparison with
// readable output instead of an empty array.
QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(ReminderSounds, MissingOnesAreCopiedAndTheUsersOwnAreKept) {
    testing::TempHome home;
    for (const char* name : kReminderSounds) {
        QFile f(home.folders.mediaFolder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("built ") + name);
    }
    QFile own(home.folders.dataFolder + QStringLiteral("HappyBirthday.wav"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own");
    own.close();

    ASSERT_TRUE(installReminderSounds(home.folders));
    EXPECT_EQ(contentsOf(home.folders.dataFolder + QStringLiteral("HappyBirthday.wav")), "the user's own");
    EXPECT_EQ(contentsOf(home.folders.dataFolder + QStringLiteral("IDTime.wav")), "built IDTime.wav");
    EXPECT_EQ(contentsOf(home.folders.dataFolder + QStringLiteral("merryxmas.wav")), "built merryxmas.wav");
}

TEST(ReminderSounds, AnUnwritableDataFolderIsReported) {
    testing::TempHome home;
    QFile(home.folders.mediaFolder + QStringLiteral("IDTime.wav")).open(QIODevice::WriteOnly);
    platform::Folders folders = home.folders;
    // The path runs through "blocked", which is then created as a plain file, so the folder
    // beneath it cannot be made.
    folders.dataFolder = home.dir.path() + QStringLiteral("/blocked/Brenlow Software/");
    QFile blocker(home.dir.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    EXPECT_FALSE(installReminderSounds(folders));
}

} // namespace
} // namespace corvalen::reminders
