#include "merged_net.h"

#include <algorithm>
#include <QSet>

namespace corvalen::share {

namespace {

// The order of changes across positions: the hybrid clock, then position, then sequence number.
// Every position sees the same values, so every position orders the same way.
using OrderKey = std::tuple<qint64, QString, qint64>;

OrderKey orderOf(const ShareMessage& m) {
    return {m.orderMs, m.position, m.seq};
}

bool covers(const SeenChanges& seen, const MessageId& id) {
    const auto it = seen.find(id.first);
    return it != seen.end() && it->second >= id.second;
}

// What the take-backs of the set cancel: the lines they name, and every other check-in of the
// same call that the taking position had seen (a duplicate hidden behind the named line would
// otherwise take its place). A take-back whose line has not arrived waits for it, since it may
// come first.
struct TakeBacks {
    QSet<MessageId> named;
    std::map<QString, std::vector<const SeenChanges*>> seenPerCall;

    explicit TakeBacks(const ShareMessages& messages) {
        for (const auto& [id, m] : messages) {
            if (m.change.kind != ShareChange::Kind::TakeBack)
                continue;
            const auto target = messages.find({m.change.ofPosition, m.change.ofSeq});
            if (target == messages.end() || target->second.change.kind != ShareChange::Kind::CheckIn)
                continue;
            named.insert(target->first);
            seenPerCall[target->second.change.line.call].push_back(&m.change.seen);
        }
    }

    bool cancel(const MessageId& id, const ShareMessage& checkIn) const {
        if (named.contains(id))
            return true;
        const auto takers = seenPerCall.find(checkIn.change.line.call);
        return takers != seenPerCall.end() &&
               std::any_of(takers->second.begin(), takers->second.end(),
                           [&](const SeenChanges* seen) { return covers(*seen, id); });
    }
};

} // namespace

SeenChanges seenIn(const ShareMessages& messages) {
    SeenChanges seen;
    for (const auto& [id, m] : messages) {
        qint64& upTo = seen[id.first];
        if (id.second == upTo + 1)
            upTo = id.second;
    }
    std::erase_if(seen, [](const auto& entry) { return entry.second == 0; });
    return seen;
}

MergedNet mergeAll(const ShareMessages& messages, const ShareSummaries& summaries) {
    const TakeBacks takeBacks(messages);
    SeenChanges restartCover; // what the restarts ended: the changes their positions had seen
    for (const auto& [id, m] : messages) {
        if (m.change.kind != ShareChange::Kind::Restart)
            continue;
        for (const auto& [position, seq] : m.change.seen)
            restartCover[position] = std::max(restartCover[position], seq);
    }
    std::vector<const ShareMessage*> checkIns;
    for (const auto& [id, m] : messages) {
        if (m.change.kind != ShareChange::Kind::CheckIn || takeBacks.cancel(id, m) ||
            covers(restartCover, id))
            continue;
        checkIns.push_back(&m);
    }
    std::sort(checkIns.begin(), checkIns.end(),
              [](const ShareMessage* a, const ShareMessage* b) { return orderOf(*a) < orderOf(*b); });
    MergedNet net;
    QSet<QString> calls;
    for (const ShareMessage* m : checkIns) {
        if (calls.contains(m->change.line.call))
            continue; // logged at two positions: the earlier line stands
        calls.insert(m->change.line.call);
        session::CheckInLine line = m->change.line;
        line.slot = 0;
        line.loggedAt = QDateTime::fromMSecsSinceEpoch(m->timeMs, Qt::UTC);
        net.lines.push_back({std::move(line), m->position, m->seq});
    }
    int traffic = 0;
    for (const auto& [position, summary] : summaries)
        traffic += summary.traffic;
    net.traffic = std::max(0, traffic);
    return net;
}

StandingCalls standingAll(const ShareMessages& messages) {
    const TakeBacks takeBacks(messages);
    StandingCalls standing;
    for (const auto& [id, m] : messages) {
        if (m.change.kind != ShareChange::Kind::CheckIn)
            continue;
        bool& stands = standing[m.change.line.call];
        stands = stands || !takeBacks.cancel(id, m);
    }
    return standing;
}

} // namespace corvalen::share
