#include "net_workspace.h"

#include "app/program_values.h"
#include "platform/event_log.h"
#include "platform/text_codec.h"
#include "settings/catalogue.h"

namespace corvalen::app {

using platform::kCrLf;

namespace {

QString settingsNotSaved(const QString& reason) {
    return kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + reason;
}

platform::Result storeFirstRunFonts(platform::SettingsStore& settings) {
    platform::Result stored = settings::write(settings, settings::kFiguresFont, QStringLiteral("Arial"));
    stored.keepFirstFailure(settings::write(settings, settings::kFormFont, QStringLiteral("Arial")));
    return stored;
}

} // namespace

session::SessionState NetWorkspace::withTodaysSlots(session::SessionState session) const {
    for (session::CheckInLine& line : session.lines)
        line.slot = m_table.find(line.call);
    return session;
}

NetWorkspace::NetWorkspace(WorkspaceServices services, QObject* parent)
    : QObject(parent), m_s(std::move(services)),
      m_fileSync(m_s.diskSync ? *m_s.diskSync : platform::systemDiskSync()),
      m_journalSync(m_s.diskSync ? *m_s.diskSync : platform::systemDiskSync()),
      m_file(m_s.folders.stationFile(), m_fileSync), m_editor(m_table, m_file, m_s.folders.systemFolder),
      m_lineEdits(m_net, m_table, m_file, m_editor), m_journal(m_s.folders.sessionJournal(), m_journalSync),
      m_options(m_s.settings), m_sessionCommands(SessionCommandServices{
                                   m_net, m_table, m_s.prompts, m_s.clock, m_s.folders, m_s.settings}) {
    m_net.setChangeListener([this](const session::SessionChange& change) { keepInJournal(change); });
}

NetWorkspace::~NetWorkspace() {
    m_net.setChangeListener({});
}

QStringList NetWorkspace::loadSettings() {
    QStringList notices;
    if (!isFirstRun(m_s.settings)) {
        if (const platform::Result removed = removeLegacyKeys(m_s.settings); !removed)
            notices.append(settingsNotSaved(removed.error()));
        if (const std::optional<QString> problem = m_options.load())
            notices.append(kCrLf + *problem);
    } else if (const platform::Result fonts = storeFirstRunFonts(m_s.settings); !fonts) {
        notices.append(settingsNotSaved(fonts.error()));
    }
    if (const platform::Result written = roster::writeDefaultRosterIfMissing(m_s.settings); !written)
        notices.append(settingsNotSaved(written.error()));
    return notices;
}

void NetWorkspace::takeTodaysRoster() {
    const NetRoles roles = readNetRoles(m_s.settings, m_s.clock.today());
    m_net.setNetControl({roles.netControlName, roles.netControlCall});
    m_net.setManager({roles.managerName, roles.managerCall});
    m_heading = {m_net.netControl(), m_net.manager(), false, NetHeading::RosterChoice::None};
    emit headingChanged();
}

stations::LoadReport NetWorkspace::loadStations() {
    stations::LoadReport report =
        stations::loadStations(m_table, m_file, m_s.clock.today(), m_s.folders.systemFolder);
    emit membersChanged(m_table.memberCount());
    return report;
}

stations::LoadReport NetWorkspace::reloadStations() {
    stations::LoadReport report = loadStations();
    const bool wasChanged = m_net.sessionChanged();
    m_net.replaceSession(withTodaysSlots(m_net.session()));
    if (!wasChanged)
        m_net.markSaved(); // the lines are the same; only where their stations stand changed
    return report;
}

std::optional<session::CheckInOutcome>
NetWorkspace::checkInTodaysNetControl(const stations::LoadReport& load) {
    if (m_options.isOn(Option::DisableAutoInsert))
        return std::nullopt;
    if (load.fileMissing || load.fileUnreadable)
        return std::nullopt; // no station table to check in against
    const QString call = m_net.netControl().call.trimmed();
    if (!roster::hasCall(call))
        return std::nullopt; // a day without a net control ("VACANT")
    if (m_net.isCheckedIn(m_table.find(call.toUpper())))
        return std::nullopt; // a restored list holds it already: no "DUPLICATE" at start
    // Written at once. The journal line reaches the disk before the journal is renamed into its
    // place; the station record and the journal's new entry in the folder reach it while the
    // operator already sees the window.
    m_fileSync.hold();
    m_journalSync.hold(platform::DeferredDiskSync::Hold::FoldersOnly);
    session::CheckInOutcome outcome = checkIn(call);
    const auto tellFailure = [this](const platform::Result& synced) {
        if (!synced)
            emit notice(platform::kCrLf +
                        QStringLiteral("THE NET CONTROL'S CHECK-IN DID NOT REACH THE DISK: ") +
                        synced.error());
    };
    m_fileSync.syncHeldAway(this, tellFailure);
    m_journalSync.syncHeldAway(this, tellFailure);
    return outcome;
}

session::CheckInOutcome NetWorkspace::checkIn(const QString& call) {
    return m_net.checkIn(call, m_table, m_file, m_s.clock.now());
}

void NetWorkspace::setManager(const roster::RosterPost& manager) {
    m_net.setManager({manager.name, manager.call});
    m_heading.manager = m_net.manager();
    emit headingChanged();
}

std::optional<session::CheckInOutcome> NetWorkspace::handOverTheNet(const roster::NetControlChoice& choice) {
    const bool hasCall = roster::hasCall(choice.netControl.call);
    // Asked before anything changes: Cancel (or a save that did not happen) keeps the net as it
    // was, its heading and options included.
    if (hasCall && !offerToSaveBeforeRestart())
        return std::nullopt;
    m_net.setManager({choice.manager.name, choice.manager.call});
    m_net.setNetControl({choice.netControl.name, choice.netControl.call});
    m_heading = {m_net.netControl(), m_net.manager(), !choice.todaysOwnPost,
                 choice.todaysOwnPost ? NetHeading::RosterChoice::TodaysPost
                                      : NetHeading::RosterChoice::OtherPost};
    // With a call the option is let go (off, the operator may turn it on again); a post without
    // one has nobody to check in, so it is held on for this run. The store keeps the choice.
    m_options.setForThisRun(Option::DisableAutoInsert, !hasCall, !hasCall);
    emit headingChanged();
    if (!hasCall)
        return std::nullopt;
    m_net.restartList();
    m_sessionCommands.forgetFile(); // the new list is another net: Save asks where it goes
    return checkIn(choice.netControl.call.trimmed());
}

bool NetWorkspace::offerToSaveBeforeRestart() {
    const int lines = m_net.lineCount();
    if (lines == 0 || !m_net.sessionChanged())
        return true;
    const platform::Answer a = m_s.prompts.ask(
        {QStringLiteral("NEW NET CONTROL"),
         QStringLiteral("THE LIST HOLDS %1 CHECK-IN%2 NOT SAVED. A NEW NET CONTROL STARTS A NEW LIST.\r\n"
                        "SAVE THE LIST FIRST?\r\n\r\n(NO: IT IS KEPT AS A NUMBERED SESSION FILE OF TODAY. "
                        "CANCEL: KEEP THIS LIST.)")
             .arg(lines)
             .arg(lines == 1 ? QString() : QStringLiteral("S")),
         platform::Buttons::YesNoCancel, platform::Answer::Yes, platform::Icon::Question});
    if (a == platform::Answer::Cancel)
        return false;
    if (a == platform::Answer::No)
        return keepListBeforeRestart();
    // A save that was cancelled or failed keeps the list: nothing goes without the operator's word.
    return saveSession(false) == SaveOutcome::Saved;
}

SaveOutcome NetWorkspace::saveSession(bool askForFile) {
    const SaveOutcome saved = askForFile ? m_sessionCommands.saveAs() : m_sessionCommands.save();
    if (saved == SaveOutcome::Saved)
        forgetJournalOnceSaved();
    return saved;
}

OpenOutcome NetWorkspace::openSession() {
    OpenOutcome opened = m_sessionCommands.open();
    if (opened.kind == OpenOutcome::Kind::Opened) {
        takeOpenedSessionsNetControl();
        forgetJournalOnceSaved();
    }
    return opened;
}

void NetWorkspace::takeOpenedSessionsNetControl() {
    if (m_net.lineCount() == 0)
        return;
    // The session's first station ran that net: today's own net control heads it as the net
    // control, anyone else as the alternate.
    const NetRoles todays = readNetRoles(m_s.settings, m_s.clock.today());
    const session::CheckInLine& first = m_net.lines().front();
    if (first.call.compare(todays.netControlCall.trimmed(), Qt::CaseInsensitive) == 0) {
        m_net.setNetControl({todays.netControlName, todays.netControlCall});
        m_heading.netControl = m_net.netControl();
        m_heading.alternate = false;
        m_heading.rosterChoice = NetHeading::RosterChoice::None;
    } else {
        m_net.setNetControl({first.name, first.call});
        m_heading.netControl = m_net.netControl();
        m_heading.alternate = true;
    }
    emit headingChanged();
}

bool NetWorkspace::endTheNet() {
    if (!m_sessionCommands.endOfNet())
        return false;
    // The net ended in order: nothing is left to restore. A journal that cannot be removed only
    // brings the question at the next start.
    if (const platform::Result removed = m_journal.remove(); !removed)
        qCWarning(lcSession) << "session journal not removed at the end of the net:" << removed.error();
    return true;
}

void NetWorkspace::closeWithoutEnd() {
    if (m_net.sessionChanged())
        return; // kept for the next start
    // A journal left behind only brings the question back.
    if (const platform::Result removed = m_journal.remove(); !removed)
        qCWarning(lcSession) << "session journal not removed at the close:" << removed.error();
}

void NetWorkspace::forgetJournalOnceSaved() {
    if (m_net.sessionChanged())
        return;
    if (const platform::Result removed = m_journal.remove(); !removed)
        // Harmless for now: the next start offers a session that is saved anyway.
        emit notice(kCrLf + QStringLiteral("SESSION JOURNAL NOT REMOVED: ") + removed.error());
}

session::EarlierDate NetWorkspace::earlierDateOf(int slot) const {
    const stations::StationSlot& station = m_table.slot(slot);
    return {slot, station.call, station.previousCheckIn};
}

platform::Result NetWorkspace::keepEarlierDate(int slot) {
    if (!m_journalling || slot < 1 || slot > stations::kMaxRecords)
        return platform::Result::success();
    return m_journal.recordEarlierDates({earlierDateOf(slot)}, m_net.session());
}

void NetWorkspace::keepInJournal(const session::SessionChange& change) {
    if (m_journalling) {
        // A check-in gives its station today's date: the date before it is kept with it, for a
        // take-back after a crash.
        std::vector<session::EarlierDate> earlier;
        if (change.kind == session::SessionChange::Kind::CheckedIn && change.entry.slot >= 1)
            earlier.push_back(earlierDateOf(change.entry.slot));
        if (const platform::Result kept = m_journal.record(change, m_net.session(), earlier); !kept) {
            qCWarning(lcSession) << "session journal not written:" << kept.error();
            // Told once the change itself has been shown, so the check-in's own status does not
            // hide it.
            QMetaObject::invokeMethod(
                this,
                [this, reason = kept.error()] {
                    emit notice(kCrLf + QStringLiteral("SESSION JOURNAL NOT WRITTEN: ") + reason);
                },
                Qt::QueuedConnection);
        }
    }
    emit sessionChanged(change);
}

} // namespace corvalen::app

#include "moc_net_workspace.cpp"
