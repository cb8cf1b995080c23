#include "station_line_edits.h"

#include "net_control_notice.h"

namespace corvalen::session {

LineTarget StationLineEdits::targetOf(int line) const {
    if (line < 1 || line > m_net.lineCount())
        return {};
    const CheckInLine shown = m_net.line(line);
    LineTarget target{line, shown.slot, shown.call, {}};
    if (shown.slot > 0) {
        const stations::StationSlot& station = m_table.slot(shown.slot);
        target.call = station.call;
        target.fields = {station.name, station.birthday, station.status, station.city};
    }
    return target;
}

bool StationLineEdits::lineStillShows(const LineTarget& target) const {
    return target.line >= 1 && target.slot > 0 && m_net.slotAtLine(target.line) == target.slot;
}

LineTarget StationLineEdits::beginEdit(int line) {
    LineTarget target = targetOf(line);
    if (target.line > 0)
        m_net.markChanged();
    return target;
}

LineTarget StationLineEdits::beginChangeCall(int line) const {
    LineTarget target = targetOf(line);
    if (target.line > 0)
        target.call = m_net.line(line).call; // the call the list shows, the one the command names
    return target;
}

stations::EditOutcome StationLineEdits::saveEdit(const LineTarget& target,
                                                 const stations::StationFields& fields) {
    stations::EditOutcome out = m_editor.edit(target.slot, target.call, fields);
    if (out.kind != stations::EditOutcome::Kind::Updated)
        return out;
    // A new net control may have started the list afresh since the panel opened.
    if (lineStillShows(target)) {
        const CheckInLine was = m_net.line(target.line);
        m_net.changeLine(target.line, checkInLineOf(m_table.slot(target.slot), target.slot, was.loggedAt));
    }
    return out;
}

stations::ChangeCallOutcome StationLineEdits::changeCall(const LineTarget& target, const QString& newCall) {
    stations::ChangeCallOutcome out = m_editor.changeCall(target.slot, target.call, newCall);
    if (out.kind == stations::ChangeCallOutcome::Kind::Changed && lineStillShows(target))
        m_net.changeLine(target.line, withCall(m_net.line(target.line), out.newCall));
    return out;
}

LineDeleted StationLineEdits::deleteLine(int line, bool fromDatabase) {
    LineDeleted result;
    if (line < 1 || line > m_net.lineCount())
        return result;
    if (fromDatabase) {
        const auto isNetControl = [](const QString& status) {
            return netControlDayOf(status) != NetControlDay::None;
        };
        // The station deleted is the one the line names, by its slot: not the first station with
        // the line's call (a station file written by hand may hold a call twice).
        const CheckInLine shown = m_net.line(line);
        const stations::DeleteOutcome out = m_editor.remove(shown.slot, shown.call, isNetControl);
        switch (out.kind) {
        case stations::DeleteOutcome::Kind::NetControl:
            result.kind = LineDeleted::Kind::NetControl;
            return result;
        case stations::DeleteOutcome::Kind::WriteFailed:
            result.kind = LineDeleted::Kind::WriteFailed;
            result.error = out.error;
            return result;
        case stations::DeleteOutcome::Kind::Deleted:
            result.deletedFromDatabase = true;
            break;
        case stations::DeleteOutcome::Kind::NotFound:
            break; // not in the database: the line still leaves the session
        }
    }
    // The net restores the station's previous check-in date, when the line still is its station.
    result.dateRestored = m_net.takeBackLine(line, m_table, m_file).ok();
    result.kind = LineDeleted::Kind::TakenOut;
    return result;
}

std::optional<CheckInTakenBack> StationLineEdits::takeBackLastCheckIn() {
    const int line = m_net.lastLoggedLine();
    if (line == 0)
        return std::nullopt;
    const QString call = m_net.line(line).call;
    const LineDeleted deleted = deleteLine(line, false);
    return CheckInTakenBack{call, deleted.dateRestored};
}

} // namespace corvalen::session
