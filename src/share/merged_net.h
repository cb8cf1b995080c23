#pragma once

#include "share_message.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace corvalen::share {

// A line of the shared list: the check-in and the position that logged it.
struct MergedLine {
    session::CheckInLine line; // its slot is 0: each position looks the call up in its own table
    QString position;
    qint64 seq = 0;

    bool operator==(const MergedLine&) const = default;
};

// The list every position shows once the same changes have arrived.
struct MergedNet {
    std::vector<MergedLine> lines;
    int traffic = 0;

    bool operator==(const MergedNet&) const = default;
};

using MessageId = std::pair<QString, qint64>; // position, sequence number
using ShareMessages = std::map<MessageId, ShareMessage>;
// Per call logged today, whether a check-in of it stands: one that no take-back cancelled (a
// restart of the list does not cancel: the station did check in).
using StandingCalls = std::map<QString, bool>;

// The merge rule (docs/sharing.md), worked out from the whole set of changes.
MergedNet mergeAll(const ShareMessages& messages);
StandingCalls standingAll(const ShareMessages& messages);

// Every change of the net received so far, from every position (this one's own included), kept
// as a set: the order they came in makes no difference, and one received twice counts once.
//
// The merged list and the standing calls are kept up to date change by change: a change ordered
// after every other one (a check-in, take-back, traffic count or restart made just now, the usual
// case) is applied to them in a few steps; any other is worked out again from the whole set.
class ShareLog {
public:
    enum class Added { New, Duplicate, Conflict };
    // A second, different message under a position's sequence number is a conflict; of the two,
    // the one whose bytes sort first is kept, so every position keeps the same one.
    Added add(const ShareMessage& message);

    const ShareMessages& messages() const { return m_messages; }
    bool contains(const QString& position, qint64 seq) const { return m_messages.contains({position, seq}); }
    qint64 lastSeqOf(const QString& position) const;

    // The list as the merge rule makes it from the set.
    const MergedNet& merged() const { return m_merged; }
    const StandingCalls& standing() const { return m_standing; }
    // The calls whose standing changed (or first appeared) since the last call of this.
    std::set<QString> takeChangedCalls() { return std::exchange(m_changedCalls, {}); }

private:
    using OrderKey = std::tuple<qint64, QString, qint64>;
    static OrderKey orderOf(const ShareMessage& m) { return {m.timeMs, m.position, m.seq}; }
    bool applyLatest(const ShareMessage& m);
    void mergeAgain();
    void setStanding(const QString& call, bool stands);

    ShareMessages m_messages;
    MergedNet m_merged;
    StandingCalls m_standing;
    std::set<QString> m_changedCalls;
    std::set<MessageId> m_namedByTakeBack; // lines some take-back names, arrived or not
    std::optional<OrderKey> m_latest;      // the last change in the merge's order
    int m_trafficSum = 0;
};

} // namespace corvalen::share
