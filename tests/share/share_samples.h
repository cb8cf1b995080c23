#pragma once

#include "share/share_message.h"

#include <QTimeZone>

namespace corvalen::testing {

// Messages of the net "MORNING" on 3/5/2026, made as a position would make them.
inline const QDate kShareDay{2026, 3, 5};

inline qint64 shareTime(int hour, int minute, int second = 0) {
    return QDateTime(kShareDay, QTime(hour, minute, second), Qt::UTC).toMSecsSinceEpoch();
}

inline share::ShareMessage shareMessage(const QString& position, qint64 seq, qint64 timeMs,
                                        share::ShareChange change) {
    if (change.kind == share::ShareChange::Kind::CheckIn)
        change.line.loggedAt = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    return {QStringLiteral("MORNING"), kShareDay, position, seq, timeMs, std::move(change)};
}

inline share::ShareChange checkInOf(const QString& call, const QString& name = QStringLiteral("ANN")) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::CheckIn;
    c.line.call = call;
    c.line.name = name;
    c.line.city = QStringLiteral("TOWN ME");
    return c;
}

inline share::ShareChange takeBackOf(const QString& position, qint64 seq) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::TakeBack;
    c.ofPosition = position;
    c.ofSeq = seq;
    return c;
}

inline share::ShareChange trafficOf(int delta) {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::Traffic;
    c.delta = delta;
    return c;
}

inline share::ShareChange restartOf() {
    share::ShareChange c;
    c.kind = share::ShareChange::Kind::Restart;
    return c;
}

} // namespace corvalen::testing
