#include "support/mosquitto_broker.h"

#include "support/wait.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace corvalen::testing {

namespace {

// Set by the build: where the broker and its command-line client are.
const QString brokerProgram = QStringLiteral(CORVALEN_TEST_MOSQUITTO);
const QString publishProgram = QStringLiteral(CORVALEN_TEST_MOSQUITTO_PUB);

int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

MosquittoBroker::MosquittoBroker() : m_port(freePort()) {
    m_broker.setProcessChannelMode(QProcess::MergedChannels);
}

MosquittoBroker::~MosquittoBroker() {
    stop();
}

QString MosquittoBroker::start() {
    if (running())
        return {};
    if (!m_dir.isValid() || m_port == 0)
        return QStringLiteral("no folder or no free port for the broker");
    const QString config = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(config);
    const QByteArray text = QStringLiteral("listener %1 127.0.0.1\n"
                                           "allow_anonymous true\n"
                                           "log_dest stderr\n")
                                .arg(m_port)
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QStringLiteral("cannot write ") + config;
    file.close();
    m_broker.start(brokerProgram, {QStringLiteral("-c"), config});
    QByteArray output;
    // The broker says it runs once its listener is open.
    const bool up = waitUntil([&] {
        output += m_broker.readAll();
        return output.contains(" running") || m_broker.state() == QProcess::NotRunning;
    });
    if (!up || !running())
        return QStringLiteral("the broker did not start: ") + QString::fromUtf8(output + m_broker.readAll());
    // And its port answers.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    if (!waitUntil([&] { return probe.state() == QAbstractSocket::ConnectedState; }))
        return QStringLiteral("the broker's port does not answer");
    return {};
}

void MosquittoBroker::stop() {
    if (!running())
        return;
    // Killed, as a broker that dies or loses its power: it keeps nothing anyway, and an idle
    // Mosquitto may take up to half a minute to notice a SIGTERM.
    m_broker.kill();
    waitForExit(m_broker);
}

QString MosquittoBroker::publish(const QString& topic, const QByteArray& payload, bool retain) const {
    const QString bodyFile = m_dir.filePath(QStringLiteral("payload"));
    QFile body(bodyFile);
    if (!body.open(QIODevice::WriteOnly) || body.write(payload) != payload.size())
        return QStringLiteral("cannot write the payload");
    body.close();
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"), QString::number(m_port),
                     QStringLiteral("-q"), QStringLiteral("1"),
                     QStringLiteral("-t"), topic,
                     QStringLiteral("-f"), bodyFile};
    if (retain)
        args << QStringLiteral("-r");
    client.start(publishProgram, args);
    if (!waitForExit(client) || client.exitCode() != 0)
        return QStringLiteral("mosquitto_pub failed: ") + QString::fromUtf8(client.readAll());
    return {};
}

} // namespace corvalen::testing
