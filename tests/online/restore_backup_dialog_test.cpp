// File > Restore Database Backup: the list an operator chooses from, and what RESTORE does.
#include "online/database_backups.h"
#include "online/ui/restore_backup_dialog.h"
#include "platform/durable_file.h"
#include "stage_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace corvalen::online::ui {
namespace {

class RestoreBackupDialogTest : public ::testing::Test {
protected:
    // The clock's now is 03/20/2026 07:30, so backups dated five and two days back carry 03/15 and
    // 03/18, the dates the list rows must show.
    void SetUp() override {
        // Two backups, three days apart, then the file in use.
        ASSERT_TRUE(platform::saveWholeFile(home.folders.stationFile(), older));
        // Each backup is taken from the station file as saved just before it, so the 03/15 backup
        // holds `older` and the 03/18 backup holds `newer`.
        ASSERT_TRUE(backUpStationFile(home.folders, clock.now().addDays(-5)));
        ASSERT_TRUE(platform::saveWholeFile(home.folders.stationFile(), newer));
        ASSERT_TRUE(backUpStationFile(home.folders, clock.now().addDays(-2)));
        ASSERT_TRUE(platform::saveWholeFile(home.folders.stationFile(), inUse));
    }

    QStringList rows(const RestoreBackupDialog& dialog) const {
        QStringList texts;
        // The list is found by its object name, so the dialog must have a child list called
        // lstBackups.
        const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstBackups"));
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }

    testing::TempHome home;
    platform::FixedClock clock{QDateTime(QDate(2026, 3, 20), QTime(7, 30))};
    platform::ScriptedPrompts prompts;
    const QByteArray older = stationFileOf(3, 'A');
    const QByteArray newer = stationFileOf(7, 'B');
    const QByteArray inUse = stationFileOf(9, 'C');
};

TEST_F(RestoreBackupDialogTest, ListsTheBackupsNewestFirstWithDateAndMembers) {
    RestoreBackupDialog dialog(home.folders, clock, prompts);
    // The member count matches the records written by stationFileOf, not counting its end marker:
    // three for `older`, seven for `newer`.
    EXPECT_EQ(rows(dialog), QStringList({QStringLiteral("03/18/2026  07:30:00   7 MEMBERS"),
                                         QStringLiteral("03/15/2026  07:30:00   3 MEMBERS")}));
    // Nothing is selected when the dialog opens, so Restore starts out disabled.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("cmdRestore"))->isEnabled());
}

TEST_F(RestoreBackupDialogTest, RestoreAfterYesBacksUpTheFileInUseAndBringsTheChosenOneBack) {
    RestoreBackupDialog dialog(home.folders, clock, prompts);
    QSignalSpy restored(&dialog, &RestoreBackupDialog::restored);
    // Row 1 is the older backup, dated 03/15, which holds `older`.
    dialog.findChild<QListWidget*>(QStringLiteral("lstBackups"))->setCurrentRow(1);
    auto* restore = dialog.findChild<QPushButton*>(QStringLiteral("cmdRestore"));

    // If the confirmation is answered No, the file in use stays as it is and nothing is emitted.
    // The same button is then clicked again with Yes.
    prompts.answers = {platform::Answer::No};
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(readFile(home.folders.stationFile()), inUse);
    EXPECT_EQ(restored.count(), 0);

    prompts.answers = {platform::Answer::Yes};
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(readFile(home.folders.stationFile()), older);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(prompts.asked.back().text, QStringLiteral("THE DATABASE BACKUP WAS RESTORED"));
    // The file that was in use is now the newest backup.
    EXPECT_EQ(rows(dialog).first(), QStringLiteral("03/20/2026  07:30:00   9 MEMBERS"));
}

TEST_F(RestoreBackupDialogTest, ADamagedBackupIsShownAsSuchAndNeverRestored) {
    // Entry 0 is the newest backup, dated 03/18. Overwriting it with HTML makes it unreadable as a
    // station file.
    const std::vector<DatabaseBackup> backups = listDatabaseBackups(home.folders, clock.today());
    ASSERT_TRUE(platform::saveWholeFile(backups[0].path, "<html>not a database</html>"));
    RestoreBackupDialog dialog(home.folders, clock, prompts);
    // A backup that cannot be read shows DAMAGED where the member count would be.
    EXPECT_EQ(rows(dialog).first(), QStringLiteral("03/18/2026  07:30:00   DAMAGED"));
    dialog.findChild<QListWidget*>(QStringLiteral("lstBackups"))->setCurrentRow(0);
    // Yes is answered here, so the file stays unchanged because the backup is damaged, not because
    // the operator declined.
    prompts.answers = {platform::Answer::Yes};
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdRestore")), Qt::LeftButton);
    EXPECT_EQ(readFile(home.folders.stationFile()), inUse);
    EXPECT_TRUE(prompts.asked.back().text.startsWith(QStringLiteral("THE DATABASE WAS NOT RESTORED.")));
}

} // namespace
} // namespace corvalen::online::ui
