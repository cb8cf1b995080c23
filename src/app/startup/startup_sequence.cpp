/*
 * Runs the program's start-up in a fixed order as a task that ends once. First come settings
 * clean-up and the operator's questions, then the update task, then the roster and net roles. Once
 * the secret store has answered, the password questions and the last notices follow. guarded wraps
 * each step, so a failure or exception is logged and collected rather than stopping the start. The
 * update task and the password fetch run side by side and meet in whenPasswordsRead, whichever
 * ends last; each later stage checks isFinished in case stop() ended the task.
 */
#include "startup_sequence.h"

#include "app/program_values.h"
#include "lookup/lookup_session.h"
#include "platform/event_log.h"
#include "report/report_reminder.h"
#include "roster/roster.h"
#include "settings/catalogue.h"
#include "splash_texts.h"

#include <exception>
#include <QTimer>

namespace corvalen::app {

namespace {

using platform::Result;

// Runs one step; a failure or an exception is written down and logged, and the start goes on.
template <typename Step> void guarded(QStringList& failures, const QString& what, Step step) {
    QString failure;
    try {
        // The reason is prefixed with `what`, as in "roster: <reason>"; an exception of unknown
        // type gets a fixed reason.
        if (const Result done = step(); !done)
            failure = what + QStringLiteral(": ") + done.error();
    } catch (const std::exception& e) {
        failure = what + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = what + QStringLiteral(": unexpected failure");
    }
    if (!failure.isEmpty()) {
        qCWarning(lcStartup).noquote() << "start-up step failed:" << failure;
        failures.append(failure);
    }
}

Result askForNameAndCall(StartupServices& s, StartupOutcome& out) {
    const QString stored = settings::read(s.settings, settings::kUserName);
    // A stored name ends this step without asking, even when the call is missing; askForCall asks
    // for that.
    if (!stored.isEmpty()) {
        out.userName = stored.toUpper();
        return Result::success();
    }
    const TypedIdentity typed = s.identity.askNameAndCall();
    const QString name = typed.name.trimmed().toUpper();
    if (name.isEmpty())
        return Result::success(); // closed without a name: asked again at the next start
    out.userName = name;
    Result result = settings::write(s.settings, settings::kUserName, name);
    // Both writes are tried, and the result keeps the first failure, if any.
    result.keepFirstFailure(settings::write(s.settings, settings::kUserCall, typed.call.trimmed().toUpper()));
    return result;
}

Result askForCall(StartupServices& s) {
    const QString name = settings::read(s.settings, settings::kUserName);
    // Without a name the first dialog was closed unanswered; both are asked at the next start.
    if (name.isEmpty() || !settings::read(s.settings, settings::kUserCall).isEmpty())
        return Result::success();
    return settings::write(s.settings, settings::kUserCall, s.identity.askCall(name).trimmed().toUpper());
}

// Only the operator who runs today's net is reminded (and only that start re-arms the flag).
Result remindOfReport(StartupServices& s, const StartupOutcome& out, const QDate& today) {
    const QString name = settings::read(s.settings, settings::kUserName).trimmed();
    const QString call = settings::read(s.settings, settings::kUserCall).trimmed();
    // The user's call must be on the roster and match net control's call and name, case ignored.
    // Net control is filled in by afterUpdates, so this must run after it.
    if (!roster::hasCall(call) || call.compare(out.netControlCall.trimmed(), Qt::CaseInsensitive) != 0 ||
        name.compare(out.netControlName.trimmed(), Qt::CaseInsensitive) != 0)
        return Result::success();
    const report::ReportReminder reminder = report::runReportReminder(s.settings, today);
    if (reminder.warn && s.notices)
        s.notices->showReportReminder();
    return reminder.stored;
}

} // namespace

Result removeLegacyNewMembers(platform::SettingsStore& store) {
    // Keys 1 to kLegacyNewMemberKeys are checked. The first non-empty one removes the whole
    // section; with all of them empty, nothing is written.
    for (int key = 1; key <= settings::kLegacyNewMemberKeys; ++key) {
        if (!settings::read(store, settings::kLegacyNewMembers, QString::number(key)).isEmpty())
            return settings::removeSectionOf(store, settings::kLegacyNewMembers);
    }
    return Result::success();
}

Result repairNetManager(platform::SettingsStore& store) {
    const roster::RosterPost manager = roster::defaultManager();
    const QString stored = settings::read(store, settings::kNetManagerName);
    // Repairs only where the stored manager name equals the default manager's call, case ignored;
    // both name and call are then rewritten with the defaults. An empty default call repairs
    // nothing.
    if (manager.call.isEmpty() || stored.compare(manager.call, Qt::CaseInsensitive) != 0)
        return Result::success();
    Result repaired = settings::write(store, settings::kNetManagerName, manager.name);
    repaired.keepFirstFailure(settings::write(store, settings::kNetManagerCall, manager.call));
    return repaired;
}

StartupSequence::StartupSequence(StartupServices& services, QObject* parent) : Task(parent), m_s(services) {}

StartupSequence::~StartupSequence() = default;

void StartupSequence::readPasswords() {
    if (!m_s.passwords)
        return;
    // The lookup login's password is added only when that login may be offered at start. With
    // nothing to read, the flag is never set, so whenPasswordsRead goes straight on.
    std::vector<settings::SecretSetting> wanted = m_s.passwordsToRead;
    if (lookup::loginMayBeOfferedAtStart(m_s.settings))
        wanted.push_back(settings::kQrzPassword);
    if (wanted.empty())
        return;
    m_readingPasswords = true;
    // If afterUpdates has already reached whenPasswordsRead, the fetch's end resumes the start.
    // Otherwise clearing the flag tells whenPasswordsRead not to wait.
    m_s.passwords->fetch(wanted, this, [this] {
        m_readingPasswords = false;
        if (m_waitingForPasswords)
            whenPasswordsRead();
    });
}

void StartupSequence::run() {
    StartupServices& s = m_s;
    StartupOutcome& out = m_outcome;
    QStringList& failed = out.failures;
    // The secret store answers while the first questions and the updates go on.
    readPasswords();
    guarded(failed, QStringLiteral("old new-member list"),
            [&] { return removeLegacyNewMembers(s.settings); });
    guarded(failed, QStringLiteral("clock change"), [&] {
        if (const reminders::ClockChange change = reminders::clockChangeEve(s.clock.today());
            s.notices && change != reminders::ClockChange::None)
            s.notices->showClockChange(change);
        return Result::success();
    });
    guarded(failed, QStringLiteral("user name"), [&] { return askForNameAndCall(s, out); });
    guarded(failed, QStringLiteral("user call"), [&] { return askForCall(s); });
    guarded(failed, QStringLiteral("updates"), [&] {
        s.updateWindow.setShown(true);
        m_updates = s.runUpdates(s.updateWindow);
        if (!m_updates)
            return Result::failure(QStringLiteral("no updates to run"));
        // Connected before start() so that a task which finishes at once is still heard.
        connect(m_updates.get(), &online::UpdateTask::finished, this, &StartupSequence::afterUpdates);
        m_updates->start();
        return Result::success();
    });
    // Without an update task, afterUpdates still runs with an empty report, from the event loop,
    // after run() has returned.
    if (!m_updates)
        QTimer::singleShot(0, this, [this] { afterUpdates({}); });
}

void StartupSequence::skipUpdates() {
    if (m_updates)
        m_updates->skip();
}

void StartupSequence::stop(const QString& reason) {
    if (m_updates) {
        // Disconnected first so that the skipped task's finished signal does not reach
        // afterUpdates.
        m_updates->disconnect(this);
        m_updates->skip();
        m_updates.release()->deleteLater(); // it may be emitting
        m_s.updateWindow.setShown(false);
    }
    m_outcome.failures.append(reason);
    end();
}

void StartupSequence::afterUpdates(const online::UpdateReport& report) {
    if (isFinished())
        return; // cancelled meanwhile
    StartupServices& s = m_s;
    StartupOutcome& out = m_outcome;
    QStringList& failed = out.failures;
    const QDate today = s.clock.today();
    s.updateWindow.setShown(false);
    out.updates = report;
    if (m_updates)
        m_updates.release()->deleteLater(); // it is emitting `finished`
    // When an installer was started, the remaining steps are skipped and goodMorning stays false.
    if (out.updates.installerStarted)
        return end();
    out.goodMorning = true;
    guarded(failed, QStringLiteral("roster"),
            [&] { return roster::writeDefaultRosterIfMissing(s.settings); });
    guarded(failed, QStringLiteral("net control"), [&] {
        const NetRoles roles = readNetRoles(s.settings, today);
        out.netControlName = roles.netControlName;
        out.netControlCall = roles.netControlCall;
        return Result::success();
    });
    guarded(failed, QStringLiteral("net manager"), [&] {
        Result repaired = repairNetManager(s.settings);
        out.managerName = settings::read(s.settings, settings::kNetManagerName);
        out.managerCall = settings::read(s.settings, settings::kNetManagerCall);
        return repaired;
    });
    whenPasswordsRead();
}

void StartupSequence::whenPasswordsRead() {
    if (isFinished())
        return;
    // While the fetch is still running, only the flag is set, and the fetch's callback calls back
    // here.
    if (m_readingPasswords) {
        m_waitingForPasswords = true;
        return;
    }
    m_waitingForPasswords = false;
    // When askPasswords is given, its callback decides when lastSteps runs. lastSteps checks
    // isFinished because that callback may come after stop().
    if (m_s.askPasswords)
        m_s.askPasswords([this] { lastSteps(); });
    else
        lastSteps();
}

void StartupSequence::lastSteps() {
    if (isFinished())
        return;
    StartupServices& s = m_s;
    StartupOutcome& out = m_outcome;
    QStringList& failed = out.failures;
    const QDate today = s.clock.today();
    guarded(failed, QStringLiteral("callsign service login"), [&] {
        // The login is offered only when it may be offered at start and no login is stored. With
        // no secret store, the login counts as not stored.
        if (s.notices && lookup::loginMayBeOfferedAtStart(s.settings) &&
            !(s.passwords && lookup::loginStored(*s.passwords)))
            s.notices->offerLookupLogin();
        return Result::success();
    });
    guarded(failed, QStringLiteral("report reminder"), [&] { return remindOfReport(s, out, today); });
    guarded(failed, QStringLiteral("saying"), [&] {
        const int number = s.randomNumber(1, kSayingCount);
        // The random number is checked against 1 to kSayingCount; an out-of-range one is recorded
        // as a failure, and sayingNumber is not written.
        if (number < 1 || number > kSayingCount)
            return Result::failure(QStringLiteral("no saying number %1").arg(number));
        out.sayingNumber = number;
        return Result::success();
    });
    out.easter = isEasterSunday(today);
    end();
}

} // namespace corvalen::app

#include "moc_startup_sequence.cpp"
