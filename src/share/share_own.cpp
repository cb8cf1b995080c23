// This position's own changes: numbering and ordering them, keeping them in the kept file, sending
// them and its summary, and what the broker says of them.
#include "mosquitto_library.h"
#include "platform/event_log.h"
#include "share_client.h"

#include <mqtt_protocol.h>
#include <QFile>

namespace corvalen::share {

namespace {
// A refused change is tried again this long after the refusal: an access list mended meanwhile
// lets it through without the operator doing anything.
constexpr int kRefusedRetryMs = 10'000;
constexpr int kSummaryDelayMs = 100;
} // namespace

ShareMessage ShareClient::publish(ShareChange change, qint64 timeMs) {
    const ShareMessage m = m_maker.make(std::move(change), timeMs, m_log);
    const OwnChange& own =
        m_own.insert_or_assign(m.seq, OwnChange{m, topicOf(m).toUtf8(), encodeMessage(m)}).first->second;
    // Before start() the change is merged here only, and kept and sent on the first connect.
    if (m_started) {
        keep(own.topic, own.bytes);
        if (m_connected)
            send(own.topic, own.bytes, own.message.seq);
    }
    m_log.add(m);
    sendSummary(false, false);
    emit mergedChanged();
    updateStatus();
    return m;
}

void ShareClient::addTraffic(int delta) {
    if (delta == 0)
        return;
    m_ownTraffic += delta;
    m_presses += std::abs(delta);
    sendSummary(true, false); // kept: the count is this position's to say after a crash too
    emit mergedChanged();
}

// The summary says how many changes this position made and its traffic count; `rev` rises with
// every change and every traffic press, so of two summaries the later is known.
//
// Merged here at once; sent `now`, or a moment later (kSummaryDelayMs) with whatever follows: a
// check-in costs the operator one publish, not two, and a run of changes one summary.
void ShareClient::sendSummary(bool keepIt, bool now) {
    const ShareSummary s{m_seat.net,        m_seat.date,  m_seat.position,
                         m_maker.lastSeq(), m_ownTraffic, m_maker.lastSeq() + m_presses};
    m_log.addSummary(s);
    if (!m_started)
        return;
    const QByteArray topic = summaryTopicOf(s.net, s.position, s.date).toUtf8();
    const QByteArray bytes = encodeSummary(s);
    if (keepIt)
        keep(topic, bytes);
    if (!now) {
        if (!m_summaryDue.isActive())
            m_summaryDue.start(kSummaryDelayMs);
        return;
    }
    m_summaryDue.stop();
    if (m_connected)
        send(topic, bytes, 0);
}

void ShareClient::sendAllOwn() {
    for (const auto& [seq, own] : m_own)
        send(own.topic, own.bytes, seq);
    sendSummary(false);
}

void ShareClient::resendRefused() {
    if (!m_connected || m_refused.empty())
        return;
    qCInfo(lcShare).noquote()
        << QStringLiteral("trying again %1 changes the broker refused").arg(m_refused.size());
    for (const qint64 seq : m_refused)
        if (const auto own = m_own.find(seq); own != m_own.end())
            send(own->second.topic, own->second.bytes, seq);
    sendSummary(false);
}

void ShareClient::onAcknowledged(qint64 seq, int reasonCode) {
    if (reasonCode >= 0x80) {
        // The broker refused it (MQTT 5: its access list, a quota): it stays waiting.
        const bool fresh = m_refused.insert(seq).second;
        const QString reason = QString::fromUtf8(m_api->mosquitto_reason_string(reasonCode));
        const QString line = m_logLimit.line(
            QStringLiteral("refused changes"),
            QStringLiteral("the broker refused change %1 of %2: %3").arg(seq).arg(m_seat.position, reason));
        if (!line.isEmpty())
            qCWarning(lcShare).noquote() << line;
        if (fresh || !m_refusedRetry.isActive())
            m_refusedRetry.start(kRefusedRetryMs);
        m_status.problem = QStringLiteral("the broker refuses this position's changes: ") + reason;
    } else {
        confirm(seq);
    }
    updateStatus();
}

// The broker has change `seq` (its acknowledgement, or the change sent back).
void ShareClient::confirm(qint64 seq) {
    m_confirmed.insert(seq);
    m_refused.erase(seq);
    if (m_refused.empty() && m_status.problem.startsWith(QStringLiteral("the broker refuses")))
        m_status.problem.clear();
}

// Published retained with QoS 1; a change's message id is noted (under the lock the library's
// acknowledgement takes) to turn the acknowledgement into its number.
void ShareClient::send(const QByteArray& topic, const QByteArray& bytes, qint64 seq) {
    std::lock_guard lock(m_flightMutex);
    int mid = 0;
    const int rc = m_api->mosquitto_publish(m_handle.get(), &mid, topic.constData(), int(bytes.size()),
                                            bytes.constData(), 1, true);
    if (rc == MOSQ_ERR_SUCCESS && seq > 0)
        m_inFlight[mid] = seq;
    // Otherwise the connection just went: the change stays waiting and goes on the next connect.
    if (rc != MOSQ_ERR_SUCCESS)
        qCInfo(lcShare).noquote() << QStringLiteral("%1: %2 not sent: %3")
                                         .arg(m_seat.position, QString::fromUtf8(topic), libraryError(rc));
}

// One line per change, and per summary after a traffic press: the topic, a space, the message as
// sent. The file stays open for the day; each line is written through at once (no sync: a crash of
// the program loses nothing written, and the broker has the change soon after).
void ShareClient::keep(const QByteArray& topic, const QByteArray& bytes) {
    if (m_seat.keptIn.isEmpty())
        return;
    if (!m_kept.isOpen()) {
        m_kept.setFileName(m_seat.keptIn);
        if (!m_kept.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            qCWarning(lcShare).noquote()
                << "changes not kept in" << m_seat.keptIn << ":" << m_kept.errorString();
            return;
        }
    }
    const QByteArray line = topic + ' ' + bytes + '\n';
    if (m_kept.write(line) != line.size()) {
        qCWarning(lcShare).noquote() << "changes not kept in" << m_seat.keptIn << ":" << m_kept.errorString();
        m_kept.close(); // opened again for the next change
    }
}

// One line per change or summary: its topic, a space, the message as sent. Lines of another net or
// position, or damaged by the crash that ended the last run, are passed over; a file of another
// day is removed, so it holds one day at most.
void ShareClient::readKept() {
    m_numberedByFile = !m_seat.keptIn.isEmpty();
    QFile file(m_seat.keptIn);
    if (m_seat.keptIn.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines;
    while (!file.atEnd())
        lines.append(file.readLine(kMaxMessageBytes).trimmed());
    file.close();
    adoptKeptDay(lines);
    const ParseContext context{m_seat.net, m_seat.date};
    bool otherDay = false;
    std::optional<ShareSummary> summary;
    for (const QByteArray& line : lines) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QString topic = QString::fromUtf8(line.left(space));
        const QByteArray bytes = line.mid(space + 1);
        if (topic.endsWith(QStringLiteral("/summary"))) {
            const ParsedSummary parsed = parseSummary(topic, bytes, context);
            otherDay = otherDay || (!parsed.summary && parsed.reason == DropReason::OtherDay);
            if (parsed.summary && parsed.summary->position == m_seat.position &&
                (!summary || parsed.summary->rev > summary->rev))
                summary = parsed.summary;
            continue;
        }
        const Parsed parsed = parseMessage(topic, bytes, context);
        otherDay = otherDay || (!parsed.message && parsed.reason == DropReason::OtherDay);
        if (!parsed.message || parsed.message->position != m_seat.position)
            continue;
        m_own.try_emplace(parsed.message->seq, OwnChange{*parsed.message, line.left(space), bytes});
        m_log.add(*parsed.message);
        m_maker.noteOwn(*parsed.message);
    }
    if (summary) {
        m_ownTraffic = summary->traffic;
        m_presses = std::max<qint64>(0, summary->rev - summary->last);
    }
    m_keptFromEarlierRun = !m_own.empty();
    if (otherDay && m_own.empty() && !summary)
        file.remove();
    m_log.addSummary({m_seat.net, m_seat.date, m_seat.position, m_maker.lastSeq(), m_ownTraffic,
                      m_maker.lastSeq() + m_presses});
}

// Our own change coming back from the broker as we sent it: the broker has it, and there is
// nothing in it to read.
std::optional<qint64> ShareClient::ownEchoOf(const QString& topic, const QByteArray& payload) const {
    bool isNumber = false;
    const qint64 seq = QStringView(topic).mid(topic.lastIndexOf(u'/') + 1).toLongLong(&isNumber);
    const auto own = isNumber ? m_own.find(seq) : m_own.end();
    if (own == m_own.end() || own->second.bytes != payload || own->second.topic != topic.toUtf8())
        return std::nullopt;
    return seq;
}

// A change under this position's name that is not as it was sent from here. Where this position
// keeps its changes in a file, the file alone says what it made: anything else under its name is
// not taken, and never moves its numbering. Without a file, the broker's word is taken.
bool ShareClient::takeOwn(const QString& topic, const QByteArray& payload, const ShareMessage& m) {
    if (m_numberedByFile && !m_own.contains(m.seq)) {
        drop(DropReason::NotMadeHere, topic);
        return false;
    }
    confirm(m.seq);
    m_own.try_emplace(m.seq, OwnChange{m, topic.toUtf8(), payload});
    m_maker.noteOwn(m);
    return true;
}

// This position's summary of an earlier day, still retained by the broker: its changes of that
// day are cleared (an empty retained message removes each), then the summary itself. Only this
// position's own topics: it may publish under no other.
bool ShareClient::clearOldDay(const QString& topic, const QByteArray& payload) {
    const QStringList levels = topic.split(u'/');
    const QDate day = QDate::fromString(levels.value(3), Qt::ISODate);
    if (payload.isEmpty()) {
        // The summary cleared, sent back: the broker has let go of the day's changes before it.
        m_oldChangesCleared += int(m_clearing.take(levels.value(3)));
        return true;
    }
    if (!m_connected || !day.isValid())
        return true; // for the next connection
    const ParsedSummary parsed = parseSummary(topic, payload, {m_seat.net, day});
    const qint64 last = parsed.summary ? parsed.summary->last : 0;
    for (qint64 seq = 1; seq <= last; ++seq)
        publishRetained(
            QStringLiteral("corvalen/%1/%2/%3/%4").arg(m_seat.net, m_seat.position, levels[3]).arg(seq), {});
    publishRetained(topic, {});
    m_clearing.insert(levels[3], last);
    return true;
}

} // namespace corvalen::share
