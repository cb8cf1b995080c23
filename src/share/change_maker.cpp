/*
 * Stamps this position's outgoing changes with the next sequence number, a clock time held inside
 * the day's order range, and an order value past both its own last one and the latest in the
 * merged log. Calling noteOwn on changes made earlier raises both counters, so the make calls
 * after it number and order on from them.
 */
#include "change_maker.h"

#include <algorithm>

namespace corvalen::share {

ChangeMaker::ChangeMaker(QString net, QDate date, QString position)
    : m_net(std::move(net)), m_date(date), m_position(std::move(position)) {}

ShareMessage ChangeMaker::make(ShareChange change, qint64 clockMs, const ShareLog& merged) {
    const auto [first, last] = orderRangeOf(m_date);
    // The time stays kOrderSlackMs short of the range's end, which leaves order values room to
    // step on past it.
    const qint64 timeMs = std::clamp(clockMs, first, last - kOrderSlackMs);
    // With m_lastOrder 100, timeMs 90 and a merged latest order of 120, the result is max(101, 90,
    // 121) = 121, then held within [first, last].
    m_lastOrder = std::clamp(std::max({m_lastOrder + 1, timeMs, merged.latestOrder() + 1}), first, last);
    ++m_lastSeq;
    // A check-in keeps the seen set it came with; every other kind carries what the merged log has
    // seen.
    if (change.kind != ShareChange::Kind::CheckIn)
        change.seen = merged.seen();
    ShareMessage m{m_net, m_date, m_position, m_lastSeq, timeMs, m_lastOrder, std::move(change)};
    m.change.line.slot = 0;
    m.change.line.writtenAfterCall.reset();
    m.change.line.loggedAt = m.change.kind == ShareChange::Kind::CheckIn
                                 ? QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC)
                                 : QDateTime();
    return m;
}

void ChangeMaker::noteOwn(const ShareMessage& m) {
    m_lastSeq = std::max(m_lastSeq, m.seq);
    m_lastOrder = std::max(m_lastOrder, m.orderMs);
}

} // namespace corvalen::share
