#include "merged_net.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <QSet>
#include <QTimeZone>
#include <tuple>

namespace corvalen::share {

namespace {

// The order of changes across positions: time, then position, then sequence number. Every
// position sees the same times, so every position orders the same way.
using OrderKey = std::tuple<qint64, QString, qint64>;

OrderKey orderOf(const ShareMessage& m) {
    return {m.timeMs, m.position, m.seq};
}

} // namespace

ShareLog::Added ShareLog::add(const ShareMessage& message) {
    const auto [it, inserted] = m_messages.try_emplace({message.position, message.seq}, message);
    if (inserted)
        return Added::New;
    if (it->second == message)
        return Added::Duplicate;
    if (encodeMessage(message) < encodeMessage(it->second))
        it->second = message;
    return Added::Conflict;
}

qint64 ShareLog::lastSeqOf(const QString& position) const {
    auto it = m_messages.lower_bound({position, std::numeric_limits<qint64>::max()});
    if (it == m_messages.begin())
        return 0;
    --it;
    return it->first.first == position ? it->first.second : 0;
}

MergedNet ShareLog::merged() const {
    MergedNet net;
    std::optional<OrderKey> restart; // the latest restart of the list
    int traffic = 0;
    // A take-back removes the line it names, and with it every line of that call ordered before
    // the take-back: a duplicate hidden behind the named line would otherwise show up in its place.
    std::map<QString, OrderKey> takenBackUntil; // call -> latest take-back of a line of it
    QSet<std::pair<QString, qint64>> named;
    for (const auto& [id, m] : m_messages) {
        switch (m.change.kind) {
        case ShareChange::Kind::Restart:
            restart = std::max(restart.value_or(orderOf(m)), orderOf(m));
            break;
        case ShareChange::Kind::Traffic:
            traffic += m.change.delta;
            break;
        case ShareChange::Kind::TakeBack: {
            const auto target = m_messages.find({m.change.ofPosition, m.change.ofSeq});
            if (target == m_messages.end() || target->second.change.kind != ShareChange::Kind::CheckIn)
                break; // not (yet) here: a take-back waits for its line, since it may come first
            named.insert(target->first);
            const QString& call = target->second.change.line.call;
            const auto [at, fresh] = takenBackUntil.try_emplace(call, orderOf(m));
            if (!fresh)
                at->second = std::max(at->second, orderOf(m));
            break;
        }
        case ShareChange::Kind::CheckIn:
            break;
        }
    }

    std::vector<const ShareMessage*> checkIns;
    for (const auto& [id, m] : m_messages) {
        if (m.change.kind != ShareChange::Kind::CheckIn || named.contains(id))
            continue;
        if (restart && orderOf(m) < *restart)
            continue;
        const auto takenBack = takenBackUntil.find(m.change.line.call);
        if (takenBack != takenBackUntil.end() && orderOf(m) < takenBack->second)
            continue;
        checkIns.push_back(&m);
    }
    std::sort(checkIns.begin(), checkIns.end(),
              [](const ShareMessage* a, const ShareMessage* b) { return orderOf(*a) < orderOf(*b); });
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

} // namespace corvalen::share
