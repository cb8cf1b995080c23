/*
 * Applies one journaled change to a session in place, refusing a change whose line number or
 * traffic count does not fit.
 */
#include "session_state.h"

namespace corvalen::session {

namespace {

// Lines run from 1 to lineCount, so on an empty session every take-back or line change is refused.
bool hasLine(const SessionState& s, int line) {
    return line >= 1 && line <= s.lineCount();
}

} // namespace

bool applyChange(SessionState& s, const SessionChange& c) {
    using Kind = SessionChange::Kind;
    switch (c.kind) {
    case Kind::CheckedIn:
        s.lines.push_back(c.entry);
        return true;
    case Kind::TakenBack:
        if (!hasLine(s, c.line))
            return false;
        // The 1-based line becomes a 0-based index; the lines after it move up one.
        s.lines.erase(s.lines.begin() + (c.line - 1));
        return true;
    case Kind::Restarted:
        // Only the list is cleared: the traffic count stays.
        s.lines.clear();
        return true;
    case Kind::LineChanged:
        if (!hasLine(s, c.line))
            return false;
        s.lines[std::size_t(c.line - 1)] = c.entry;
        return true;
    case Kind::Traffic:
        if (c.traffic < 0)
            return false;
        s.traffic = c.traffic;
        return true;
    case Kind::Replaced:
        if (c.state.traffic < 0)
            return false;
        s = c.state;
        return true;
    }
    // Reached only for a kind outside the listed values.
    return false;
}

} // namespace corvalen::session
