// The net's history as the window shows it: the service's notices on the status line, File >
// Import Sessions with its progress window, and Reports > History.
#include "main_window.h"
#include "platform/text_codec.h"
#include "session/ui/status_presenter.h"
#include "workspace/history_service.h"

#include <QProgressDialog>

namespace corvalen::app {

void MainWindow::buildHistory() {
    m_history = new HistoryService(*m_ws, {m_s.folders, m_s.settings, m_s.clock, m_s.prompts}, this);
    connect(m_history, &HistoryService::notice, m_status, &session::StatusPresenter::say);
    connect(m_history, &HistoryService::importProgress, this,
            [this](int done, int total, const QString& count) {
                if (m_importProgress) {
                    m_importProgress->setMaximum(total);
                    m_importProgress->setValue(done);
                    m_importProgress->setLabelText(count);
                }
            });
    connect(m_history, &HistoryService::importFinished, this, [this] {
        if (m_importProgress)
            m_importProgress->deleteLater(); // later: it may be the one whose Cancel ended the import
    });
}

void MainWindow::setHistoryModuleFiles(const QStringList& files) {
    m_history->setModuleFiles(files);
}

void MainWindow::importSessions() {
    if (m_history->importing())
        return; // the one running says how far it is
    if (!m_history->open()) {
        m_status->say(platform::kCrLf + QStringLiteral("THE HISTORY CANNOT BE OPENED (SEE THE LOG)"));
        return;
    }
    // The Sessions folder unless the operator picks another (a copy from an older computer).
    const QString folder = m_s.prompts.chooseFolder(
        {QStringLiteral("Import Sessions"), m_s.folders.sessionsFolder, QString(), QString()});
    if (folder.isEmpty())
        return; // cancelled: nothing imported, nothing to say
    // Its own small window beside the main window, which stays usable: the count, a bar, Cancel.
    m_importProgress = new QProgressDialog(QStringLiteral("Reading the session files..."),
                                           QStringLiteral("Cancel"), 0, 0, this);
    m_importProgress->setObjectName(QStringLiteral("frmImport"));
    m_importProgress->setWindowTitle(QStringLiteral("Import Sessions"));
    m_importProgress->setWindowModality(Qt::NonModal);
    m_importProgress->setAutoReset(false);
    m_importProgress->setAutoClose(false);
    m_importProgress->setMinimumDuration(0);
    connect(m_importProgress, &QProgressDialog::canceled, m_history, &HistoryService::cancelImport);
    m_importProgress->show();
    (void)m_history->importSessions(folder); // opened above, and no other import runs
}

void MainWindow::openHistoryWindow() {
    if (m_historyWindow) {
        m_historyWindow->raise();
        m_historyWindow->activateWindow();
        return;
    }
    m_historyWindow = m_history->makeWindow(this);
    if (!m_historyWindow) {
        m_status->say(platform::kCrLf + QStringLiteral("THE HISTORY CANNOT BE OPENED (SEE THE LOG)"));
        return;
    }
    m_historyWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_historyWindow->show();
}

} // namespace corvalen::app
