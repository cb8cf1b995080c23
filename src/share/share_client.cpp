#include "share_client.h"

#include "mosquitto_library.h"
#include "platform/event_log.h"
#include "share_problem.h"

#include <cstring>
#include <mqtt_protocol.h>
#include <netdb.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace corvalen::share {

namespace {

constexpr int kKeepAliveSeconds = 10;
constexpr int kFirstRetrySeconds = 1;
constexpr int kLongestRetrySeconds = 30;
const char* const kCaFolder = "/etc/ssl/certs";

ShareClient* clientOf(void* data) {
    return static_cast<ShareClient*>(data);
}

} // namespace

void ShareClient::Deleter::operator()(mosquitto* handle) const {
    api->mosquitto_destroy(handle);
}

QString ShareClient::libraryError(int code) const {
    return code == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                  : QString::fromUtf8(m_api->mosquitto_strerror(code));
}

// From the library's network thread: the number of the change message `mid` carried. The id is
// noted under the same lock the publish holds, so an acknowledgement that comes before the call
// that published returns finds it.
std::optional<qint64> ShareClient::acknowledged(int mid) {
    std::lock_guard lock(m_flightMutex);
    const auto it = m_inFlight.find(mid);
    if (it == m_inFlight.end())
        return std::nullopt; // the online flag, a summary, or a message of an earlier connection
    const qint64 seq = it->second;
    m_inFlight.erase(it);
    return seq;
}

ShareClient::ShareClient(BrokerAccount account, ShareSeat seat, QObject* parent)
    : QObject(parent), m_account(std::move(account)), m_seat(std::move(seat)),
      m_handle(nullptr, Deleter{nullptr}), m_maker(m_seat.net, m_seat.date, m_seat.position) {
    for (QTimer* timer : {&m_refusedRetry, &m_fetchRound, &m_settle, &m_giveUp, &m_connectRetry})
        timer->setSingleShot(true);
    connect(&m_connectRetry, &QTimer::timeout, this, &ShareClient::connectNow);
    m_summaryDue.setSingleShot(true);
    connect(&m_summaryDue, &QTimer::timeout, this, [this] { sendSummary(false); });
    m_summaryCheck.setSingleShot(true);
    connect(&m_summaryCheck, &QTimer::timeout, this, [this] {
        if (m_connected && m_lastEchoedRev < m_maker.lastSeq() + m_presses)
            sendSummary(false); // the broker keeps an older one: put right
    });
    connect(&m_refusedRetry, &QTimer::timeout, this, &ShareClient::resendRefused);
    connect(&m_fetchRound, &QTimer::timeout, this, &ShareClient::endFetchRound);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        settleNetDay();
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
    // A goodbye as stop() says it, told to no one; the library's thread has ended when it returns,
    // so no callback can reach this object after it.
    blockSignals(true);
    stop();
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
    m_api = loadMosquittoForClient(&unloaded);
    if (!m_api)
        return platform::Result::failure(QStringLiteral("the MQTT library cannot be loaded (") + unloaded +
                                         QLatin1Char(')'));
    const QByteArray clientId = QStringLiteral("corvalen-%1-%2").arg(m_seat.net, m_seat.position).toUtf8();
    m_handle = std::unique_ptr<mosquitto, Deleter>(m_api->mosquitto_new(clientId.constData(), true, this),
                                                   Deleter{m_api});
    if (!m_handle)
        return platform::Result::failure(QStringLiteral("cannot make an MQTT client"));
    mosquitto* h = m_handle.get();
    m_api->mosquitto_int_option(h, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);

    m_api->mosquitto_connect_callback_set(h, [](mosquitto*, void* data, int code) {
        ShareClient* c = clientOf(data);
        QMetaObject::invokeMethod(
            c, [c, code] { c->onConnected(code); }, Qt::QueuedConnection);
    });
    m_api->mosquitto_disconnect_callback_set(h, [](mosquitto*, void* data, int code) {
        ShareClient* c = clientOf(data);
        const QString errnoText = QString::fromLocal8Bit(std::strerror(errno)); // this thread's
        QMetaObject::invokeMethod(
            c, [c, code, errnoText] { c->onDisconnected(code, errnoText); }, Qt::QueuedConnection);
    });
    m_api->mosquitto_log_callback_set(h, [](mosquitto*, void* data, int level, const char* text) {
        if (level != MOSQ_LOG_ERR)
            return;
        ShareClient* c = clientOf(data);
        QMetaObject::invokeMethod(
            c, [c, line = QString::fromUtf8(text)] { c->onLibraryError(line); }, Qt::QueuedConnection);
    });
    // MQTT 5 says when the broker refuses a publish (its access list); 3.1.1 acknowledges it as
    // if taken, and the reason code is then always 0.
    m_api->mosquitto_publish_v5_callback_set(
        h, [](mosquitto*, void* data, int mid, int reason, const mosquitto_property*) {
            ShareClient* c = clientOf(data);
            if (const std::optional<qint64> seq = c->acknowledged(mid))
                QMetaObject::invokeMethod(
                    c, [c, seq = *seq, reason] { c->onAcknowledged(seq, reason); }, Qt::QueuedConnection);
        });
    m_api->mosquitto_message_callback_set(h, [](mosquitto*, void* data, const mosquitto_message* m) {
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

    m_api->mosquitto_reconnect_delay_set(h, kFirstRetrySeconds, kLongestRetrySeconds, true);
    const QByteArray offline = "0";
    const QByteArray will = onlineTopic(m_seat.position).toUtf8();
    m_api->mosquitto_will_set(h, will.constData(), int(offline.size()), offline.constData(), 1, true);
    if (!m_account.user.isEmpty()) {
        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        m_api->mosquitto_username_pw_set(h, user.constData(),
                                         m_account.password.isEmpty() ? nullptr : password.constData());
    }
    if (m_account.tls) {
        if (!m_account.caFile.isEmpty() && !QFileInfo(m_account.caFile).isReadable())
            return platform::Result::failure(QStringLiteral("cannot read the CA file ") + m_account.caFile);
        const QByteArray caFile = m_account.caFile.toLocal8Bit();
        const int rc =
            m_api->mosquitto_tls_set(h, caFile.isEmpty() ? nullptr : caFile.constData(),
                                     caFile.isEmpty() ? kCaFolder : nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return platform::Result::failure(QStringLiteral("TLS: ") + libraryError(rc));
    }

    readKept();
    m_started = true;
    connectNow();
    updateStatus();
    return platform::Result::success();
}

// The connect is made first and the library's network thread started once it is under way: the
// thread then connects, and reconnects with back-off by itself for as long as the position shares.
// A connect that fails at once (a broker not listening, a host name that does not resolve) is
// tried again by a timer on this object's thread, with the same back-off, before the network
// thread is started. (Started first, the network thread tries a connect of its own a moment later,
// and the two connections of one client name would take each other's place on the broker.)
//
// A host name is looked up first on a thread of its own that ends with the look-up, so the
// window thread never waits on a resolver; an address is connected to at once.
void ShareClient::connectNow() {
    if (!m_started || m_loopRunning)
        return;
    static const QRegularExpression address(QStringLiteral("^([0-9.]+|.*:.*)$"));
    if (!address.match(m_account.host).hasMatch() && !m_hostResolved) {
        lookUpHost();
        return;
    }
    m_hostResolved = false; // looked up again before the next connect that fails at once
    const QByteArray host = m_account.host.toUtf8();
    const int rc =
        m_api->mosquitto_connect_async(m_handle.get(), host.constData(), m_account.port, kKeepAliveSeconds);
    if (rc == MOSQ_ERR_SUCCESS) {
        if (const int loop = m_api->mosquitto_loop_start(m_handle.get()); loop != MOSQ_ERR_SUCCESS) {
            reportProblem(QStringLiteral("cannot start the MQTT client: ") + libraryError(loop));
            return;
        }
        m_loopRunning = true;
        m_connectDelay = kFirstRetrySeconds;
        return;
    }
    if (rc != MOSQ_ERR_TLS) // a TLS failure is told by the library's error log (onLibraryError)
        reportProblem(QStringLiteral("cannot reach %1:%2: %3")
                          .arg(m_account.host)
                          .arg(m_account.port)
                          .arg(libraryError(rc)));
    retryConnect();
}

void ShareClient::retryConnect() {
    m_connectRetry.start(std::chrono::seconds(m_connectDelay));
    m_connectDelay = std::min(m_connectDelay * 2, kLongestRetrySeconds);
}

void ShareClient::lookUpHost() {
    if (m_lookUp)
        return; // one is under way
    const QByteArray host = m_account.host.toUtf8();
    auto found = std::make_shared<std::optional<QString>>();
    m_lookUp = QThread::create([host, found] {
        addrinfo* result = nullptr;
        const int rc = ::getaddrinfo(host.constData(), nullptr, nullptr, &result);
        if (rc == 0)
            ::freeaddrinfo(result);
        else
            *found = QString::fromLocal8Bit(::gai_strerror(rc));
    });
    // The thread deletes itself when done, whether or not this position still shares by then.
    connect(m_lookUp, &QThread::finished, m_lookUp, &QObject::deleteLater);
    connect(m_lookUp, &QThread::finished, this, [this, found] {
        m_lookUp = nullptr;
        if (*found) {
            reportProblem(QStringLiteral("cannot reach %1:%2: %3")
                              .arg(m_account.host)
                              .arg(m_account.port)
                              .arg(**found));
            retryConnect();
            return;
        }
        m_hostResolved = true;
        connectNow();
    });
    m_lookUp->start();
}

// On this object's thread: the connection ends, and is made again after `seconds`: after the broker
// refused this position (a wrong password, an untrusted certificate: the operator is told at once,
// and a broker or CA file mended meanwhile is taken up by itself without a wrong password knocking
// on the broker every second), or to speak another MQTT version. The network thread ends with the
// connection (a client's disconnect ends its loop) and starts again with the next.
void ShareClient::reconnectAfter(int seconds) {
    m_connectRetry.stop();
    m_api->mosquitto_disconnect(m_handle.get());
    m_api->mosquitto_loop_stop(m_handle.get(), false);
    m_loopRunning = false;
    m_connectRetry.start(std::chrono::seconds(seconds));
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
    if (m_connected)
        publishRetained(onlineTopic(m_seat.position), "0");
    m_api->mosquitto_disconnect(m_handle.get());
    if (m_loopRunning)
        m_api->mosquitto_loop_stop(m_handle.get(), false);
    m_loopRunning = false;
    if (m_lookUp)
        disconnect(m_lookUp, nullptr, this, nullptr); // it ends and goes by itself
    m_lookUp = nullptr;
    m_kept.close();
    for (const QString& line : m_logLimit.pending())
        qCWarning(lcShare).noquote() << line;
    for (QTimer* timer : {&m_refusedRetry, &m_fetchRound, &m_settle, &m_giveUp, &m_connectRetry,
                          &m_summaryCheck, &m_summaryDue})
        timer->stop();
    m_started = false;
    m_connected = false;
    m_online.clear();
    updateStatus();
}

void ShareClient::subscribe(const QString& filter, bool retained) {
    const QByteArray f = filter.toUtf8();
    if (m_protocol == 5 && !retained)
        m_api->mosquitto_subscribe_v5(m_handle.get(), nullptr, f.constData(), 1,
                                      MQTT_SUB_OPT_SEND_RETAIN_NEVER, nullptr);
    else
        m_api->mosquitto_subscribe(m_handle.get(), nullptr, f.constData(), 1);
}

void ShareClient::unsubscribe(const QString& filter) {
    const QByteArray f = filter.toUtf8();
    m_api->mosquitto_unsubscribe(m_handle.get(), nullptr, f.constData());
}

void ShareClient::publishRetained(const QString& topic, const QByteArray& bytes) {
    const QByteArray t = topic.toUtf8();
    m_api->mosquitto_publish(m_handle.get(), nullptr, t.constData(), int(bytes.size()),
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
        m_api->mosquitto_int_option(m_handle.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        reconnectAfter(0);
        return;
    }
    if (code != 0) {
        // The broker answered and refused: a wrong password or no right to this client.
        m_status.problem = refusalProblem(*m_api, code, !m_account.user.isEmpty());
        qCWarning(lcShare).noquote() << m_status.problem;
        updateStatus();
        reconnectAfter(kLongestRetrySeconds);
        return;
    }
    qCInfo(lcShare).noquote() << QStringLiteral("%1 connected to the broker (MQTT %2)")
                                     .arg(m_seat.position,
                                          m_protocol == 5 ? QStringLiteral("5") : QStringLiteral("3.1.1"));
    m_connected = true;
    m_protocolKnown = true;
    m_status.problem.clear();
    beginCatchUp();
    publishRetained(onlineTopic(m_seat.position), "1");
    {
        std::lock_guard lock(m_flightMutex);
        m_inFlight.clear(); // the acknowledgements of an earlier connection will not come
    }
    m_refused.clear();
    sendAllOwn();
    updateStatus();
}

void ShareClient::onDisconnected(int code, const QString& errnoText) {
    if (!m_started)
        return;
    if (!m_connected && !m_protocolKnown && (code == MOSQ_ERR_CONN_LOST || code == MOSQ_ERR_PROTOCOL)) {
        // Lost before the broker answered the connect: a broker that speaks only MQTT 3.1.1 may
        // close the connection on an MQTT 5 connect rather than say so (RabbitMQ does). The other
        // version is tried at once, and so on, until one is answered.
        m_protocol = m_protocol == 5 ? 4 : 5;
        qCInfo(lcShare) << "the broker closed the connection before answering: trying MQTT"
                        << (m_protocol == 5 ? "5" : "3.1.1");
        m_api->mosquitto_int_option(m_handle.get(), MOSQ_OPT_PROTOCOL_VERSION,
                                    m_protocol == 5 ? MQTT_PROTOCOL_V5 : MQTT_PROTOCOL_V311);
        reconnectAfter(m_protocol == 4 ? 0 : kLongestRetrySeconds);
        return;
    }
    if (m_connected)
        qCInfo(lcShare).noquote() << QStringLiteral("%1 lost the broker (%2)").arg(m_seat.position).arg(code);
    m_connected = false;
    m_online.clear();
    m_fetching.clear();
    m_fetchRound.stop();
    if (code != 0 && m_status.problem.isEmpty())
        m_status.problem = connectionProblem(*m_api, code, {}, errnoText);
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
    const QString problem = connectionProblem(*m_api, MOSQ_ERR_TLS, line, {});
    if (m_status.problem != problem)
        qCWarning(lcShare).noquote() << problem;
    m_status.problem = problem;
    updateStatus();
    reconnectAfter(kLongestRetrySeconds);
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

#include "moc_share_client.cpp"
