// The net's history: the net is kept at its end and whenever its session is saved, never on a
// check-in, so the history costs a check-in nothing.
#include "history/history_database.h"
#include "main_window.h"
#include "platform/event_log.h"
#include "platform/short_date.h"

namespace corvalen::app {

void MainWindow::keepNetInHistory() {
    const session::RunningNet& net = m_ws->net();
    if (net.lineCount() == 0 || m_s.folders.dataFolder.isEmpty())
        return; // no net, or no data folder to keep a history in (logged at start-up)
    if (!m_history) {
        auto opened = history::HistoryDatabase::open(history::historyDatabasePath(m_s.folders.dataFolder));
        if (!opened) {
            // Logged, not shown: the session file is saved, and the next save or an import of the
            // Sessions folder brings the net into the history once the database opens again.
            qCWarning(lcSession).noquote() << "net not kept in the history:" << opened.error();
            return;
        }
        m_history = std::move(*opened);
    }
    // Lines read from a session file carry no times: such a net is of the file's date line.
    const QDate today = m_s.clock.today();
    const QDate undated =
        platform::parseShortDate(m_ws->sessionCommands().sessionDate(), today).value_or(today);
    const auto kept = m_history->record(history::netOfRunningNet(net, undated));
    if (!kept)
        qCWarning(lcSession).noquote() << "net not kept in the history:" << kept.error(); // as above
}

} // namespace corvalen::app
