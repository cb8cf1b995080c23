#pragma once

#include "merged_net.h"

namespace corvalen::share {

// Makes this position's changes: numbers them 1, 2, 3, ... through the day, and orders each after
// everything the position has merged (a hybrid logical clock: the position's clock, but never
// before a change it has seen), so the net's order follows what each position had seen whatever
// the clocks say. A restart or take-back carries what the position had merged, and covers that
// only. A clock far off shifts the time shown with a line, held on the net's day; it never hides
// a line.
class ChangeMaker {
public:
    ChangeMaker(QString net, QDate date, QString position);

    ShareMessage make(ShareChange change, qint64 clockMs, const ShareLog& merged);
    // One of this position's changes made before (kept in its file): numbered and ordered on after.
    void noteOwn(const ShareMessage& m);
    qint64 lastSeq() const { return m_lastSeq; }

private:
    QString m_net;
    QDate m_date;
    QString m_position;
    qint64 m_lastSeq = 0;
    qint64 m_lastOrder = 0;
};

} // namespace corvalen::share
