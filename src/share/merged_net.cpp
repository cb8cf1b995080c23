#include "merged_net.h"

#include <algorithm>
#include <limits>

namespace corvalen::share {

ShareLog::Added ShareLog::add(const ShareMessage& message) {
    const auto [it, inserted] = m_messages.try_emplace({message.position, message.seq}, message);
    if (!inserted) {
        if (it->second == message)
            return Added::Duplicate;
        if (encodeMessage(message) < encodeMessage(it->second)) {
            it->second = message;
            if (message.change.kind == ShareChange::Kind::TakeBack)
                m_namedByTakeBack.insert({message.change.ofPosition, message.change.ofSeq});
            mergeAgain();
        }
        return Added::Conflict;
    }
    if (message.change.kind == ShareChange::Kind::TakeBack)
        m_namedByTakeBack.insert({message.change.ofPosition, message.change.ofSeq});
    if (!applyLatest(message))
        mergeAgain();
    return Added::New;
}

qint64 ShareLog::lastSeqOf(const QString& position) const {
    auto it = m_messages.lower_bound({position, std::numeric_limits<qint64>::max()});
    if (it == m_messages.begin())
        return 0;
    --it;
    return it->first.first == position ? it->first.second : 0;
}

// A new change ordered after every other one: every earlier check-in precedes it, so the rule
// comes down to a few steps. False when the change is not the latest, or is a check-in that a
// take-back already names (that take-back may cancel lines standing now): then the whole set
// decides.
bool ShareLog::applyLatest(const ShareMessage& m) {
    const OrderKey key = orderOf(m);
    if (m_latest && key < *m_latest)
        return false;
    const ShareChange& change = m.change;
    if (change.kind == ShareChange::Kind::CheckIn && m_namedByTakeBack.contains({m.position, m.seq}))
        return false;
    m_latest = key;
    switch (change.kind) {
    case ShareChange::Kind::Traffic:
        m_trafficSum += change.delta;
        m_merged.traffic = std::max(0, m_trafficSum);
        break;
    case ShareChange::Kind::Restart:
        m_merged.lines.clear();
        break;
    case ShareChange::Kind::CheckIn: {
        setStanding(change.line.call, true);
        const bool shown = std::any_of(m_merged.lines.begin(), m_merged.lines.end(),
                                       [&](const MergedLine& l) { return l.line.call == change.line.call; });
        if (shown)
            break; // logged before, here or elsewhere: the earlier line stands
        session::CheckInLine line = change.line;
        line.slot = 0;
        line.loggedAt = QDateTime::fromMSecsSinceEpoch(m.timeMs, Qt::UTC);
        m_merged.lines.push_back({std::move(line), m.position, m.seq});
        break;
    }
    case ShareChange::Kind::TakeBack: {
        const auto target = m_messages.find({change.ofPosition, change.ofSeq});
        if (target == m_messages.end() || target->second.change.kind != ShareChange::Kind::CheckIn)
            break; // its line has not arrived: nothing is cancelled yet
        // Every check-in of the call is ordered before this take-back: all of them are cancelled.
        const QString& call = target->second.change.line.call;
        setStanding(call, false);
        std::erase_if(m_merged.lines, [&](const MergedLine& l) { return l.line.call == call; });
        break;
    }
    }
    return true;
}

void ShareLog::mergeAgain() {
    m_merged = mergeAll(m_messages);
    m_trafficSum = 0;
    m_latest.reset();
    for (const auto& [id, m] : m_messages) {
        if (m.change.kind == ShareChange::Kind::Traffic)
            m_trafficSum += m.change.delta;
        m_latest = std::max(m_latest.value_or(orderOf(m)), orderOf(m));
    }
    const StandingCalls standing = standingAll(m_messages);
    for (const auto& [call, stood] : StandingCalls(m_standing))
        if (!standing.contains(call))
            setStanding(call, false); // its only check-in lost a conflict: as if never logged
    for (const auto& [call, stands] : standing)
        setStanding(call, stands);
}

void ShareLog::setStanding(const QString& call, bool stands) {
    const auto [it, fresh] = m_standing.try_emplace(call, stands);
    if (!fresh && it->second == stands)
        return;
    it->second = stands;
    m_changedCalls.insert(call);
}

} // namespace corvalen::share
