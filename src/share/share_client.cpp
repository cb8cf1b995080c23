#include "share_client.h"

#include "mosquitto_library.h"
#include "platform/event_log.h"
#include "share_problem.h"

#include <cstring>
#include <mqtt_protocol.h>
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
    : QObject(parent), m_account(std::move(account)), m_seat(std::move(seat)),
      m_maker(m_seat.net, m_seat.date, m_seat.position) {
    for (QTimer* timer : {&m_refusedRetry, &m_fetchRound, &m_settle, &m_giveUp})
        timer->setSingleShot(true);
    connect(&m_refusedRetry, &QTimer::timeout, this, &ShareClient::resendRefused);
    connect(&m_fetchRound, &QTimer::timeout, this, &ShareClient::endFetchRound);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_indexSeen = true;
        checkCaughtUp();
    });
    connect(&m_giveUp, &QTimer::timeout, this, [this] {
        // What the summaries name has not come, and asking again brought nothing: the broker
        // lost it (its position sends it again when it is back). The list goes on without it,
        // and the indicator still counts it missing.
        qCWarning(lcShare).noquote() << QStringLiteral(
                                            "%1 changes of the net have not arrived; going on without them")
                                            .arg(m_log.missingCount());
        m_caughtUp = true;
        emit mergedChanged();
    });
}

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
    mosquittoApi().mosquitto_int_option(h, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);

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
    // MQTT 5 says when the broker refuses a publish (its access list); 3.1.1 acknowledges it as
    // if taken, and the reason code is then always 0.
    mosquittoApi().mosquitto_publish_v5_callback_set(
        h, [](mosquitto*, void* data, int mid, int reason, const mosquitto_property*) {
            ShareClient* c = clientOf(data);
            if (const std::optional<qint64> seq = c->m_outbox->acknowledged(mid))
                QMetaObject::invokeMethod(
                    c, [c, seq = *seq, reason] { c->onAcknowledged(seq, reason); }, Qt::QueuedConnection);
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
    startConnecting(false);
    updateStatus();
    return platform::Result::success();
}

// The first connect is tried on a thread of its own until the broker answers: a broker that is
// not there yet fails it, and the client library retries only connections it once had. From then
// on its network thread reconnects by itself.
//
// After a refusal (a wrong password, an untrusted certificate) the same thread ends the library's
// network thread (which gives up after a TLS failure anyway) and starts again after a delay: the
// operator is told at once, and a broker or CA file mended meanwhile is taken up by itself,
// without a wrong password knocking on the broker every second.
void ShareClient::startConnecting(bool again, int afterSeconds) {
    m_stopConnecting = false;
    m_connector = std::thread([this, again, afterSeconds, host = m_account.host.toUtf8(),
                               port = m_account.port] {
        std::chrono::seconds delay(kFirstRetrySeconds);
        if (again) {
            mosquittoApi().mosquitto_disconnect(m_handle.get());
            mosquittoApi().mosquitto_loop_stop(m_handle.get(), false);
        }
        std::unique_lock lock(m_connectorMutex);
        if (afterSeconds > 0 && m_connectorWake.wait_for(lock, std::chrono::seconds(afterSeconds),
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

// On this object's thread: the connection ends and is made again after `seconds`.
void ShareClient::reconnectAfter(int seconds) {
    stopConnecting(); // the thread that connected is done, or waits for an earlier retry
    startConnecting(true, seconds);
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
            if (m_status.problem == problem)
                return;
            qCWarning(lcShare).noquote() << problem;
            m_status.problem = problem;
            emit statusChanged(m_status);
        },
        Qt::QueuedConnection);
}

void ShareClient::stop() {
    if (!m_started)
        return;
    m_outbox->stop(); // what was made here is kept, and sent while there is a connection
    if (m_connected)
        publishRetained(onlineTopic(m_seat.position), "0");
    stopConnecting();
    mosquittoApi().mosquitto_disconnect(m_handle.get());
    mosquittoApi().mosquitto_loop_stop(m_handle.get(), false);
    for (const QString& line : m_logLimit.pending())
        qCWarning(lcShare).noquote() << line;
    for (QTimer* timer : {&m_refusedRetry, &m_fetchRound, &m_settle, &m_giveUp})
        timer->stop();
    m_started = false;
    m_connected = false;
    m_online.clear();
    updateStatus();
}

void ShareClient::subscribe(const QString& filter, bool retained) {
    const QByteArray f = filter.toUtf8();
    if (m_protocol == 5 && !retained)
        mosquittoApi().mosquitto_subscribe_v5(m_handle.get(), nullptr, f.constData(), 1,
                                              MQTT_SUB_OPT_SEND_RETAIN_NEVER, nullptr);
    else
        mosquittoApi().mosquitto_subscribe(m_handle.get(), nullptr, f.constData(), 1);
}

void ShareClient::unsubscribe(const QString& filter) {
    const QByteArray f = filter.toUtf8();
    mosquittoApi().mosquitto_unsubscribe(m_handle.get(), nullptr, f.constData());
}

void ShareClient::publishRetained(const QString& topic, const QByteArray& bytes) {
    const QByteArray t = topic.toUtf8();
    mosquittoApi().mosquitto_publish(m_handle.get(), nullptr, t.constData(), int(bytes.size()),
                                     bytes.isEmpty() ? nullptr : bytes.constData(), 1, true);
}

void ShareClient::onConnected(int code) {
    if (!m_started)
        return;
    if (code == MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION && m_protocol == 5 && !m_protocolKnown) {
        // A broker that speaks MQTT 3.1.1 only: spoken from now on. It cannot say when it
        // refuses a publish.
        qCInfo(lcShare) << "the broker speaks MQTT 3.1.1 only: a publish it refuses cannot be told";
        m_protocol = 4;
        mosquittoApi().mosquitto_int_option(m_handle.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        reconnectAfter(0);
        return;
    }
    if (code != 0) {
        // The broker answered and refused: a wrong password or no right to this client.
        m_status.problem = refusalProblem(code, !m_account.user.isEmpty());
        qCWarning(lcShare).noquote() << m_status.problem;
        updateStatus();
        reconnectAfter(int(kLongestRetrySeconds));
        return;
    }
    m_connected = true;
    m_protocolKnown = true;
    m_status.problem.clear();
    beginCatchUp();
    publishRetained(onlineTopic(m_seat.position), "1");
    m_outbox->forgetInFlight();
    m_refused.clear();
    sendAllOwn();
    updateStatus();
}

void ShareClient::onDisconnected(int code, const QString& errnoText) {
    if (!m_started)
        return;
    if (!m_connected && !m_protocolKnown && code != 0) {
        // Lost before the broker answered the connect: a broker that speaks only MQTT 3.1.1 may
        // close the connection on an MQTT 5 connect rather than say so (RabbitMQ does). The other
        // version is tried at once, and so on, until one is answered.
        m_protocol = m_protocol == 5 ? 4 : 5;
        qCInfo(lcShare) << "the broker closed the connection before answering: trying MQTT"
                        << (m_protocol == 5 ? "5" : "3.1.1");
        mosquittoApi().mosquitto_int_option(m_handle.get(), MOSQ_OPT_PROTOCOL_VERSION,
                                            m_protocol == 5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
        reconnectAfter(m_protocol == 4 ? 0 : int(kLongestRetrySeconds));
        return;
    }
    m_connected = false;
    m_online.clear();
    m_fetching.clear();
    m_fetchRound.stop();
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
    reconnectAfter(int(kLongestRetrySeconds));
}

void ShareClient::drop(DropReason reason, const QString& detail) {
    m_drops.count(reason);
    const QString line =
        m_logLimit.line(dropReasonText(reason) + QStringLiteral(" messages dropped"),
                        QStringLiteral("dropped a message (%1): %2 (%3 of this kind, %4 in all)")
                            .arg(dropReasonText(reason), detail)
                            .arg(m_drops.of(reason))
                            .arg(m_drops.total()));
    if (!line.isEmpty())
        qCWarning(lcShare).noquote() << line;
    emit dropped(reason, detail);
}

void ShareClient::updateStatus() {
    ShareStatus now = m_status;
    now.connected = m_connected;
    // Positions online that share today's net: an online flag alone (of a made-up name) is not one.
    int positions = 0;
    for (const QString& p : m_online)
        if (p == m_seat.position || m_positions.contains(p))
            ++positions;
    now.positions = m_connected ? positions : 0;
    now.waiting = int(m_own.size() - m_confirmed.size()); // every confirmed change is one of ours
    now.refused = int(m_refused.size());
    now.missing = m_connected ? m_log.missingCount() : 0;
    if (now == m_status)
        return;
    m_status = now;
    emit statusChanged(m_status);
}

} // namespace corvalen::share
