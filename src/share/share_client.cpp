#include "share_client.h"

#include "mosquitto_library.h"
#include "platform/event_log.h"
#include "share_problem.h"

#include <cstring>
#include <mutex>
#include <QFile>
#include <QFileInfo>

namespace corvalen::share {

namespace {

constexpr int kKeepAliveSeconds = 10;
constexpr unsigned kFirstRetrySeconds = 1;
constexpr unsigned kLongestRetrySeconds = 30;
const char* const kCaFolder = "/etc/ssl/certs";

QString mosquittoError(int code) {
    return code == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QString::fromUtf8(mosquittoApi().mosquitto_strerror(code));
}

ShareClient* clientOf(void* data) {
    return static_cast<ShareClient*>(data);
}

} // namespace

void ShareClient::Deleter::operator()(mosquitto* handle) const {
    mosquittoApi().mosquitto_destroy(handle);
}

ShareClient::ShareClient(BrokerAccount account, ShareSeat seat, QObject* parent)
    : QObject(parent), m_account(std::move(account)), m_seat(std::move(seat)) {}

ShareClient::~ShareClient() {
    // A goodbye as stop() says it, told to no one: the library's thread ends of itself (cancelled,
    // it may leave a message it was reading half handled).
    blockSignals(true);
    stop();
    stopConnecting();
}

QString ShareClient::onlineTopic(const QString& position) const {
    return QStringLiteral("corvalen/%1/%2/online").arg(m_seat.net, position);
}

platform::Result ShareClient::start() {
    if (m_started)
        return platform::Result::success();
    if (!isValidName(m_seat.net) || !isValidName(m_seat.position) || !m_seat.date.isValid())
        return platform::Result::failure(
            QStringLiteral("net and position names are 1 to 40 letters, digits, '.', '_' or '-'"));
    QString unloaded;
    if (!loadMosquittoForClient(&unloaded))
        return platform::Result::failure(QStringLiteral("the MQTT library cannot be loaded (") + unloaded +
                                         QLatin1Char(')'));
    const QByteArray clientId = QStringLiteral("corvalen-%1-%2").arg(m_seat.net, m_seat.position).toUtf8();
    m_handle.reset(mosquittoApi().mosquitto_new(clientId.constData(), true, this));
    if (!m_handle)
        return platform::Result::failure(QStringLiteral("cannot make an MQTT client"));
    mosquitto* h = m_handle.get();

    mosquittoApi().mosquitto_connect_callback_set(h, [](mosquitto*, void* data, int code) {
        ShareClient* c = clientOf(data);
        QMetaObject::invokeMethod(
            c, [c, code] { c->onConnected(code); }, Qt::QueuedConnection);
    });
    mosquittoApi().mosquitto_disconnect_callback_set(h, [](mosquitto*, void* data, int code) {
        ShareClient* c = clientOf(data);
        const QString errnoText = QString::fromLocal8Bit(std::strerror(errno)); // this thread's
        QMetaObject::invokeMethod(
            c, [c, code, errnoText] { c->onDisconnected(code, errnoText); }, Qt::QueuedConnection);
    });
    mosquittoApi().mosquitto_log_callback_set(h, [](mosquitto*, void* data, int level, const char* text) {
        if (level != MOSQ_LOG_ERR)
            return;
        ShareClient* c = clientOf(data);
        QMetaObject::invokeMethod(
            c, [c, line = QString::fromUtf8(text)] { c->onLibraryError(line); }, Qt::QueuedConnection);
    });
    mosquittoApi().mosquitto_publish_callback_set(h, [](mosquitto*, void* data, int mid) {
        ShareClient* c = clientOf(data);
        if (const std::optional<qint64> seq = c->m_outbox->acknowledged(mid))
            QMetaObject::invokeMethod(
                c, [c, seq = *seq] { c->onAcknowledged(seq); }, Qt::QueuedConnection);
    });
    mosquittoApi().mosquitto_message_callback_set(h, [](mosquitto*, void* data, const mosquitto_message* m) {
        ShareClient* c = clientOf(data);
        const QString topic = QString::fromUtf8(m->topic);
        // An oversize payload is not even copied: the size is all the drop needs.
        const bool oversize = m->payloadlen > kMaxMessageBytes;
        const QByteArray payload = oversize ? QByteArray::number(m->payloadlen)
                                            : QByteArray(static_cast<const char*>(m->payload), m->payloadlen);
        QMetaObject::invokeMethod(
            c, [c, topic, payload, oversize] { c->onMessage(topic, payload, oversize); },
            Qt::QueuedConnection);
    });

    mosquittoApi().mosquitto_reconnect_delay_set(h, kFirstRetrySeconds, kLongestRetrySeconds, true);
    const QByteArray offline = "0";
    const QByteArray will = onlineTopic(m_seat.position).toUtf8();
    mosquittoApi().mosquitto_will_set(h, will.constData(), int(offline.size()), offline.constData(), 1, true);
    if (!m_account.user.isEmpty()) {
        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        mosquittoApi().mosquitto_username_pw_set(
            h, user.constData(), m_account.password.isEmpty() ? nullptr : password.constData());
    }
    if (m_account.tls) {
        if (!m_account.caFile.isEmpty() && !QFileInfo(m_account.caFile).isReadable())
            return platform::Result::failure(QStringLiteral("cannot read the CA file ") + m_account.caFile);
        const QByteArray caFile = m_account.caFile.toLocal8Bit();
        const int rc = mosquittoApi().mosquitto_tls_set(h, caFile.isEmpty() ? nullptr : caFile.constData(),
                                                        caFile.isEmpty() ? kCaFolder : nullptr, nullptr,
                                                        nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return platform::Result::failure(QStringLiteral("TLS: ") + mosquittoError(rc));
    }

    readKept();
    m_outbox = std::make_unique<ShareOutbox>(h, m_seat.keptIn);
    m_started = true;
    startConnecting();
    updateStatus();
    return platform::Result::success();
}

// The first connect is tried on a thread of its own until the broker answers: a broker that is
// not there yet fails it, and the client library retries only connections it once had. From then
// on its network thread reconnects by itself.
//
// After a refusal (a wrong password, an untrusted certificate) the same thread ends the library's
// network thread (which gives up after a TLS failure anyway) and starts again after the longest
// delay: the operator is told at once, and a broker or CA file mended meanwhile is taken up by
// itself, without a wrong password knocking on the broker every second.
void ShareClient::startConnecting(bool afterRefusal) {
    m_stopConnecting = false;
    m_connector = std::thread([this, afterRefusal, host = m_account.host.toUtf8(), port = m_account.port] {
        std::chrono::seconds delay(kFirstRetrySeconds);
        if (afterRefusal) {
            mosquittoApi().mosquitto_disconnect(m_handle.get());
            mosquittoApi().mosquitto_loop_stop(m_handle.get(), false);
        }
        std::unique_lock lock(m_connectorMutex);
        if (afterRefusal && m_connectorWake.wait_for(lock, std::chrono::seconds(kLongestRetrySeconds),
                                                     [this] { return m_stopConnecting; }))
            return;
        while (!m_stopConnecting) {
            const int rc = mosquittoApi().mosquitto_connect_async(m_handle.get(), host.constData(), port,
                                                                  kKeepAliveSeconds);
            if (rc == MOSQ_ERR_SUCCESS) {
                if (const int loop = mosquittoApi().mosquitto_loop_start(m_handle.get());
                    loop != MOSQ_ERR_SUCCESS)
                    reportProblem(QStringLiteral("cannot start the MQTT client: ") + mosquittoError(loop));
                return;
            }
            if (rc == MOSQ_ERR_TLS) {
                // On loopback the handshake may fail within the connect: the library's error log
                // told why (onLibraryError, which also starts the slow retry). Kept trying slowly
                // here too, should no log line come.
                delay = std::chrono::seconds(kLongestRetrySeconds);
            } else {
                reportProblem(QStringLiteral("cannot reach %1:%2: %3")
                                  .arg(QString::fromUtf8(host))
                                  .arg(port)
                                  .arg(mosquittoError(rc)));
            }
            m_connectorWake.wait_for(lock, delay, [this] { return m_stopConnecting; });
            delay = std::min(delay * 2, std::chrono::seconds(kLongestRetrySeconds));
        }
    });
}

// On this object's thread, after the broker refused this position.
void ShareClient::retryLater() {
    stopConnecting(); // the thread that connected is done, or waits for an earlier retry
    startConnecting(true);
}

void ShareClient::stopConnecting() {
    {
        std::lock_guard lock(m_connectorMutex);
        m_stopConnecting = true;
    }
    m_connectorWake.notify_all();
    if (m_connector.joinable())
        m_connector.join();
}

// From any thread.
void ShareClient::reportProblem(const QString& problem) {
    QMetaObject::invokeMethod(
        this,
        [this, problem] {
            if (m_status.problem != problem)
                qCWarning(lcShare).noquote() << problem;
            if (m_status.problem == problem)
                return;
            m_status.problem = problem;
            emit statusChanged(m_status);
        },
        Qt::QueuedConnection);
}

void ShareClient::stop() {
    if (!m_started)
        return;
    m_outbox->stop(); // what was made here is kept, and sent while there is a connection
    if (m_connected) {
        const QByteArray topic = onlineTopic(m_seat.position).toUtf8();
        mosquittoApi().mosquitto_publish(m_handle.get(), nullptr, topic.constData(), 1, "0", 1, true);
    }
    stopConnecting();
    mosquittoApi().mosquitto_disconnect(m_handle.get());
    mosquittoApi().mosquitto_loop_stop(m_handle.get(), false);
    m_started = false;
    m_connected = false;
    m_online.clear();
    updateStatus();
}

ShareMessage ShareClient::publish(const ShareChange& change, qint64 timeMs) {
    // Rising within a run, and past a crash without a file: the next run's clock is later.
    m_lastSeq = std::max(m_lastSeq + 1, timeMs);
    ShareMessage m{m_seat.net, m_seat.date, m_seat.position, m_lastSeq, timeMs, change};
    if (m.change.kind == ShareChange::Kind::CheckIn)
        m.change.line.loggedAt = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC);
    m.change.line.slot = 0;
    m.change.line.writtenAfterCall.reset();
    const OwnChange& own =
        m_own.insert_or_assign(m.seq, OwnChange{m, topicOf(m).toUtf8(), encodeMessage(m)}).first->second;
    // Kept and sent off this thread: the operator does not wait for the file or the library.
    if (m_outbox) // null before start(): the change is merged here and sent on the first connect
        m_outbox->post(own.topic, own.bytes, own.message.seq, true, m_connected);
    m_log.add(m);
    emit mergedChanged();
    updateStatus();
    return m;
}

// One line per change: its topic, a space, the message as sent. Lines of another net or position,
// or damaged by the crash that ended the last run, are passed over; a file of another day is
// removed, so it holds one day at most.
void ShareClient::readKept() {
    QFile file(m_seat.keptIn);
    if (m_seat.keptIn.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    bool otherDay = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.indexOf(' ');
        const Parsed parsed =
            parseMessage(QString::fromUtf8(line.left(space)), line.mid(space + 1), {m_seat.net, m_seat.date});
        otherDay = otherDay || (!parsed.message && parsed.reason == DropReason::OtherDay);
        if (space < 0 || !parsed.message || parsed.message->position != m_seat.position)
            continue;
        const QByteArray bytes = line.mid(space + 1);
        m_own.try_emplace(parsed.message->seq, OwnChange{*parsed.message, line.left(space), bytes});
        m_log.add(*parsed.message);
        m_lastSeq = std::max(m_lastSeq, parsed.message->seq);
    }
    file.close();
    if (otherDay && m_own.empty())
        file.remove();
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

void ShareClient::onConnected(int code) {
    if (!m_started)
        return;
    if (code != 0) {
        // The broker answered and refused: a wrong password or no right to this client.
        m_status.problem = refusalProblem(code, !m_account.user.isEmpty());
        qCWarning(lcShare).noquote() << m_status.problem;
        updateStatus();
        retryLater();
        return;
    }
    m_connected = true;
    m_status.problem.clear();
    mosquitto* h = m_handle.get();
    const QByteArray changes =
        QStringLiteral("corvalen/%1/+/%2/+").arg(m_seat.net, dayText(m_seat.date)).toUtf8();
    const QByteArray online = onlineTopic(QStringLiteral("+")).toUtf8();
    // This position's changes of every day: those of earlier days are cleared from the broker
    // as they arrive (clearOldDay), so a net's retained changes do not pile up there.
    const QByteArray ownDays = QStringLiteral("corvalen/%1/%2/+/+").arg(m_seat.net, m_seat.position).toUtf8();
    mosquittoApi().mosquitto_subscribe(h, nullptr, changes.constData(), 1);
    mosquittoApi().mosquitto_subscribe(h, nullptr, online.constData(), 1);
    mosquittoApi().mosquitto_subscribe(h, nullptr, ownDays.constData(), 1);
    const QByteArray mine = onlineTopic(m_seat.position).toUtf8();
    mosquittoApi().mosquitto_publish(h, nullptr, mine.constData(), 1, "1", 1, true);
    m_outbox->forgetInFlight();
    for (const auto& [seq, own] : m_own)
        m_outbox->post(own.topic, own.bytes, seq, false, true);
    updateStatus();
}

void ShareClient::onDisconnected(int code, const QString& errnoText) {
    if (!m_started)
        return;
    m_connected = false;
    m_online.clear();
    if (code != 0 && m_status.problem.isEmpty())
        m_status.problem = connectionProblem(code, {}, errnoText);
    updateStatus();
}

// A TLS failure (an untrusted certificate, a plain port) is told only in the client library's
// error log, and its network thread ends after it without a disconnect: the first line of the
// failure's OpenSSL errors is taken for one.
void ShareClient::onLibraryError(const QString& line) {
    if (!m_started || !line.startsWith(QStringLiteral("OpenSSL Error[0]")))
        return;
    m_connected = false;
    m_online.clear();
    const QString problem = connectionProblem(MOSQ_ERR_TLS, line, {});
    if (m_status.problem != problem)
        qCWarning(lcShare).noquote() << problem;
    m_status.problem = problem;
    updateStatus();
    retryLater();
}

void ShareClient::onAcknowledged(qint64 seq) {
    m_confirmed.insert(seq);
    updateStatus();
}

void ShareClient::onMessage(const QString& topic, const QByteArray& payload, bool oversize) {
    if (topic.endsWith(QStringLiteral("/online"))) {
        const QString position = topic.section(u'/', 2, 2);
        if (payload == "1" && isValidName(position))
            m_online.insert(position);
        else
            m_online.erase(position);
        updateStatus();
        return;
    }
    if (clearOldDay(topic, payload))
        return;
    if (oversize) {
        drop(DropReason::Oversize,
             topic + QStringLiteral(": ") + QString::fromLatin1(payload) + QStringLiteral(" bytes"));
        return;
    }
    if (const std::optional<qint64> seq = ownEchoOf(topic, payload)) {
        m_heardFromNet = true;
        m_confirmed.insert(*seq);
        updateStatus();
        return;
    }
    const Parsed parsed = parseMessage(topic, payload, {m_seat.net, m_seat.date});
    if (!parsed.message) {
        drop(parsed.reason, topic + QStringLiteral(": ") + parsed.detail);
        return;
    }
    const ShareMessage& m = *parsed.message;
    m_heardFromNet = true;
    if (m.position == m_seat.position) {
        // Our own change, from the broker: it has it. After a restart it is ours to send again.
        m_confirmed.insert(m.seq);
        m_own.try_emplace(m.seq, OwnChange{m, topic.toUtf8(), payload});
        m_lastSeq = std::max(m_lastSeq, m.seq);
    }
    switch (m_log.add(m)) {
    case ShareLog::Added::New:
        emit mergedChanged();
        break;
    case ShareLog::Added::Duplicate:
        break;
    case ShareLog::Added::Conflict:
        drop(DropReason::Conflict, topic);
        emit mergedChanged();
        break;
    }
    updateStatus();
}

// A change this position made on an earlier day, still retained by the broker: cleared (an empty
// retained message removes it; that one comes back here empty and is counted). Only this
// position's own topics: it may publish under no other.
bool ShareClient::clearOldDay(const QString& topic, const QByteArray& payload) {
    const QList<QStringView> levels = QStringView(topic).split(u'/');
    if (levels.size() != 5 || levels[2] != m_seat.position || levels[3] == dayText(m_seat.date))
        return false;
    if (payload.isEmpty()) {
        ++m_oldChangesCleared; // the broker has let it go
    } else if (m_connected) {
        const QByteArray old = topic.toUtf8();
        mosquittoApi().mosquitto_publish(m_handle.get(), nullptr, old.constData(), 0, nullptr, 1, true);
    }
    return true;
}

void ShareClient::drop(DropReason reason, const QString& detail) {
    m_drops.count(reason);
    qCWarning(lcShare).noquote()
        << QStringLiteral("dropped a message (%1): %2").arg(dropReasonText(reason), detail);
    emit dropped(reason, detail);
}

void ShareClient::updateStatus() {
    ShareStatus now = m_status;
    now.connected = m_connected;
    now.positions = m_connected ? int(m_online.size()) : 0;
    now.waiting = int(m_own.size() - m_confirmed.size()); // every confirmed change is one of ours
    if (now == m_status)
        return;
    m_status = now;
    emit statusChanged(m_status);
}

} // namespace corvalen::share
