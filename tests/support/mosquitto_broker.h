#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace corvalen::testing {

// How a broker lets clients in: plain and anonymous by default; with `tls` only over TLS, with a
// server certificate for 127.0.0.1 and localhost signed by a CA made for the broker (caFile());
// with a `user`, only that user with that `password`.
struct BrokerSecurity {
    bool tls = false;
    QString user;
    QString password;
    // An access list as Mosquitto's acl_file reads it ("" for none).
    QString acl;
    // The broker's queue per client (Mosquitto's max_queued_messages; 0: its default, 1000).
    int maxQueuedMessages = 0;
    // With a folder: a second listener, MQTT over WebSockets, that serves the folder's files over
    // HTTP (Mosquitto's http_dir) to anonymous readers under `webAcl` (each listener then has its
    // own settings).
    QString webDir;
    QString webAcl;
};

// Plain and anonymous, also serving `folder` to readers under `acl` (see webDir).
inline BrokerSecurity servingPage(const QString& folder, const QString& acl) {
    BrokerSecurity security;
    security.webDir = folder;
    security.webAcl = acl;
    return security;
}

// A Mosquitto broker on a free loopback port, without persistence: stopped and started again (on
// the same port) it has forgotten every retained message, the harder case for the positions.
// Started by start(), stopped by stop() and the destructor.
class MosquittoBroker {
public:
    explicit MosquittoBroker(BrokerSecurity security = {});
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // "" when the broker runs and listens; otherwise why not.
    QString start();
    void stop();
    bool running() const { return m_broker.state() != QProcess::NotRunning; }
    int port() const { return m_port; }
    // The WebSockets and HTTP listener's port (with a webDir).
    int webPort() const { return m_webPort; }

    // With TLS: the CA that signed the broker's certificate, and one that has nothing to do with
    // it (made at the first start()).
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.crt")); }
    QString otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.crt")); }

    // Replaces the access list and has the running broker read it again (SIGHUP); "" when sent.
    QString changeAcl(const QString& acl);

    // Publishes `payload` on `topic` with the command-line client, as anyone on the net could
    // (with the broker's user and CA); "" once the broker has it.
    QString publish(const QString& topic, const QByteArray& payload, bool retain = false) const;

private:
    QString makeCertificates() const;
    QString makePasswordFile() const;
    QString writeConfig(const QString& path) const;

    BrokerSecurity m_security;
    QTemporaryDir m_dir;
    QProcess m_broker;
    int m_port = 0;
    int m_webPort = 0;
};

} // namespace corvalen::testing
