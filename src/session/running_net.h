#pragma once

#include "net_control_notice.h"
#include "session_state.h"
#include "stations/station_file.h"
#include "stations/station_table.h"

#include <array>
#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvalen::session {

// What became of one typed call; the window turns it into captions, colours and sounds.
struct CheckInOutcome {
    enum class Kind { Invalid, Duplicate, Logged, Unknown };
    Kind kind = Kind::Invalid;
    QString call;     // upper-cased and trimmed
    int slot = 0;     // the station's slot (Logged, Duplicate)
    int position = 0; // its position in the session (Logged), 1-based
    CheckInLine line; // the check-in list line (Logged)
    NetControlDay netControl = NetControlDay::None;
    bool recordWritten = false; // the station's record is on the disk with today's date
    QString writeError;         // why it is not, when it should be
    QStringList suggestions;    // similar known calls found for this call (Unknown)
};

// Why the entry panel is open, as far as the next check-in cares.
enum class AutoInsert {
    None,
    AfterSave,      // the panel's new station is to be checked in once it is saved
    FilledByLookup, // the panel was filled by the online lookup
};

// A person of the net's roster.
struct NetRole {
    QString name;
    QString call;
};

// The net as it runs this morning: who runs it, the stations checked in (the list lines, the slot
// of each line, which stations are in), the traffic count, and the unknown calls with their
// suggestions. Windows display it; nothing is read back from them. Every change of the session
// is also handed to the change listener (the journal that outlives a crash).
class RunningNet {
public:
    using ChangeListener = std::function<void(const SessionChange&)>;

    void setNetControl(NetRole today) { m_netControl = std::move(today); }
    const NetRole& netControl() const { return m_netControl; }
    void setManager(NetRole manager) { m_manager = std::move(manager); }
    const NetRole& manager() const { return m_manager; }

    // Called after every change of the session, once it is made.
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

    // Normalises and validates the typed call, looks it up, and logs it: the station's record is
    // written with the date of `now` (and on the disk) before the outcome is returned; the line
    // keeps `now` as its time.
    CheckInOutcome checkIn(const QString& typed, stations::StationTable& table,
                           const stations::StationFile& file, const QDateTime& now);

    // Takes line `line` (1-based) out of the session: the lines after it move up, the station may
    // check in again, and, when the line still names the checked-in station of its slot, the
    // station's record gets back the check-in date it had at start-up. Fails when that record
    // write fails (the line is out all the same).
    platform::Result takeBackLine(int line, stations::StationTable& table, const stations::StationFile& file);

    // The line (1-based) of the newest check-in this position logged in this run that is still in
    // the list; 0 when none is left. A check-in whose line has gone (taken back, deleted, the list
    // restarted) is passed over for the one before it. A line keeps its check-in through an edit
    // or a call change of its station, and through a reload of the station file.
    int lastLoggedLine();

    // A new net control takes over: the list starts afresh, every station may check in again and
    // the next logged check-in takes position 1. Traffic and the unknown calls stay.
    void restartList();

    // The session becomes `session` (an opened file, a journal brought back): the stations on
    // its lines count as checked in, so a second check-in of one of them is a duplicate.
    void replaceSession(SessionState session);

    // Line `line` (1-based) is now `entry` (the station on it was edited or changed its call).
    // A line that is not there is left alone; returns whether the line was changed.
    bool changeLine(int line, CheckInLine entry);

    void setAutoInsert(AutoInsert state) { m_autoInsert = state; }
    AutoInsert autoInsert() const { return m_autoInsert; }

    const SessionState& session() const { return m_session; }
    const std::vector<CheckInLine>& lines() const { return m_session.lines; }
    // Line `line` (1-based); an empty line when there is none.
    CheckInLine line(int line) const;
    int lineCount() const { return m_session.lineCount(); }
    // Slot of the station on check-in list line `line` (1-based); 0 when none.
    int slotAtLine(int line) const;
    bool isCheckedIn(int slot) const {
        return slot >= 1 && slot <= stations::kMaxRecords && m_flags[std::size_t(slot)] == slot;
    }

    int traffic() const { return m_session.traffic; }
    void countTraffic() { setTraffic(m_session.traffic + 1); }
    void takeBackTraffic() { setTraffic(std::max(0, m_session.traffic - 1)); }

    const QStringList& unknownCalls() const { return m_unknownCalls; }
    const QStringList& suggestions() const { return m_suggestions; }
    void clearSearchResults();
    // A call not in the station table that came in otherwise than typed here (a line logged at
    // another position): kept with its suggestions as a typed unknown call is. Returns the
    // suggestions; nothing when the call is in the table or already in the unknown list.
    std::optional<QStringList> noteUnknownCall(const QString& call, const stations::StationTable& table);

    // Something in the session changed since it was last saved.
    bool sessionChanged() const { return m_sessionChanged; }
    void markChanged() { m_sessionChanged = true; }
    void markSaved() { m_sessionChanged = false; }

private:
    void setTraffic(int traffic);
    void record(const SessionChange& change);

    NetRole m_netControl;
    NetRole m_manager;
    SessionState m_session;
    std::array<int, stations::kMaxRecords + 1> m_flags{}; // slot n holds n while station n is in
    AutoInsert m_autoInsert = AutoInsert::None;
    bool m_sessionChanged = false;
    QStringList m_unknownCalls;
    QStringList m_suggestions;
    ChangeListener m_listener;
    std::vector<CheckInLine> m_loggedHere; // the check-ins logged in this run, oldest first
};

} // namespace corvalen::session
