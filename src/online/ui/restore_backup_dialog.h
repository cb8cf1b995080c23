#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/prompts.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace corvalen::online::ui {

// "RESTORE DATABASE BACKUP": the dated backups of the station database, newest first, each with
// its date and its member count; RESTORE brings the chosen one back after a backup of the file in
// use, with one atomic replace. Not modal to the event loop: it is shown and answers by signals.
class RestoreBackupDialog : public QDialog {
    Q_OBJECT
public:
    RestoreBackupDialog(const platform::Folders& folders, const platform::Clock& clock,
                        platform::Prompts& prompts, QWidget* parent = nullptr);

    // Reads the backup folder again.
    void refresh();

signals:
    // The station file was replaced: whoever holds its table loads it again.
    void restored();

private:
    void restoreChosen();

    platform::Folders m_folders;
    const platform::Clock& m_clock;
    platform::Prompts& m_prompts;
    QListWidget* m_list = nullptr;    // lstBackups
    QPushButton* m_restore = nullptr; // cmdRestore
};

// File > Restore Database Backup: opens the dialog over `parent` (deleted when closed) and gives
// it back, so the caller can connect `restored`.
RestoreBackupDialog* showRestoreDatabaseBackup(QWidget* parent, const platform::Folders& folders,
                                               const platform::Clock& clock, platform::Prompts& prompts);

} // namespace corvalen::online::ui
