/*
 * Shows the database backups that listDatabaseBackups returns for today, one row each, and keeps
 * each backup's path in its row's user-role data. RESTORE stays disabled until a row is current.
 * Pressing it asks a Yes/No question, restores the file with restoreDatabaseBackup, reads the list
 * again and reports the outcome in an OK box. Only a successful restore emits restored.
 * showRestoreDatabaseBackup creates the dialog window-modal and self-deleting, then returns it at
 * once.
 */
#include "restore_backup_dialog.h"

#include "online/database_backups.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::online::ui {

namespace {

const QString kTitle = QStringLiteral("RESTORE DATABASE BACKUP");

// A negative memberCount marks a backup that could not be counted, so its row ends in "DAMAGED"
// instead of a count; a backup with memberCount 42 ends in "   42 MEMBERS".
QString rowText(const DatabaseBackup& backup) {
    const QString when = backup.madeAt.toString(QStringLiteral("MM/dd/yyyy  hh:mm:ss"));
    if (backup.memberCount < 0)
        return when + QStringLiteral("   DAMAGED");
    return when + QStringLiteral("   %1 MEMBERS").arg(backup.memberCount);
}

// The answer is dropped: with only an OK button there is nothing to choose.
void tell(platform::Prompts& prompts, const QString& text) {
    (void)prompts.ask({kTitle, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
}

} // namespace

RestoreBackupDialog::RestoreBackupDialog(const platform::Folders& folders, const platform::Clock& clock,
                                         platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_folders(folders), m_clock(clock), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmRestoreBackup"));
    setWindowTitle(kTitle);
    auto* heading = new QLabel(QStringLiteral("CHOOSE THE DATABASE TO BRING BACK"), this);
    heading->setObjectName(QStringLiteral("lblBackups"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstBackups"));
    m_list->setAccessibleName(QStringLiteral("Database backups"));
    m_restore = new QPushButton(QStringLiteral("RESTORE"), this);
    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(QStringLiteral("cmdClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_restore);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(440, 300);

    connect(m_restore, &QPushButton::clicked, this, &RestoreBackupDialog::restoreChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // currentRowChanged gives -1 when no item is current, for example after the list is cleared,
    // which disables RESTORE.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_restore->setEnabled(row >= 0); });
    // Fills the list before the dialog is first shown.
    refresh();
}

void RestoreBackupDialog::refresh() {
    m_list->clear();
    for (const DatabaseBackup& backup : listDatabaseBackups(m_folders, m_clock.today())) {
        auto* item = new QListWidgetItem(rowText(backup), m_list);
        // The path travels in the item's data, so restoreChosen never has to parse the row text.
        item->setData(Qt::UserRole, backup.path);
    }
    // After a refill no row is current, so a new choice is needed before RESTORE works again.
    m_restore->setEnabled(false);
}

void RestoreBackupDialog::restoreChosen() {
    const QListWidgetItem* item = m_list->currentItem();
    // Guards against a click that arrives while no row is current.
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    // No is the default answer, so pressing Enter without thinking restores nothing; simplified()
    // collapses the wide gaps of the row text for the question.
    const platform::Answer answer =
        m_prompts.ask({kTitle,
                       QStringLiteral("RESTORE THE DATABASE OF ") + item->text().simplified() +
                           QStringLiteral("?\r\nTHE DATABASE IN USE IS BACKED UP FIRST."),
                       platform::Buttons::YesNo, platform::Answer::No, platform::Icon::Question});
    if (answer != platform::Answer::Yes)
        return;
    const platform::Result done = restoreDatabaseBackup(m_folders, path, m_clock.now());
    // Reads the folder again whether or not the restore succeeded, so the list matches the files
    // after the attempt.
    refresh();
    if (!done) {
        tell(m_prompts, QStringLiteral("THE DATABASE WAS NOT RESTORED.\r\n") + done.error());
        return;
    }
    tell(m_prompts, QStringLiteral("THE DATABASE BACKUP WAS RESTORED"));
    // Emitted only on success, and only after the operator has closed the OK box.
    emit restored();
}

RestoreBackupDialog* showRestoreDatabaseBackup(QWidget* parent, const platform::Folders& folders,
                                               const platform::Clock& clock, platform::Prompts& prompts) {
    auto* dialog = new RestoreBackupDialog(folders, clock, prompts, parent);
    // The dialog deletes itself when closed, so the caller must not use the returned pointer after
    // that; window modality blocks only the parent's window, and show() returns at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

} // namespace corvalen::online::ui

#include "moc_restore_backup_dialog.cpp"
