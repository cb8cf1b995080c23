#include "session_state.h"

namespace corvalen::session {

namespace {

bool hasLine(const SessionState& s, int line) {
    return line >= 1 && line <= s.lineCount();
}

bool wellFormed(const SessionState& s) {
    return s.lines.size() == static_cast<qsizetype>(s.stationSlots.size()) && s.traffic >= 0;
}

} // namespace

bool applyChange(SessionState& s, const SessionChange& c) {
    using Kind = SessionChange::Kind;
    switch (c.kind) {
    case Kind::CheckedIn:
        s.lines.append(c.text);
        s.stationSlots.push_back(c.slot);
        return true;
    case Kind::TakenBack:
        if (!hasLine(s, c.line))
            return false;
        s.lines.removeAt(c.line - 1);
        s.stationSlots.erase(s.stationSlots.begin() + (c.line - 1));
        return true;
    case Kind::Restarted:
        s.lines.clear();
        s.stationSlots.clear();
        return true;
    case Kind::LineChanged:
        if (!hasLine(s, c.line))
            return false;
        s.lines[c.line - 1] = c.text;
        return true;
    case Kind::Traffic:
        if (c.traffic < 0)
            return false;
        s.traffic = c.traffic;
        return true;
    case Kind::Replaced:
        if (!wellFormed(c.state))
            return false;
        s = c.state;
        return true;
    }
    return false;
}

} // namespace corvalen::session
