#include "running_net.h"

#include "platform/short_date.h"
#include "stations/callsign.h"
#include "suggestion_search.h"

namespace corvalen::session {

namespace {

// The call of a check-in list line: its first word.
QString callOfLine(const QString& line) {
    return line.trimmed().section(QLatin1Char(' '), 0, 0);
}

} // namespace

QString checkInLine(const stations::StationRecord& s) {
    const QChar sp = QLatin1Char(' ');
    return sp + s.call + sp + s.name + sp + s.birthday + sp + s.status + sp + s.city;
}

int RunningNet::slotAtLine(int line) const {
    if (line < 1 || line > lineCount())
        return 0;
    return m_session.stationSlots[std::size_t(line - 1)];
}

void RunningNet::record(const SessionChange& change) {
    m_sessionChanged = true;
    if (m_listener)
        m_listener(change);
}

CheckInOutcome RunningNet::checkIn(const QString& typed, stations::StationTable& table,
                                   const stations::StationFile& file, const QDate& today) {
    using Kind = CheckInOutcome::Kind;
    CheckInOutcome out;
    out.call = typed.toUpper().trimmed();
    out.statusKept = m_keepStatusOnce;

    if (!stations::validateCall(out.call)) {
        out.kind = Kind::Invalid;
        return out;
    }

    const int n = table.find(out.call);
    if (n == 0) {
        out.kind = Kind::Unknown;
        out.suggestions = suggestionSearch(out.call, table);
        m_unknownCalls.append(out.call);
        m_suggestions.append(out.suggestions);
        m_keepStatusOnce = false;
        return out;
    }

    out.slot = n;
    if (isCheckedIn(n)) {
        out.kind = Kind::Duplicate;
        m_keepStatusOnce = false;
        return out;
    }

    out.kind = Kind::Logged;
    m_flags[std::size_t(n)] = n;
    stations::StationSlot& station = table.slot(n);
    out.line = checkInLine(station);
    SessionChange change{SessionChange::Kind::CheckedIn, 0, n, 0, out.line, {}};
    applyChange(m_session, change);
    out.position = lineCount();
    out.netControl = netControlDayOf(station.status);

    if (m_autoInsert == AutoInsert::AfterSave) {
        out.recordWritten = true; // saved by the entry panel a moment ago
    } else {
        stations::StationRecord written = station;
        written.lastCheckIn = platform::shortDate(today);
        const platform::Result result = file.writeRecord(n, written);
        out.recordWritten = result.ok();
        out.writeError = result.error();
        if (out.recordWritten)
            station.lastCheckIn = written.lastCheckIn;
    }
    m_autoInsert = AutoInsert::None;
    m_keepStatusOnce = false;
    record(change);
    return out;
}

QString RunningNet::takeBackLine(int line, stations::StationTable& table, const stations::StationFile& file) {
    if (line < 1 || line > lineCount())
        return {};
    const int n = slotAtLine(line);
    const QString call = callOfLine(m_session.lines[line - 1]);
    const bool wasIn = isCheckedIn(n);
    SessionChange change{SessionChange::Kind::TakenBack, line, 0, 0, {}, {}};
    applyChange(m_session, change);
    record(change);
    if (!wasIn)
        return {};
    m_flags[std::size_t(n)] = 0;

    stations::StationSlot& station = table.slot(n);
    if (station.call != call)
        return {}; // the slot no longer holds this line's station (deleted or changed since)
    stations::StationRecord written = station;
    written.lastCheckIn = station.previousCheckIn;
    const platform::Result result = file.writeRecord(n, written);
    if (result.ok())
        station.lastCheckIn = written.lastCheckIn;
    return result.error();
}

void RunningNet::restartList() {
    m_flags.fill(0);
    const SessionChange change{SessionChange::Kind::Restarted, 0, 0, 0, {}, {}};
    applyChange(m_session, change);
    record(change);
}

void RunningNet::replaceSession(SessionState session) {
    session.stationSlots.resize(std::size_t(session.lines.size()), 0);
    session.traffic = std::max(0, session.traffic);
    m_flags.fill(0);
    for (const int n : session.stationSlots)
        if (n >= 1 && n <= stations::kMaxRecords)
            m_flags[std::size_t(n)] = n;
    SessionChange change{SessionChange::Kind::Replaced, 0, 0, 0, {}, std::move(session)};
    applyChange(m_session, change);
    record(change);
}

void RunningNet::changeLine(int line, const QString& text) {
    const SessionChange change{SessionChange::Kind::LineChanged, line, 0, 0, text, {}};
    if (applyChange(m_session, change))
        record(change);
}

void RunningNet::setTraffic(int traffic) {
    const SessionChange change{SessionChange::Kind::Traffic, 0, 0, traffic, {}, {}};
    if (applyChange(m_session, change))
        record(change);
}

void RunningNet::clearSearchResults() {
    m_unknownCalls.clear();
    m_suggestions.clear();
    m_autoInsert = AutoInsert::None;
}

} // namespace corvalen::session
