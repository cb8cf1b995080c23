/*
 * Links the workspace's net to a history module, which is loaded and whose database is opened by
 * open() at the first need. The net is then handed over for keeping, or past session files for
 * import. Each keeping or import run is held in m_keep or m_import until its finished callback
 * releases it, and an import is refused while m_import holds one. Outcomes go to the log and, for
 * the operator, out through the notice signal, or into a message box when a net at its end was not
 * kept. The History window comes from the module and is given a function that reads the net's
 * settings and the clock for ADIF exports.
 */
#include "history_service.h"

#include "app/program_values.h"
#include "history/history_module_loader.h"
#include "platform/event_log.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"
#include "settings/catalogue.h"

#include <QCoreApplication>

namespace corvalen::app {

using platform::kCrLf;

// Until setModuleFiles replaces it, the loader looks for the module in the files for the program's
// own folder.
HistoryService::HistoryService(NetWorkspace& workspace, HistoryServices services, QObject* parent)
    : QObject(parent), m_ws(workspace), m_s(std::move(services)),
      m_module(std::make_unique<history::HistoryModuleLoader>(
          history::HistoryModuleLoader::filesFor(QCoreApplication::applicationDirPath()))) {}

HistoryService::~HistoryService() = default;

void HistoryService::setModuleFiles(const QStringList& files) {
    // The new loader counts only while the history is not yet open, since open() returns at once
    // once m_history is set.
    m_module = std::make_unique<history::HistoryModuleLoader>(files);
}

bool HistoryService::open() {
    // Once opened, the database is held and reused for the rest of the service's life.
    if (m_history)
        return true;
    if (m_s.folders.dataFolder.isEmpty()) {
        qCWarning(lcSession) << "no data folder for the history";
        return false;
    }
    // The loader logs why the module is missing, once.
    const platform::Expected<history::HistoryModule*> module = m_module->module();
    if (!module)
        return false;
    // On failure the reason is logged and nothing is held, so the next call tries to open it
    // again.
    auto opened = (*module)->open(history::historyDatabasePath(m_s.folders.dataFolder));
    if (!opened) {
        qCWarning(lcSession).noquote() << "history not opened:" << opened.error();
        return false;
    }
    m_history = std::move(*opened);
    return true;
}

void HistoryService::keepNet(std::function<void()> then) {
    const session::RunningNet& net = m_ws.net();
    // Without a database the failure is logged, not shown: the session file is saved, and the next
    // save or an import of the Sessions folder brings the net into the history.
    if (net.lineCount() == 0 || !open()) {
        // `then` still runs when nothing is kept, so a caller ending the net is never left
        // waiting.
        if (then)
            then();
        return;
    }
    // Lines read from a session file carry no times: such a net is of the file's date line.
    const QDate today = m_s.clock.today();
    // When the session date cannot be parsed, the net is dated today.
    const QDate undated =
        platform::parseShortDate(m_ws.sessionCommands().sessionDate(), today).value_or(today);
    // A keeping still waiting gives way to this later state of the net (it sets its net aside,
    // and this keeping writes that first).
    m_keep.reset();
    // Cleared for each keeping, so a "kept" notice follows only a keeping that announced a wait.
    m_keepWaited = false;
    history::KeepCallbacks callbacks;
    callbacks.waiting = [this] {
        m_keepWaited = true;
        emit notice(kCrLf + QStringLiteral("WAITING FOR THE HISTORY: ANOTHER PROGRAM IS WRITING TO IT"));
    };
    // Read before `then` is moved into the callback, since the moved-from function could no longer
    // be tested.
    const bool atTheEnd = static_cast<bool>(then);
    callbacks.finished = [this, atTheEnd, then = std::move(then)](const history::KeepOutcome& outcome) {
        m_keep.reset(); // the run allows it from here
        sayHowTheNetWasKept(outcome, atTheEnd);
        if (then)
            then();
    };
    // The run is held in m_keep until its finished callback releases it.
    m_keep = m_history->keepNet(history::netOfRunningNet(net, undated), std::move(callbacks));
}

void HistoryService::sayHowTheNetWasKept(const history::KeepOutcome& outcome, bool atTheEnd) {
    for (const QString& unreadable : outcome.unreadable)
        qCWarning(lcSession).noquote() << "a net set aside for the history cannot be read:" << unreadable;
    if (outcome.earlierKept > 0)
        qCInfo(lcSession) << outcome.earlierKept << "net(s) set aside before are now in the history";
    // A kept net is announced only when the waiting notice went out, so the operator sees the wait
    // resolved; otherwise keeping is silent.
    if (outcome.kept()) {
        if (m_keepWaited)
            emit notice(kCrLf + QStringLiteral("THE NET IS KEPT IN THE HISTORY"));
        return;
    }
    qCWarning(lcSession).noquote() << "net not kept in the history:" << outcome.failure;
    // For example, a net set aside gets ". IT IS KEPT WITH THE NEXT NET SAVED." after the failure,
    // and any other gets just a full stop.
    const QString text =
        QStringLiteral("THE NET IS NOT IN THE HISTORY YET: ") + outcome.failure +
        (outcome.setAside ? QStringLiteral(". IT IS KEPT WITH THE NEXT NET SAVED.") : QStringLiteral("."));
    if (!atTheEnd) {
        emit notice(kCrLf + text);
        return;
    }
    m_s.prompts.ask({QStringLiteral("HISTORY"), text, platform::Buttons::Ok, platform::Answer::Ok,
                     platform::Icon::Exclamation});
}

bool HistoryService::importSessions(const QString& folder) {
    // A held import makes this return false, which keeps the imports to one at a time.
    if (m_import || !open())
        return false;
    history::ImportCallbacks callbacks;
    callbacks.progress = [this](int done, int total) {
        const QString count = QStringLiteral("%1 OF %2 SESSION FILES READ").arg(done).arg(total);
        emit notice(kCrLf + QStringLiteral("IMPORTING SESSIONS: ") + count);
        emit importProgress(done, total, count);
    };
    callbacks.waiting = [this] {
        emit notice(
            kCrLf +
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
        // A failure replaces the whole summary, so a stopped import shows only its reason.
        if (!r.failure.isEmpty())
            text = r.failure;
        emit notice(kCrLf + text);
        emit importFinished();
        m_import.reset(); // the run allows it from here
    };
    m_import = m_history->importSessions(folder, std::chrono::minutes(30), std::move(callbacks));
    return true;
}

void HistoryService::cancelImport() {
    // Only asks the run to stop; m_import is cleared by its finished callback, not here.
    if (m_import)
        m_import->cancel();
}

QWidget* HistoryService::makeWindow(QWidget* parent) {
    if (!open())
        return nullptr;
    // The settings and time are read each time the function is called, not when the window is
    // made, so later changes to the net's name or frequency reach each export.
    const auto adif = [this] {
        const platform::SettingsStore& s = m_s.settings;
        return history::AdifNet{settings::read(s, settings::kNetName),
                                settings::read(s, settings::kNetFrequency),
                                settings::read(s, settings::kNetBand),
                                settings::read(s, settings::kNetMode),
                                m_s.clock.now().toUTC(),
                                QLatin1String(kProgramVersion)};
    };
    return m_history->makeWindow({m_s.clock.today(), &m_s.prompts, adif, parent});
}

} // namespace corvalen::app

#include "moc_history_service.cpp"
