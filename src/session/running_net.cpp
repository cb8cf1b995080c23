/*
 * Keeps the running net's session: the check-in list, the traffic count, and which stations are
 * checked in. Every change is a SessionChange that applyChange applies to m_session, after which
 * record marks the session changed and hands the change to the listener. m_flags mirrors the
 * lines' slots for quick duplicate checks; it is cleared on a restart and rebuilt when the session
 * is replaced. m_loggedHere remembers lines logged here, newest last, for lastLoggedLine, and
 * unknown calls and their suggestions are kept in two parallel lists.
 */
#include "running_net.h"

#include "platform/short_date.h"
#include "stations/callsign.h"
#include "suggestion_search.h"

namespace corvalen::session {

// A line out of range reads as an empty CheckInLine, so its slot is 0.
int RunningNet::slotAtLine(int line) const {
    return this->line(line).slot;
}

CheckInLine RunningNet::line(int line) const {
    if (line < 1 || line > lineCount())
        return {};
    return m_session.lines[std::size_t(line - 1)];
}

// Marks the session unsaved and passes the change on; every mutator below ends here.
void RunningNet::record(const SessionChange& change) {
    m_sessionChanged = true;
    if (m_listener)
        m_listener(change);
}

CheckInOutcome RunningNet::checkIn(const QString& typed, stations::StationTable& table,
                                   const stations::StationFile& file, const QDateTime& now) {
    using Kind = CheckInOutcome::Kind;
    CheckInOutcome out;
    out.call = typed.toUpper().trimmed();

    if (!stations::validateCall(out.call)) {
        out.kind = Kind::Invalid;
        return out;
    }

    const int n = table.find(out.call);
    if (n == 0) {
        out.kind = Kind::Unknown;
        out.suggestions = suggestionSearch(out.call, table);
        // Unknown calls and their suggestions are appended together, keeping the two lists index
        // for index.
        m_unknownCalls.append(out.call);
        m_suggestions.append(out.suggestions);
        return out;
    }

    out.slot = n;
    if (isCheckedIn(n)) {
        out.kind = Kind::Duplicate;
        return out;
    }

    out.kind = Kind::Logged;
    m_flags[std::size_t(n)] = n;
    stations::StationSlot& station = table.slot(n);
    out.line = checkInLineOf(station, n, now);
    SessionChange change{SessionChange::Kind::CheckedIn, 0, 0, out.line, {}};
    applyChange(m_session, change);
    // The position is the line count after the change has been applied.
    out.position = lineCount();
    out.netControl = netControlDayOf(station.status);

    if (m_autoInsert == AutoInsert::AfterSave) {
        out.recordWritten = true; // saved by the entry panel a moment ago
    } else {
        stations::StationRecord written = station;
        written.lastCheckIn = platform::shortDate(now.date());
        // The disk record gets the date of `now`, and the table copy takes it only when the write
        // succeeded; writeError is taken from the result either way.
        const platform::Result result = file.writeRecord(n, written);
        out.recordWritten = result.ok();
        out.writeError = result.error();
        if (out.recordWritten)
            station.lastCheckIn = written.lastCheckIn;
    }
    m_autoInsert = AutoInsert::None;
    m_loggedHere.push_back(out.line);
    record(change);
    return out;
}

platform::Result RunningNet::takeBackLine(int line, stations::StationTable& table,
                                          const stations::StationFile& file) {
    if (line < 1 || line > lineCount())
        return platform::Result::success();
    // The line is read before the change removes it, since its slot and call are needed
    // afterwards.
    const CheckInLine taken = this->line(line);
    const int n = taken.slot;
    const bool wasIn = isCheckedIn(n);
    // The line is taken back and recorded even when its station is not flagged; only the record
    // restore is skipped then.
    SessionChange change{SessionChange::Kind::TakenBack, line, 0, {}, {}};
    applyChange(m_session, change);
    record(change);
    if (!wasIn)
        return platform::Result::success();
    m_flags[std::size_t(n)] = 0;

    stations::StationSlot& station = table.slot(n);
    if (station.call != taken.call)
        return platform::Result::success(); // the slot no longer holds this line's station
    stations::StationRecord written = station;
    // The last check-in goes back to the previous one, and the table copy follows only when the
    // disk write succeeded; a failed write is returned to the caller.
    written.lastCheckIn = station.previousCheckIn;
    platform::Result result = file.writeRecord(n, written);
    if (result.ok())
        station.lastCheckIn = written.lastCheckIn;
    return result;
}

int RunningNet::lastLoggedLine() {
    // A line is known by the moment it was logged and its station: by slot after a call change,
    // by call after a reload moved the station.
    const auto isLineOf = [](const CheckInLine& shown, const CheckInLine& logged) {
        // A station logged at 20:05 whose call was changed later still matches by slot; one moved
        // to another slot by a reload still matches by call.
        return shown.loggedAt == logged.loggedAt && (shown.slot == logged.slot || shown.call == logged.call);
    };
    // Searches the list bottom up for the newest logged line; a logged line no longer in the list
    // is dropped and the next newest is tried, so 0 means none is left.
    while (!m_loggedHere.empty()) {
        for (int i = lineCount(); i >= 1; --i) {
            if (isLineOf(m_session.lines[std::size_t(i - 1)], m_loggedHere.back()))
                return i;
        }
        m_loggedHere.pop_back();
    }
    return 0;
}

void RunningNet::restartList() {
    m_flags.fill(0);
    m_loggedHere.clear(); // the new net control's list holds none of them
    // The journal keeps how many lines went unsaved, so a restore can still give them back.
    const int unsaved = m_sessionChanged ? lineCount() : 0;
    const SessionChange change{SessionChange::Kind::Restarted, unsaved, 0, {}, {}};
    applyChange(m_session, change);
    record(change);
}

void RunningNet::replaceSession(SessionState session) {
    // A negative traffic count is raised to 0.
    session.traffic = std::max(0, session.traffic);
    m_flags.fill(0);
    for (CheckInLine& l : session.lines) {
        // A slot outside 0..kMaxRecords is reset to 0 so it cannot index past m_flags, and the
        // flags are rebuilt from the new lines.
        if (l.slot < 0 || l.slot > stations::kMaxRecords)
            l.slot = 0;
        if (l.slot >= 1)
            m_flags[std::size_t(l.slot)] = l.slot;
    }
    SessionChange change{SessionChange::Kind::Replaced, 0, 0, {}, std::move(session)};
    applyChange(m_session, change);
    record(change);
}

bool RunningNet::changeLine(int line, CheckInLine entry) {
    const SessionChange change{SessionChange::Kind::LineChanged, line, 0, std::move(entry), {}};
    // A change that applyChange rejects is not recorded, and false tells the caller.
    if (!applyChange(m_session, change))
        return false;
    record(change);
    return true;
}

void RunningNet::setTraffic(int traffic) {
    const SessionChange change{SessionChange::Kind::Traffic, 0, traffic, {}, {}};
    if (applyChange(m_session, change))
        record(change);
}

std::optional<QStringList> RunningNet::noteUnknownCall(const QString& call,
                                                       const stations::StationTable& table) {
    // Returns nothing when the call is already noted or names a known station; otherwise it is
    // noted with its suggestions, so each unknown call is searched once until the results are
    // cleared.
    if (m_unknownCalls.contains(call) || table.find(call) != 0)
        return std::nullopt;
    QStringList suggestions = suggestionSearch(call, table);
    m_unknownCalls.append(call);
    m_suggestions.append(suggestions);
    return suggestions;
}

void RunningNet::clearSearchResults() {
    m_unknownCalls.clear();
    m_suggestions.clear();
    // A pending auto-insert is dropped along with the results.
    m_autoInsert = AutoInsert::None;
}

} // namespace corvalen::session
