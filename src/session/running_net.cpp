#include "running_net.h"

#include "platform/short_date.h"
#include "stations/callsign.h"
#include "suggestion_search.h"

namespace corvalen::session {

QString checkInLine(const stations::StationRecord& s) {
    const QChar sp = QLatin1Char(' ');
    return sp + s.call + sp + s.name + sp + s.birthday + sp + s.status + sp + s.city;
}

int RunningNet::slotAtLine(int line) const {
    if (line < 1 || line > static_cast<int>(m_slots.size()))
        return 0;
    return m_slots[std::size_t(line - 1)];
}

void RunningNet::advancePosition() {
    ++m_position;
    if (m_lineRemoved) {
        m_position = std::max(m_position - 1, 1);
        m_lineRemoved = false;
    }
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

    advancePosition();
    const int n = table.find(out.call);
    if (n == 0) {
        out.kind = Kind::Unknown;
        --m_position;
        out.suggestions = suggestionSearch(out.call, table);
        m_unknownCalls.append(out.call);
        m_suggestions.append(out.suggestions);
        m_keepStatusOnce = false;
        return out;
    }

    out.slot = n;
    if (isCheckedIn(n)) {
        out.kind = Kind::Duplicate;
        m_position = std::max(m_position - 1, 1);
        m_keepStatusOnce = false;
        return out;
    }

    out.kind = Kind::Logged;
    m_flags[std::size_t(n)] = n;
    stations::StationSlot& station = table.slot(n);
    out.line = checkInLine(station);
    m_lines.append(out.line);
    if (static_cast<int>(m_slots.size()) < m_position)
        m_slots.resize(std::size_t(m_position), 0);
    m_slots[std::size_t(m_position - 1)] = n;
    out.position = m_position;
    m_sessionChanged = true;
    out.netControl = netControlDayOf(station.status);

    if (m_autoInsert == AutoInsert::AfterSave) {
        out.recordWritten = true; // saved by the entry panel a moment ago
    } else {
        stations::StationRecord record = station;
        record.lastCheckIn = platform::shortDate(today);
        const platform::Result written = file.writeRecord(n, record);
        out.recordWritten = written.ok();
        out.writeError = written.error();
        if (out.recordWritten)
            station.lastCheckIn = record.lastCheckIn;
    }
    m_autoInsert = AutoInsert::None;
    m_keepStatusOnce = false;
    return out;
}

QString RunningNet::takeBackLine(int line, stations::StationTable& table, const stations::StationFile& file) {
    if (line < 1 || line > lineCount())
        return {};
    const int n = slotAtLine(line);
    m_lines.removeAt(line - 1);
    if (line <= static_cast<int>(m_slots.size()))
        m_slots.erase(m_slots.begin() + (line - 1));
    m_lineRemoved = true;
    m_sessionChanged = true;
    if (n < 1)
        return {};
    m_flags[std::size_t(n)] = 0;

    stations::StationSlot& station = table.slot(n);
    stations::StationRecord record = station;
    record.lastCheckIn = station.previousCheckIn;
    const platform::Result written = file.writeRecord(n, record);
    if (written.ok())
        station.lastCheckIn = record.lastCheckIn;
    return written.error();
}

void RunningNet::restartList() {
    m_flags.fill(0);
    m_slots.clear();
    m_lines.clear();
    m_position = 0;
    m_lineRemoved = false;
}

void RunningNet::clearSearchResults() {
    m_unknownCalls.clear();
    m_suggestions.clear();
    m_autoInsert = AutoInsert::None;
}

} // namespace corvalen::session
