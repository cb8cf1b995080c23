#pragma once

#include "running_net.h"
#include "stations/station_edits.h"

#include <optional>

namespace corvalen::session {

// The station a member-panel command acts on, taken when the command starts, so a later click
// elsewhere (or a restart of the list) cannot redirect it.
struct LineTarget {
    int line = 0; // 1-based line of the check-in list; 0 when none
    int slot = 0; // the station of that line; 0 when the line names none in the table
    QString call;
    stations::StationFields fields; // the station's details as stored (empty without a station)
};

// What deleting a line did.
struct LineDeleted {
    enum class Kind {
        TakenOut,   // the line left the session (and the station the database, when asked)
        NoLine,     // no such line: nothing changed
        NetControl, // a weekday's net control is never deleted; nothing changed
        WriteFailed // the station file refused the delete; nothing changed
    };
    Kind kind = Kind::NoLine;
    bool deletedFromDatabase = false;
    QString error;            // the write failure
    bool dateRestored = true; // false when the station's earlier check-in date could not be written back
};

// A check-in taken back from the keyboard.
struct CheckInTakenBack {
    QString call;
    bool dateRestored = true; // false when the station's earlier check-in date could not be written back
};

// The member panel's edit, call change and delete as they touch the running net: the station file
// and table through the editor, the check-in line the command was started on only while it still
// shows that station.
class StationLineEdits {
public:
    StationLineEdits(RunningNet& net, stations::StationTable& table, const stations::StationFile& file,
                     stations::StationEditor& editor)
        : m_net(net), m_table(table), m_file(file), m_editor(editor) {}

    // Opens the edit of line `line`: what it acts on. The session counts as changed from here on
    // (the operator is changing what the net's list shows).
    LineTarget beginEdit(int line);
    // Opens the call change of line `line`.
    LineTarget beginChangeCall(int line) const;

    // Stores the new details; the line is rewritten (keeping its time) when it still shows the
    // target's station.
    stations::EditOutcome saveEdit(const LineTarget& target, const stations::StationFields& fields);
    // Gives the station its new call; the line follows when it still shows the target's station.
    stations::ChangeCallOutcome changeCall(const LineTarget& target, const QString& newCall);

    // Takes line `line` out of the session; with `fromDatabase` the station named on it is deleted
    // from the database first (a weekday's net control is refused).
    LineDeleted deleteLine(int line, bool fromDatabase);

    // Takes back the newest check-in this position logged that is still in the list, as a delete
    // of its line without the database does; once per call, the one before it next time. Nothing
    // when none is left.
    std::optional<CheckInTakenBack> takeBackLastCheckIn();

private:
    LineTarget targetOf(int line) const;
    bool lineStillShows(const LineTarget& target) const;

    RunningNet& m_net;
    stations::StationTable& m_table;
    const stations::StationFile& m_file;
    stations::StationEditor& m_editor;
};

} // namespace corvalen::session
