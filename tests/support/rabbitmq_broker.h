#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace corvalen::testing {

// A RabbitMQ node of its own with the MQTT plugin on a free loopback port (anonymous clients
// allowed), its data, logs and Erlang cookie in a folder of its own: a second broker whose habits
// differ from Mosquitto's (it speaks MQTT 3.1.1 only, and delivers a retained message only to a
// subscription of its exact topic). Started by start(), which may take half a minute on a busy
// machine; stopped by stop() and the destructor.
class RabbitMqBroker {
public:
    RabbitMqBroker();
    ~RabbitMqBroker();
    RabbitMqBroker(const RabbitMqBroker&) = delete;
    RabbitMqBroker& operator=(const RabbitMqBroker&) = delete;

    // "" when the node runs and its MQTT port answers; otherwise why not.
    QString start();
    void stop();
    bool running() const { return m_node.state() != QProcess::NotRunning; }
    int port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_node;
    int m_port = 0;
    int m_distributionPort = 0;
};

} // namespace corvalen::testing
