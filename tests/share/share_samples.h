#pragma once

#include "share/merged_net.h"
#include "share/share_message.h"

#include <QStringList>
#include <QTimeZone>

namespace corvalen::testing {

// Messages of the net "MORNING" on 3/5/2026, made as a position would make them.
inline const QDate kShareDay{2026, 3, 5};

inline qint64 shareTime(int hour, int minute, int second = 0) {
    return QDateTime(kShareDay, QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

// A change ordered by its time (as a position whose clock is right and that has seen nothing later
// orders it).
inline share::ShareMessage shareMessage(const QString& position, qint64 seq, qint64 timeMs,
                                        share::ShareChange change) {
    if (change.kind == share::ShareChange::Kind::CheckIn)
        change.line.loggedAt = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    return {QStringLiteral("MORNING"), kShareDay, position, seq, timeMs, timeMs, std::move(change)};
}

inline share::ShareSummary summaryOf(const QString& position, qint64 last, int traffic, qint64 rev = 0) {
    return {QStringLiteral("MORNING"), kShareDay, position, last, traffic, rev != 0 ? rev : last + 1};
}

inline share::ShareChange checkInOf(const QString& call, const QString& name = QStringLiteral("ANN")) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::CheckIn;
    c.line.call = call;
    c.line.name = name;
    c.line.city = QStringLiteral("TOWN ME");
    return c;
}

// A take-back, and a restart, by a position that had merged `seen`.
inline share::ShareChange takeBackOf(const QString& position, qint64 seq, share::SeenChanges seen = {}) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::TakeBack;
    c.ofPosition = position;
    c.ofSeq = seq;
    c.seen = std::move(seen);
    return c;
}

inline share::ShareChange restartOf(share::SeenChanges seen = {}) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::Restart;
    c.seen = std::move(seen);
    return c;
}

// The calls of a merged list, in its order.
inline QStringList callsOf(const share::MergedNet& net) {
    QStringList calls;
    for (const share::MergedLine& l : net.lines)
        calls << l.line.call;
    return calls;
}

} // namespace corvalen::testing
