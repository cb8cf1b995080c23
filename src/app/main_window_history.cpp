// The net's history: the net is kept at its end and whenever its session is saved, never on a
// check-in, so the history costs a check-in nothing; File > Import Sessions brings in past nets.
#include "history/history_module_loader.h"
#include "main_window.h"
#include "platform/event_log.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"
#include "program_values.h"
#include "session/ui/status_presenter.h"
#include "settings/catalogue.h"

#include <QProgressDialog>

namespace corvalen::app {

void MainWindow::setHistoryModuleFiles(const QStringList& files) {
    m_historyModule = std::make_unique<history::HistoryModuleLoader>(files);
}

history::History* MainWindow::openHistory() {
    if (m_history)
        return m_history.get();
    if (m_s.folders.dataFolder.isEmpty()) {
        qCWarning(lcSession) << "no data folder for the history";
        return nullptr;
    }
    // The loader logs why the module is missing, once.
    const platform::Expected<history::HistoryModule*> module = m_historyModule->module();
    if (!module)
        return nullptr;
    auto opened = (*module)->open(history::historyDatabasePath(m_s.folders.dataFolder));
    if (!opened) {
        qCWarning(lcSession).noquote() << "history not opened:" << opened.error();
        return nullptr;
    }
    m_history = std::move(*opened);
    return m_history.get();
}

void MainWindow::keepNetInHistory(std::function<void()> then) {
    const session::RunningNet& net = m_ws->net();
    // Without a database the failure is logged, not shown: the session file is saved, and the next
    // save or an import of the Sessions folder brings the net into the history.
    if (net.lineCount() == 0 || !openHistory()) {
        if (then)
            then();
        return;
    }
    // Lines read from a session file carry no times: such a net is of the file's date line.
    const QDate today = m_s.clock.today();
    const QDate undated =
        platform::parseShortDate(m_ws->sessionCommands().sessionDate(), today).value_or(today);
    // A keeping still waiting gives way to this later state of the net (it sets its net aside,
    // and this keeping writes that first).
    m_keep.reset();
    m_keepWaited = false;
    history::KeepCallbacks callbacks;
    callbacks.waiting = [this] {
        m_keepWaited = true;
        m_status->say(platform::kCrLf +
                      QStringLiteral("WAITING FOR THE HISTORY: ANOTHER PROGRAM IS WRITING TO IT"));
    };
    const bool atTheEnd = static_cast<bool>(then);
    callbacks.finished = [this, atTheEnd, then = std::move(then)](const history::KeepOutcome& outcome) {
        m_keep.reset(); // the run allows it from here
        sayHowTheNetWasKept(outcome, atTheEnd);
        if (then)
            then();
    };
    m_keep = m_history->keepNet(history::netOfRunningNet(net, undated), std::move(callbacks));
}

void MainWindow::sayHowTheNetWasKept(const history::KeepOutcome& outcome, bool atTheEnd) {
    for (const QString& unreadable : outcome.unreadable)
        qCWarning(lcSession).noquote() << "a net set aside for the history cannot be read:" << unreadable;
    if (outcome.earlierKept > 0)
        qCInfo(lcSession) << outcome.earlierKept << "net(s) set aside before are now in the history";
    if (outcome.kept()) {
        if (m_keepWaited)
            m_status->say(platform::kCrLf + QStringLiteral("THE NET IS KEPT IN THE HISTORY"));
        return;
    }
    qCWarning(lcSession).noquote() << "net not kept in the history:" << outcome.failure;
    const QString text =
        QStringLiteral("THE NET IS NOT IN THE HISTORY YET: ") + outcome.failure +
        (outcome.setAside ? QStringLiteral(". IT IS KEPT WITH THE NEXT NET SAVED.") : QStringLiteral("."));
    if (!atTheEnd) {
        m_status->say(platform::kCrLf + text);
        return;
    }
    // The window closes next: the status line would not be seen.
    m_s.prompts.ask({QStringLiteral("HISTORY"), text, platform::Buttons::Ok, platform::Answer::Ok,
                     platform::Icon::Exclamation});
}

void MainWindow::importSessions() {
    if (m_import)
        return; // the one running says how far it is
    if (!openHistory()) {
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
    connect(m_importProgress, &QProgressDialog::canceled, this, [this] {
        if (m_import)
            m_import->cancel();
    });
    m_importProgress->show();
    history::ImportCallbacks callbacks;
    callbacks.progress = [this](int done, int total) {
        const QString count = QStringLiteral("%1 OF %2 SESSION FILES READ").arg(done).arg(total);
        m_status->say(platform::kCrLf + QStringLiteral("IMPORTING SESSIONS: ") + count);
        if (m_importProgress) {
            m_importProgress->setMaximum(total);
            m_importProgress->setValue(done);
            m_importProgress->setLabelText(count);
        }
    };
    callbacks.waiting = [this] {
        m_status->say(
            platform::kCrLf +
            QStringLiteral("IMPORTING SESSIONS: WAITING FOR THE HISTORY, ANOTHER PROGRAM IS WRITING TO IT"));
    };
    callbacks.finished = [this](const history::ImportResult& r) {
        for (const history::ImportResult::Skipped& skipped : r.damaged)
            qCWarning(lcSession).noquote()
                << "session file" << skipped.file << "not imported:" << skipped.reason;
        if (!r.failure.isEmpty())
            qCWarning(lcSession).noquote() << "import of sessions stopped:" << r.failure;
        QString text = QStringLiteral("SESSIONS IMPORTED: %1 NETS ADDED, %2 ALREADY THERE")
                           .arg(r.added)
                           .arg(r.alreadyThere);
        if (!r.damaged.isEmpty())
            text += QStringLiteral(", %1 DAMAGED (SEE THE LOG)").arg(r.damaged.size());
        if (!r.failure.isEmpty())
            text = r.failure;
        m_status->say(platform::kCrLf + text);
        if (m_importProgress)
            m_importProgress->deleteLater(); // later: it may be the one whose Cancel ended the import
        m_import.reset();                    // the run allows it from here
    };
    m_import = m_history->importSessions(folder, std::chrono::minutes(30), std::move(callbacks));
}

void MainWindow::openHistoryWindow() {
    if (m_historyWindow) {
        m_historyWindow->raise();
        m_historyWindow->activateWindow();
        return;
    }
    if (!openHistory()) {
        m_status->say(platform::kCrLf + QStringLiteral("THE HISTORY CANNOT BE OPENED (SEE THE LOG)"));
        return;
    }
    const auto adif = [this] {
        const platform::SettingsStore& s = m_s.settings;
        return history::AdifNet{settings::read(s, settings::kNetName),
                                settings::read(s, settings::kNetFrequency),
                                settings::read(s, settings::kNetBand),
                                settings::read(s, settings::kNetMode),
                                m_s.clock.now().toUTC(),
                                QLatin1String(kProgramVersion)};
    };
    m_historyWindow = m_history->makeWindow({m_s.clock.today(), &m_s.prompts, adif, this});
    m_historyWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_historyWindow->show();
}

} // namespace corvalen::app
