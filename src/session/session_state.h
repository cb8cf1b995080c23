#pragma once

#include "checkin_line.h"

#include <vector>

namespace corvalen::session {

// The running session as it stands: enough to save it, journal it and bring it back. Line k
// (1-based) of the check-in list is lines[k-1].
struct SessionState {
    std::vector<CheckInLine> lines;
    int traffic = 0;

    int lineCount() const { return static_cast<int>(lines.size()); }
    bool operator==(const SessionState&) const = default;
};

// One change of the running session, as the journal keeps it.
struct SessionChange {
    enum class Kind {
        CheckedIn,   // `entry` appended as a new line
        TakenBack,   // line `line` removed; the lines after it move up
        Restarted,   // a new net control: the list starts afresh (traffic stays); `line` is how
                     // many of the replaced lines were not saved (0: none, or saved)
        LineChanged, // line `line` is now `entry` (the entry panel's edit or call change)
        Traffic,     // the traffic count is now `traffic`
        Replaced,    // the whole session is now `state` (a session file was opened)
    };
    Kind kind = Kind::CheckedIn;
    int line = 0;
    int traffic = 0;
    CheckInLine entry;
    SessionState state;

    bool operator==(const SessionChange&) const = default;
};

// Applies one change to a session. A change that does not fit (a line that is not there) is
// refused and leaves the session as it was; returns whether it was applied.
bool applyChange(SessionState& session, const SessionChange& change);

} // namespace corvalen::session
