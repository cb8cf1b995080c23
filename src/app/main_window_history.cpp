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

void MainWindow::keepNetInHistory() {
    const session::RunningNet& net = m_ws->net();
    // Without a database the failure is logged, not shown: the session file is saved, and the next
    // save or an import of the Sessions folder brings the net into the history.
    if (net.lineCount() == 0 || !openHistory())
        return;
    // Lines read from a session file carry no times: such a net is of the file's date line.
    const QDate today = m_s.clock.today();
    const QDate undated =
        platform::parseShortDate(m_ws->sessionCommands().sessionDate(), today).value_or(today);
    const platform::Result kept = m_history->keepNet(history::netOfRunningNet(net, undated));
    if (!kept)
        qCWarning(lcSession).noquote() << "net not kept in the history:" << kept.error(); // as above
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
    history::ImportCallbacks callbacks;
    callbacks.progress = [this](int done, int total) {
        m_status->say(platform::kCrLf + QStringLiteral("IMPORTING SESSIONS: %1 OF %2").arg(done).arg(total));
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
        m_import.reset(); // the run allows it from here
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
