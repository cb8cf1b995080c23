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
using ShareSummaries = std::map<QString, ShareSummary>; // by position
// Per call logged today, whether a check-in of it stands: one that no take-back cancelled (a
// restart of the list does not cancel: the station did check in).
using StandingCalls = std::map<QString, bool>;

// The merge rule (docs/sharing.md), worked out from the whole set of changes and the positions'
// summaries (whose traffic counts add up to the net's).
MergedNet mergeAll(const ShareMessages& messages, const ShareSummaries& summaries = {});
StandingCalls standingAll(const ShareMessages& messages);
// What `messages` hold of each position: the last n with every change 1..n there.
SeenChanges seenIn(const ShareMessages& messages);

// Every change of the net received so far, from every position (this one's own included), kept
// as a set: the order they came in makes no difference, and one received twice counts once.
//
// The merged list and the standing calls are kept up to date change by change: a check-in
// ordered after every other one that no restart or take-back touches (the usual case) is applied
// in a few steps; any other change has the whole set worked out again, once, when the list is
// next read (a burst of changes from several positions, arriving out of order, is merged once).
class ShareLog {
public:
    enum class Added { New, Duplicate, Conflict };
    // A second, different message under a position's sequence number is a conflict; of the two,
    // the one whose bytes sort first is kept, so every position keeps the same one.
    Added add(const ShareMessage& message);
    // A position's summary; false when it is not later than the one held.
    bool addSummary(const ShareSummary& summary);

    const ShareMessages& messages() const { return m_messages; }
    const ShareSummaries& summaries() const { return m_summaries; }
    bool contains(const QString& position, qint64 seq) const { return m_messages.contains({position, seq}); }
    qint64 lastSeqOf(const QString& position) const;
    SeenChanges seen() const { return seenIn(m_messages); }
    // The latest order of any change held (0 when none): a change made now is ordered after it.
    qint64 latestOrder() const {
        mergeIfDue();
        return m_latest ? std::get<0>(*m_latest) : 0;
    }
    // The changes the positions' summaries name that are not here, at most `limit` of them.
    std::vector<MessageId> missing(std::size_t limit) const;
    int missingCount() const;

    // The list as the merge rule makes it from the set.
    const MergedNet& merged() const {
        mergeIfDue();
        return m_merged;
    }
    const StandingCalls& standing() const {
        mergeIfDue();
        return m_standing;
    }
    // The calls whose standing changed (or first appeared) since the last call of this.
    std::set<QString> takeChangedCalls() {
        mergeIfDue();
        return std::exchange(m_changedCalls, {});
    }

private:
    using OrderKey = std::tuple<qint64, QString, qint64>;
    static OrderKey orderOf(const ShareMessage& m) { return {m.orderMs, m.position, m.seq}; }
    bool applyLatest(const ShareMessage& m);
    void mergeIfDue() const;
    void mergeAgain() const;
    void setStanding(const QString& call, bool stands) const;
    int trafficSum() const;

    ShareMessages m_messages;
    ShareSummaries m_summaries;
    // What the messages make, worked out again from them when m_mergeDue (hence mutable: a read
    // may do it).
    mutable bool m_mergeDue = false;
    mutable MergedNet m_merged;
    mutable StandingCalls m_standing;
    mutable std::set<QString> m_changedCalls;
    mutable std::optional<OrderKey> m_latest; // the last change in the merge's order
    // Every restart's and take-back's reach: a check-in at or under these is worked out by the
    // whole rule.
    mutable std::set<MessageId> m_namedByTakeBack; // lines some take-back names, arrived or not
    mutable std::set<QString> m_callsTakenBack;
    mutable SeenChanges m_restartCover; // per position, the most any restart has seen
};

} // namespace corvalen::share
