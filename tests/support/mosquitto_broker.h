#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace corvalen::testing {

// A Mosquitto broker on a free loopback port, anonymous, without persistence: stopped and started
// again (on the same port) it has forgotten every retained message, the harder case for the
// positions. Started by start(), stopped by stop() and the destructor.
class MosquittoBroker {
public:
    MosquittoBroker();
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // "" when the broker runs and listens; otherwise why not.
    QString start();
    void stop();
    bool running() const { return m_broker.state() != QProcess::NotRunning; }
    int port() const { return m_port; }

    // Publishes `payload` on `topic` with the command-line client, as anyone on the net could;
    // "" once the broker has it.
    QString publish(const QString& topic, const QByteArray& payload, bool retain = false) const;

private:
    QTemporaryDir m_dir;
    QProcess m_broker;
    int m_port = 0;
};

} // namespace corvalen::testing
