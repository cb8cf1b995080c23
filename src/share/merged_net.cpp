/*
 * Holds every change received, keyed by position and sequence number, together with each
 * position's latest summary. It keeps the merged list and the standing calls current. add() tries
 * the cheap path in applyLatest for a check-in that sorts last and nothing touches. Any other
 * change only sets m_mergeDue, and the next read through mergeIfDue rebuilds everything with
 * mergeAll and standingAll. The sets kept alongside (m_latest, the take-back sets and the restart
 * cover) decide which path a new message can take, so mergeAgain rebuilds them together with the
 * list.
 */
#include "merged_net.h"

#include <algorithm>
#include <limits>

namespace corvalen::share {

ShareLog::Added ShareLog::add(const ShareMessage& message) {
    const auto [it, inserted] = m_messages.try_emplace({message.position, message.seq}, message);
    // The same id arriving again is a duplicate when it is equal to the held message. Otherwise it
    // is a conflict, and the held message is replaced only when the new one encodes smaller, so
    // each position settles on the same one. Only a replacement needs a full merge.
    if (!inserted) {
        if (it->second == message)
            return Added::Duplicate;
        if (encodeMessage(message) < encodeMessage(it->second)) {
            it->second = message;
            m_mergeDue = true;
        }
        return Added::Conflict;
    }
    // Once a full merge is due, applyLatest is skipped, since its sets may be stale until
    // mergeAgain runs.
    if (m_mergeDue || !applyLatest(message))
        m_mergeDue = true;
    return Added::New;
}

bool ShareLog::addSummary(const ShareSummary& summary) {
    const auto [it, inserted] = m_summaries.try_emplace(summary.position, summary);
    if (!inserted) {
        // A summary replaces the held one only with a higher rev. Equal or older is refused.
        if (summary.rev <= it->second.rev)
            return false;
        it->second = summary;
    }
    // Traffic is refreshed here directly, without a full merge, and a negative sum shows as 0.
    m_merged.traffic = std::max(0, trafficSum());
    return true;
}

int ShareLog::trafficSum() const {
    int sum = 0;
    for (const auto& [position, summary] : m_summaries)
        sum += summary.traffic;
    return sum;
}

qint64 ShareLog::lastSeqOf(const QString& position) const {
    // The lower bound at the largest sequence number lands just past this position's entries, and
    // stepping back gives its highest held seq. With (A,1), (A,3) and (B,1) held, "A" gives 3 even
    // though 2 is missing.
    auto it = m_messages.lower_bound({position, std::numeric_limits<qint64>::max()});
    if (it == m_messages.begin())
        return 0;
    --it;
    return it->first.first == position ? it->first.second : 0;
}

std::vector<MessageId> ShareLog::missing(std::size_t limit) const {
    std::vector<MessageId> out;
    for (const auto& [position, summary] : m_summaries) {
        auto held = m_messages.lower_bound({position, 1});
        // Walks 1..summary.last while held advances through the position's held seqs. With last 4
        // and seqs 1 and 3 held, this adds (p,2) and (p,4). The limit counts across all positions.
        for (qint64 seq = 1; seq <= summary.last && out.size() < limit; ++seq) {
            if (held != m_messages.end() && held->first == MessageId{position, seq})
                ++held;
            else
                out.push_back({position, seq});
        }
    }
    return out;
}

int ShareLog::missingCount() const {
    qint64 count = 0;
    for (const auto& [position, summary] : m_summaries) {
        const auto first = m_messages.lower_bound({position, 1});
        const auto end = m_messages.upper_bound({position, summary.last});
        // The summary's last, minus how many of seqs 1..last are held.
        count += summary.last - qint64(std::distance(first, end));
    }
    return int(count);
}

// A new check-in ordered after every other one that no restart or take-back reaches: every
// earlier check-in precedes it, so the rule comes down to a few steps. False for any other change:
// then the whole set decides.
bool ShareLog::applyLatest(const ShareMessage& m) {
    const OrderKey key = orderOf(m);
    const ShareChange& change = m.change;
    // The cheap path applies only to a check-in whose order key is not below the latest, and only
    // when no take-back names it or its call.
    if (change.kind != ShareChange::Kind::CheckIn || (m_latest && key < *m_latest) ||
        m_namedByTakeBack.contains({m.position, m.seq}) || m_callsTakenBack.contains(change.line.call))
        return false;
    if (const auto cover = m_restartCover.find(m.position);
        cover != m_restartCover.end() && cover->second >= m.seq)
        return false;
    m_latest = key;
    setStanding(change.line.call, true);
    // The call is marked standing even when it is already shown, since it was logged again.
    const bool shown = std::any_of(m_merged.lines.begin(), m_merged.lines.end(),
                                   [&](const MergedLine& l) { return l.line.call == change.line.call; });
    if (shown)
        return true; // logged before, here or elsewhere: the earlier line stands
    session::CheckInLine line = change.line;
    line.slot = 0;
    line.loggedAt = QDateTime::fromMSecsSinceEpoch(m.timeMs, Qt::UTC);
    m_merged.lines.push_back({std::move(line), m.position, m.seq});
    return true;
}

void ShareLog::mergeIfDue() const {
    if (!m_mergeDue)
        return;
    // The flag is cleared before the rebuild, so that reads made during it do not start a second
    // one.
    m_mergeDue = false;
    mergeAgain();
}

void ShareLog::mergeAgain() const {
    m_merged = mergeAll(m_messages, m_summaries);
    m_latest.reset();
    m_namedByTakeBack.clear();
    m_callsTakenBack.clear();
    m_restartCover.clear();
    for (const auto& [id, m] : m_messages) {
        // m_latest ends as the greatest order key over all messages, whatever their kind.
        m_latest = std::max(m_latest.value_or(orderOf(m)), orderOf(m));
        if (m.change.kind == ShareChange::Kind::TakeBack) {
            m_namedByTakeBack.insert({m.change.ofPosition, m.change.ofSeq});
            // A call is recorded as taken back only when the named check-in has arrived. The id
            // goes into m_namedByTakeBack either way.
            if (const auto target = m_messages.find({m.change.ofPosition, m.change.ofSeq});
                target != m_messages.end())
                m_callsTakenBack.insert(target->second.change.line.call);
        } else if (m.change.kind == ShareChange::Kind::Restart) {
            for (const auto& [position, seq] : m.change.seen)
                m_restartCover[position] = std::max(m_restartCover[position], seq);
        }
    }
    const StandingCalls standing = standingAll(m_messages);
    // The loop walks a copy because setStanding writes into m_standing. A call held before but
    // absent from the new set is marked as not standing.
    for (const auto& [call, stood] : StandingCalls(m_standing))
        if (!standing.contains(call))
            setStanding(call, false); // its only check-in lost a conflict: as if never logged
    for (const auto& [call, stands] : standing)
        setStanding(call, stands);
}

void ShareLog::setStanding(const QString& call, bool stands) const {
    // A call is recorded as changed when it first appears or when its value flips.
    const auto [it, fresh] = m_standing.try_emplace(call, stands);
    if (!fresh && it->second == stands)
        return;
    it->second = stands;
    m_changedCalls.insert(call);
}

} // namespace corvalen::share
