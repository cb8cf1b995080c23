// Catching up with the net of the day: what the broker retains is read from the day's index and
// the positions' summaries, and every change they name that has not arrived is asked for by its
// exact topic, a few at a time, so neither a broker's queue per client nor a broker that delivers
// retained messages only to exact subscriptions can leave a position short without its knowing.
#include "platform/event_log.h"
#include "share_client.h"

namespace corvalen::share {

namespace {
constexpr std::size_t kFetchBatch = 40; // well under a broker's usual queue per client (100 or more)
constexpr int kFetchRoundMs = 3'000;
constexpr int kSettleMs = 3'000;
constexpr int kGiveUpMs = 20'000;
constexpr int kStalledRetryMs = 2'000;
constexpr int kSummaryCheckMs = 1'000;
} // namespace

void ShareClient::beginCatchUp() {
    m_indexSeen = false;
    m_caughtUp = false;
    m_exactlyFollowed.clear();
    m_indexSent.clear();
    m_fetching.clear();
    m_asked.clear();
    const QString day = dayText(m_seat.date);
    // The net's day first: its retained word comes before everything this connection waits for.
    m_netDaySettled = false;
    m_netDay.reset(); // learnt again: a broker started afresh has none until a position says it
    subscribe(netDayTopicOf(m_seat.net));
    // Changes as they are made; those retained come by exact topic (fetchMissing). MQTT 5 lets
    // the subscription leave out what is retained, so a net of thousands of changes does not
    // flood the broker's queue for this position.
    subscribe(QStringLiteral("corvalen/%1/+/%2/+").arg(m_seat.net, day), false);
    subscribe(QStringLiteral("corvalen/%1/+/%2/summary").arg(m_seat.net, day));
    subscribe(onlineTopic(QStringLiteral("+")));
    // This position's summaries of every day: those of earlier days are cleared from the broker with
    // their changes (clearOldDay), so a net's retained changes do not pile up there.
    subscribe(QStringLiteral("corvalen/%1/%2/+/summary").arg(m_seat.net, m_seat.position));
    subscribe(indexTopicOf(m_seat.net, m_seat.date));
    // Retained messages come before the echo of this flag, published after the subscriptions;
    // the timer stands in for an echo the broker's queue dropped.
    m_settle.start(kSettleMs);
}

void ShareClient::onMessage(const QString& topic, const QByteArray& payload, bool oversize) {
    const QStringList levels = topic.split(u'/');
    if (m_dayLeft.isValid() && levels.size() >= 4 && levels[3] == dayText(m_dayLeft))
        return; // of the day this position left, on its way before the subscription ended
    if (levels.size() == 4 && levels[3] == QStringLiteral("online")) {
        const QString& position = levels[2];
        if (payload == "1" && isValidName(position)) {
            m_online.insert(position);
            if (!m_positions.contains(position) && position != m_seat.position) {
                const QString line =
                    m_logLimit.line(QStringLiteral("online flags of positions with nothing today"),
                                    QStringLiteral("online flag of %1, which has made no change "
                                                   "today: not counted as a position")
                                        .arg(position));
                if (!line.isEmpty())
                    qCInfo(lcShare).noquote() << line;
            }
        } else {
            m_online.erase(position);
        }
        if (position == m_seat.position && payload != "1" && m_connected)
            publishRetained(onlineTopic(m_seat.position), "1"); // an earlier connection's word, come late
        if (position == m_seat.position && payload == "1" && m_settle.isActive()) {
            m_settle.stop();
            settleNetDay();
            m_indexSeen = true;
            checkCaughtUp();
        }
        updateStatus();
        return;
    }
    if (topic == netDayTopicOf(m_seat.net)) {
        onNetDay(payload);
        return;
    }
    if (topic == indexTopicOf(m_seat.net, m_seat.date)) {
        onIndex(payload);
        return;
    }
    if (levels.size() > 2 && levels[2].startsWith(u'@')) {
        // The net's own topics beside the positions' ('@' is in no position's name): the page's view.
        emit asideReceived(topic, payload);
        return;
    }
    if (levels.size() == 5 && levels[4] == QStringLiteral("summary")) {
        const QDate day = QDate::fromString(levels[3], Qt::ISODate);
        if (levels[2] == m_seat.position && day > m_seat.date) {
            // Of a later day: this position shared it once (its clock is behind now). Kept for a
            // move to that day, never cleared.
            const ParsedSummary later = parseSummary(topic, payload, {m_seat.net, day});
            if (later.summary)
                m_ownLastOfDay[day] = later.summary->last;
        } else if (levels[2] == m_seat.position && levels[3] != dayText(m_seat.date))
            clearOldDay(topic, payload);
        else if (!oversize && !payload.isEmpty())
            onSummary(topic, payload);
        return;
    }
    if (oversize) {
        drop(DropReason::Oversize,
             topic + QStringLiteral(": ") + QString::fromLatin1(payload) + QStringLiteral(" bytes"));
        return;
    }
    if (payload.isEmpty())
        return; // a retained message being cleared
    if (const std::optional<qint64> seq = ownEchoOf(topic, payload)) {
        confirm(*seq);
        updateStatus();
        return;
    }
    const Parsed parsed = parseMessage(topic, payload, {m_seat.net, m_seat.date});
    if (!parsed.message) {
        drop(parsed.reason, topic + QStringLiteral(": ") + parsed.detail);
        return;
    }
    const ShareMessage& m = *parsed.message;
    if (m.position == m_seat.position && !takeOwn(topic, payload, m))
        return;
    learnPosition(m.position);
    switch (m_log.add(m)) {
    case ShareLog::Added::New:
        if (!m_caughtUp && m_giveUp.isActive())
            m_giveUp.start(kGiveUpMs); // progress: waited for again
        emit mergedChanged();
        break;
    case ShareLog::Added::Duplicate:
        break;
    case ShareLog::Added::Conflict:
        drop(DropReason::Conflict, topic);
        emit mergedChanged();
        break;
    }
    if (m_fetching.erase({m.position, m.seq}) && m_fetching.empty())
        endFetchRound();
    checkCaughtUp();
    updateStatus();
}

// The day's index: the positions of the net. A position missing from it (this one, or one known
// here from its summary) is added and the index published again; two positions that publish at
// once each find the other's list without itself and publish the union, so it settles on all.
void ShareClient::onIndex(const QByteArray& payload) {
    if (payload.isEmpty())
        return;
    const std::optional<QStringList> index = parseIndex(payload);
    if (!index) {
        drop(DropReason::Malformed, indexTopicOf(m_seat.net, m_seat.date));
        return;
    }
    m_index = *index;
    m_indexSent.clear(); // a list without this position is answered again, however often
    for (const QString& position : *index)
        learnPosition(position);
    m_indexSeen = true;
    m_settle.stop();
    settleNetDay();
    publishIndex();
    checkCaughtUp();
}

void ShareClient::publishIndex() {
    QStringList all(m_positions.begin(), m_positions.end());
    all << m_seat.position;
    all.sort();
    all.removeDuplicates();
    if (all.size() > kMaxSeenPositions)
        return; // a flood of made-up names: this position stays findable by its summary
    QStringList had = m_index.value_or(QStringList());
    had.sort();
    if (!m_connected || had == all || all == m_indexSent)
        return; // as it stands, or sent already and not yet back
    m_indexSent = all;
    publishRetained(indexTopicOf(m_seat.net, m_seat.date), encodeIndex(all));
}

void ShareClient::onSummary(const QString& topic, const QByteArray& payload) {
    const ParsedSummary parsed = parseSummary(topic, payload, {m_seat.net, m_seat.date});
    if (!parsed.summary) {
        drop(parsed.reason, topic + QStringLiteral(": ") + parsed.detail);
        return;
    }
    if (parsed.summary->position == m_seat.position) {
        // This position's own: where it keeps a file, the file says what it made. Without one the
        // broker's word is taken, and what it names is fetched like any other position's. An
        // older one than this position's own (a publish of an earlier connection that the client
        // library sent again after a reconnect, over the later one) is put right at once: it is
        // what a position that joins now would read.
        m_lastEchoedRev = parsed.summary->rev;
        if (parsed.summary->rev < m_maker.lastSeq() + m_presses) {
            // Checked a moment later: while changes are being made the echoes trail behind.
            if (!m_summaryCheck.isActive())
                m_summaryCheck.start(kSummaryCheckMs);
            return;
        }
        if (m_numberedByFile || !m_log.addSummary(*parsed.summary))
            return;
        m_ownTraffic = parsed.summary->traffic;
        m_presses = std::max<qint64>(0, parsed.summary->rev - parsed.summary->last);
    }
    learnPosition(parsed.summary->position);
    if (m_log.addSummary(*parsed.summary))
        emit mergedChanged(); // its traffic count may have changed
    fetchMissing();
    checkCaughtUp();
    updateStatus();
}

// A position of today's net: its summary and online flag are followed by their exact topics too,
// for a broker that delivers retained messages to no wildcard.
void ShareClient::learnPosition(const QString& position) {
    if (position == m_seat.position || !isValidName(position))
        return;
    const bool fresh = m_positions.insert(position).second;
    if (m_connected && m_protocol == 4 && m_exactlyFollowed.insert(position).second) {
        subscribe(summaryTopicOf(m_seat.net, position, m_seat.date));
        subscribe(onlineTopic(position));
    }
    if (fresh && m_index && !m_index->contains(position))
        publishIndex();
}

void ShareClient::fetchMissing() {
    if (!m_connected || !m_fetching.empty())
        return;
    const std::vector<MessageId> missing = m_log.missing(kFetchBatch);
    if (missing.empty())
        return;
    for (const MessageId& id : missing) {
        const QString topic = QStringLiteral("corvalen/%1/%2/%3/%4")
                                  .arg(m_seat.net, id.first, dayText(m_seat.date))
                                  .arg(id.second);
        subscribe(topic);
        m_asked.push_back(topic);
        m_fetching.insert(id);
    }
    m_fetchRound.start(kFetchRoundMs);
}

void ShareClient::endFetchRound() {
    m_fetchRound.stop();
    const bool stalled = !m_fetching.empty(); // some did not come: the broker may not have them
    for (const QString& topic : std::exchange(m_asked, {}))
        unsubscribe(topic);
    m_fetching.clear();
    if (stalled) // asked again a moment later; after the wait was given up, now and then
        QTimer::singleShot(m_caughtUp ? kGiveUpMs : kStalledRetryMs, this, &ShareClient::fetchMissing);
    else
        fetchMissing();
}

void ShareClient::checkCaughtUp() {
    if (m_caughtUp || !m_connected)
        return;
    if (!m_indexSeen)
        return;
    publishIndex();
    fetchMissing();
    bool summariesIn = true;
    if (m_index)
        for (const QString& position : *m_index)
            summariesIn =
                summariesIn && (position == m_seat.position || m_log.summaries().contains(position));
    if (!summariesIn || m_log.missingCount() > 0) {
        if (!m_giveUp.isActive())
            m_giveUp.start(kGiveUpMs);
        return;
    }
    m_giveUp.stop();
    m_caughtUp = true;
    emit mergedChanged();
}

} // namespace corvalen::share
