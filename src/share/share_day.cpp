// The net's day: the latest day a position shares, retained on one topic. A position whose clock
// is a day behind joins it, taking its own changes so far along; one whose day is later says so.
#include "platform/event_log.h"
#include "share_client.h"

#include <QSaveFile>

namespace corvalen::share {

QDate ShareClient::clockToday() const {
    return m_seat.today ? m_seat.today() : m_seat.date;
}

void ShareClient::onNetDay(const QByteArray& payload) {
    if (payload.isEmpty()) {
        m_netDay.reset(); // cleared by hand: said again when the next connection has settled
        return;
    }
    const std::optional<QDate> day = parseNetDay(payload);
    if (!day) {
        drop(DropReason::Malformed, netDayTopicOf(m_seat.net));
        return;
    }
    m_netDay = *day;
    if (*day < m_seat.date) {
        publishRetained(netDayTopicOf(m_seat.net), encodeNetDay(m_seat.date)); // a later day shares
        return;
    }
    if (*day > m_seat.date && followsNetDay(*day))
        moveToDay(*day);
}

// Once the retained messages of this connection are in: a net without a day yet gets this one.
void ShareClient::settleNetDay() {
    if (m_netDaySettled || !m_connected)
        return;
    m_netDaySettled = true;
    if (!m_netDay)
        publishRetained(netDayTopicOf(m_seat.net), encodeNetDay(m_seat.date));
}

// Whether this position joins the net's later `day`: only when its own clock is behind that day
// (never a position left running since an earlier net, nor one whose clock is not known here),
// a day at most, with changes made in this run only (those of an earlier run may be another
// day's net's), and its list holds
// nothing of another position (what others logged on its own day stays theirs, on that day).
bool ShareClient::followsNetDay(QDate day) {
    QString why;
    if (!m_seat.today || clockToday() >= day)
        why = QStringLiteral("its clock shows that day already: its list is of %1").arg(dayText(m_seat.date));
    else if (m_seat.date.daysTo(day) > 1)
        why = QStringLiteral("more than a day after its clock's");
    else if (m_keptFromEarlierRun)
        why = QStringLiteral("its changes of %1 were made in an earlier run").arg(dayText(m_seat.date));
    else
        for (const auto& [id, m] : m_log.messages())
            if (id.first != m_seat.position) {
                why = QStringLiteral("it holds changes of %1 on %2").arg(id.first, dayText(m_seat.date));
                break;
            }
    if (why.isEmpty())
        return true;
    const QString line = m_logLimit.line(QStringLiteral("net days not followed"),
                                         QStringLiteral("the net's day is %1; %2 stays on its own: %3")
                                             .arg(dayText(day), m_seat.position, why));
    if (!line.isEmpty())
        qCWarning(lcShare).noquote() << line;
    return false;
}

// A kept file of the day after this position's clock: an earlier run joined the net's day, its
// clock behind then too. This run shares that day from the start, and numbers on after it.
void ShareClient::adoptKeptDay(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
        const QList<QByteArray> levels = line.left(line.indexOf(' ')).split('/');
        if (levels.size() != 5 || levels[1] != m_seat.net.toUtf8() || levels[2] != m_seat.position.toUtf8())
            continue;
        const QDate day = QDate::fromString(QString::fromLatin1(levels[3]), Qt::ISODate);
        if (!day.isValid() || day <= m_seat.date || m_seat.date.daysTo(day) > 1 || clockToday() >= day)
            return;
        qCWarning(lcShare).noquote() << QStringLiteral(
                                            "%1 shares the net of %2, as it did before: its clock shows %3")
                                            .arg(m_seat.position, dayText(day), dayText(m_seat.date));
        m_seat.date = day;
        m_maker = ChangeMaker(m_seat.net, day, m_seat.position);
        return;
    }
}

// Own changes made on the day this position leaves are made again on `day`: numbered after what it
// made there before, their times and order held inside the day's range, and cleared from the day
// left, so no position of either day holds them twice.
void ShareClient::moveToDay(QDate day) {
    const QDate from = m_seat.date;
    const qint64 offset = m_ownLastOfDay.contains(day) ? m_ownLastOfDay[day] : 0;
    const QString oldDay = dayText(from);
    unsubscribe(QStringLiteral("corvalen/%1/+/%2/+").arg(m_seat.net, oldDay));
    unsubscribe(QStringLiteral("corvalen/%1/+/%2/summary").arg(m_seat.net, oldDay));
    unsubscribe(indexTopicOf(m_seat.net, from));
    for (const auto& [seq, own] : m_own)
        publishRetained(QString::fromUtf8(own.topic), {});
    publishRetained(summaryTopicOf(m_seat.net, m_seat.position, from), {});

    const auto [first, last] = orderRangeOf(day);
    std::map<qint64, OwnChange> moved;
    m_log = ShareLog();
    m_maker = ChangeMaker(m_seat.net, day, m_seat.position);
    for (const auto& [seq, own] : m_own) {
        ShareMessage m = own.message;
        m.date = day;
        m.seq += offset;
        if (m.change.kind == ShareChange::Kind::TakeBack && m.change.ofPosition == m_seat.position)
            m.change.ofSeq += offset;
        if (const auto seen = m.change.seen.find(m_seat.position); seen != m.change.seen.end())
            seen->second += offset;
        m.timeMs = std::clamp(m.timeMs, first, last - kOrderSlackMs);
        m.orderMs = std::clamp(m.orderMs, first, last);
        if (m.change.kind == ShareChange::Kind::CheckIn)
            m.change.line.loggedAt = QDateTime::fromMSecsSinceEpoch(m.timeMs, Qt::UTC);
        const QByteArray topic = topicOf(m).toUtf8();
        moved.emplace(m.seq, OwnChange{m, topic, encodeMessage(m)});
        m_log.add(m);
        m_maker.noteOwn(m);
    }
    qCWarning(lcShare).noquote() << QStringLiteral(
                                        "%1 joins the net of %2 with its %3 changes: its clock shows %4")
                                        .arg(m_seat.position, dayText(day))
                                        .arg(moved.size())
                                        .arg(oldDay);
    m_seat.date = day;
    m_dayLeft = from;
    m_own = std::move(moved);
    m_confirmed.clear();
    m_refused.clear();
    {
        std::lock_guard lock(m_flightMutex);
        m_inFlight.clear();
    }
    m_positions.clear();
    m_index.reset();
    rewriteKept();
    beginCatchUp();
    sendAllOwn();
    emit dayMoved(from, day);
    emit mergedChanged();
    updateStatus();
}

// The kept file holds one day: after a move, the moved changes and the summary, replacing the day left.
void ShareClient::rewriteKept() {
    if (m_seat.keptIn.isEmpty())
        return;
    m_kept.close();
    QSaveFile file(m_seat.keptIn);
    if (file.open(QIODevice::WriteOnly)) {
        for (const auto& [seq, own] : m_own)
            file.write(own.topic + ' ' + own.bytes + '\n');
        const ShareSummary s{m_seat.net,        m_seat.date,  m_seat.position,
                             m_maker.lastSeq(), m_ownTraffic, m_maker.lastSeq() + m_presses};
        file.write(summaryTopicOf(m_seat.net, m_seat.position, m_seat.date).toUtf8() + ' ' +
                   encodeSummary(s) + '\n');
    }
    if (!file.commit())
        qCWarning(lcShare).noquote() << "changes not kept in" << m_seat.keptIn << ":" << file.errorString();
}

} // namespace corvalen::share
