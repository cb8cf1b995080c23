/*
 * Logs typed calls into one session's check-in list and keeps its bookkeeping. checkIn validates
 * and looks up the call, refuses unknown and repeated stations, records the station's slot at its
 * list position, and writes the station's record with today's date unless the entry panel already
 * saved it. Flags set by other windows before a call adjust numbering and writing, and are cleared
 * once used.
 */
#include "checkin_log.h"

#include "platform/short_date.h"
#include "stations/callsign.h"
#include "suggestion_search.h"

namespace corvalen::session {

QString checkInLine(const stations::StationRecord& s) {
    const QChar sp = QLatin1Char(' ');
    return sp + s.call + sp + s.name + sp + s.birthday + sp + s.status + sp + s.city;
}

// Lines outside 1..size give 0, as does a position that a resize filled without a station.
int CheckInLog::slotAtLine(int line) const {
    if (line < 1 || line > static_cast<int>(m_slots.size()))
        return 0;
    return m_slots[std::size_t(line - 1)];
}

CheckInOutcome CheckInLog::checkIn(const QString& typed, stations::StationTable& table,
                                   const stations::StationFile& file, const QDate& today) {
    using Kind = CheckInOutcome::Kind;
    CheckInOutcome out;
    out.call = typed.toUpper().trimmed();
    out.statusKept = keepStatusOnce;

    if (!stations::validateCall(out.call)) {
        out.kind = Kind::Invalid;
        return out;
    }

    // The count is raised before lookup and lowered again on each path that logs nothing; after a
    // removed line it is lowered once more, never below 1. A count of 3 with lineRemoved set goes
    // to 4, then back to 3, and the new station takes position 3.
    ++m_checkInCount;
    if (lineRemoved) {
        m_checkInCount = std::max(m_checkInCount - 1, 1);
        lineRemoved = false;
    }

    const int n = table.find(out.call);
    if (n == 0) {
        out.kind = Kind::Unknown;
        --m_checkInCount;
        out.suggestions = suggestionSearch(out.call, table);
        keepStatusOnce = false;
        return out;
    }

    out.slot = n;
    if (isCheckedIn(n)) {
        out.kind = Kind::Duplicate;
        m_checkInCount = std::max(m_checkInCount - 1, 1);
        keepStatusOnce = false;
        return out;
    }

    out.kind = Kind::Logged;
    // A flag holds the slot's own number, so the zero-filled array means nobody is checked in, and
    // isCheckedIn only has to compare.
    m_flags[std::size_t(n)] = n;
    if (renumberCheckIns) {
        m_checkInCount = 1;
        renumberCheckIns = false;
    }
    // The list grows on demand; skipped positions are filled with 0, the value slotAtLine gives
    // for no station.
    if (static_cast<int>(m_slots.size()) < m_checkInCount)
        m_slots.resize(std::size_t(m_checkInCount), 0);
    m_slots[std::size_t(m_checkInCount - 1)] = n;
    out.position = m_checkInCount;
    sessionChanged = true;

    stations::StationSlot& station = table.slot(n);
    out.line = checkInLine(station);
    out.netControl = netControlDayOf(station.status);

    if (autoInsertState == 1) {
        out.recordWritten = true; // saved by the entry panel a moment ago
    } else {
        stations::StationRecord record = station;
        record.lastCheckIn = platform::shortDate(today);
        out.recordWritten = file.writeRecord(n, record, &out.writeError);
        // The table copy gets the new date only when the disk write succeeded, so memory and file
        // agree.
        if (out.recordWritten)
            station.lastCheckIn = record.lastCheckIn;
    }
    autoInsertState = 0;
    keepStatusOnce = false;
    return out;
}

} // namespace corvalen::session
