#include "merged_net.h"

#include <algorithm>
#include <optional>
#include <QSet>

namespace corvalen::share {

namespace {

// The order of changes across positions: time, then position, then sequence number. Every
// position sees the same times, so every position orders the same way.
using OrderKey = std::tuple<qint64, QString, qint64>;

OrderKey orderOf(const ShareMessage& m) {
    return {m.timeMs, m.position, m.seq};
}

// What the take-backs of the set cancel: the lines they name, and per call the latest take-back
// of a line of it (every check-in of that call ordered before it is cancelled too, or a duplicate
// hidden behind the named line would show up in its place). A take-back whose line has not
// arrived waits for it, since it may come first.
struct TakeBacks {
    QSet<MessageId> named;
    std::map<QString, OrderKey> until;

    explicit TakeBacks(const ShareMessages& messages) {
        for (const auto& [id, m] : messages) {
            if (m.change.kind != ShareChange::Kind::TakeBack)
                continue;
            const auto target = messages.find({m.change.ofPosition, m.change.ofSeq});
            if (target == messages.end() || target->second.change.kind != ShareChange::Kind::CheckIn)
                continue;
            named.insert(target->first);
            const auto [at, fresh] = until.try_emplace(target->second.change.line.call, orderOf(m));
            if (!fresh)
                at->second = std::max(at->second, orderOf(m));
        }
    }

    bool cancel(const MessageId& id, const ShareMessage& checkIn) const {
        if (named.contains(id))
            return true;
        const auto last = until.find(checkIn.change.line.call);
        return last != until.end() && orderOf(checkIn) < last->second;
    }
};

} // namespace

MergedNet mergeAll(const ShareMessages& messages) {
    const TakeBacks takeBacks(messages);
    std::optional<OrderKey> restart; // the latest restart of the list
    int traffic = 0;
    for (const auto& [id, m] : messages) {
        if (m.change.kind == ShareChange::Kind::Restart)
            restart = std::max(restart.value_or(orderOf(m)), orderOf(m));
        else if (m.change.kind == ShareChange::Kind::Traffic)
            traffic += m.change.delta;
    }
    std::vector<const ShareMessage*> checkIns;
    for (const auto& [id, m] : messages) {
        if (m.change.kind != ShareChange::Kind::CheckIn || takeBacks.cancel(id, m))
            continue;
        if (restart && orderOf(m) < *restart)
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
