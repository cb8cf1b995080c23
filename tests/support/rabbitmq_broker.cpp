#include "support/rabbitmq_broker.h"

#include "support/wait.h"

#include <csignal>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

namespace corvalen::testing {

namespace {

// Set by the build: the node's start script.
const QString serverProgram = QStringLiteral(CORVALEN_TEST_RABBITMQ_SERVER);

int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

RabbitMqBroker::RabbitMqBroker() : m_port(freePort()), m_distributionPort(freePort()) {
    m_node.setProcessChannelMode(QProcess::MergedChannels);
    // The start script runs the Erlang node as a child of its own: both go into a process group
    // of their own, so that stop() ends the node and not only the script.
    m_node.setChildProcessModifier([] { ::setpgid(0, 0); });
}

RabbitMqBroker::~RabbitMqBroker() {
    stop();
}

QString RabbitMqBroker::start() {
    if (running())
        return {};
    if (!m_dir.isValid() || m_port == 0 || m_distributionPort == 0)
        return QStringLiteral("no folder or no free port for the broker");
    const QString config = m_dir.filePath(QStringLiteral("rabbitmq.conf"));
    const QString plugins = m_dir.filePath(QStringLiteral("enabled_plugins"));
    if (!writeFile(config, QStringLiteral("listeners.tcp = none\n"
                                          "mqtt.listeners.tcp.default = 127.0.0.1:%1\n"
                                          "mqtt.allow_anonymous = true\n"
                                          "loopback_users = none\n")
                               .arg(m_port)
                               .toUtf8()) ||
        !writeFile(plugins, "[rabbitmq_mqtt].\n"))
        return QStringLiteral("cannot write the broker's configuration");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path()); // the Erlang cookie is made there
    env.insert(QStringLiteral("RABBITMQ_NODENAME"), QStringLiteral("corvalen%1@localhost").arg(m_port));
    env.insert(QStringLiteral("RABBITMQ_CONFIG_FILE"), config);
    env.insert(QStringLiteral("RABBITMQ_ENABLED_PLUGINS_FILE"), plugins);
    env.insert(QStringLiteral("RABBITMQ_MNESIA_BASE"), m_dir.filePath(QStringLiteral("mnesia")));
    env.insert(QStringLiteral("RABBITMQ_LOG_BASE"), m_dir.filePath(QStringLiteral("log")));
    env.insert(QStringLiteral("RABBITMQ_PID_FILE"), m_dir.filePath(QStringLiteral("pid")));
    env.insert(QStringLiteral("RABBITMQ_DIST_PORT"), QString::number(m_distributionPort));
    env.insert(QStringLiteral("RABBITMQ_LOGS"), QStringLiteral("-"));
    m_node.setProcessEnvironment(env);
    m_node.start(serverProgram, {});
    QByteArray output;
    // The node says so once its plugins and listeners are up.
    const bool up = waitUntil(
        [&] {
            output += m_node.readAll();
            return output.contains("Server startup complete") || m_node.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(100));
    if (!up || !running())
        return QStringLiteral("the broker did not start: ") + QString::fromUtf8(output.right(2000));
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    if (!waitUntil([&] { return probe.state() == QAbstractSocket::ConnectedState; }))
        return QStringLiteral("the broker's MQTT port does not answer");
    return {};
}

void RabbitMqBroker::stop() {
    if (!running())
        return;
    ::kill(-pid_t(m_node.processId()), SIGKILL);
    waitForExit(m_node);
    // The node's own children (its port programs) go with the group; epmd, Erlang's name daemon,
    // is one per machine and is left for the next node.
}

} // namespace corvalen::testing
