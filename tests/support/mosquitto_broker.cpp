/*
 * Runs a private Mosquitto broker for a test and drives it through command-line tools: openssl for
 * certificates, mosquitto_passwd for the password file and mosquitto_pub for publishing. start()
 * writes every file the chosen BrokerSecurity needs into the temporary folder, then the
 * configuration, then launches the broker and waits for its log line and for its port. The ports
 * are picked once in the constructor, so after stop() and start() the broker listens on the same
 * port again. Each helper reports failure as a message and success as an empty string, and each
 * later step runs only while the error is still empty.
 */
#include "support/mosquitto_broker.h"

#include "support/wait.h"

#include <csignal>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace corvalen::testing {

namespace {

// Set by the build: where the broker, its command-line tools and openssl are.
const QString brokerProgram = QStringLiteral(CORVALEN_TEST_MOSQUITTO);
const QString publishProgram = QStringLiteral(CORVALEN_TEST_MOSQUITTO_PUB);
const QString passwdProgram = QStringLiteral(CORVALEN_TEST_MOSQUITTO_PASSWD);
const QString opensslProgram = QStringLiteral(CORVALEN_TEST_OPENSSL);

// Port 0 lets the system pick a free port; the probe closes when it goes out of scope, leaving the
// number for the broker. Returns 0 when listening fails.
int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Runs a tool in `folder`; "" when it ended well, else what it said.
QString run(const QString& program, const QStringList& args, const QString& folder) {
    QProcess tool;
    // Merged channels put the tool's error output into the same readAll() that builds the failure
    // message.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setWorkingDirectory(folder);
    tool.start(program, args);
    if (!waitForExit(tool) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromUtf8(tool.readAll());
    return {};
}

QString writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

// A key pair on P-256: quick to make, and every TLS library speaks it.
QStringList newKey(const QString& keyFile) {
    // -nodes leaves the private key unencrypted, so the broker and openssl read it without a
    // passphrase.
    return {QStringLiteral("-newkey"),
            QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),
            QStringLiteral("-keyout"),
            keyFile};
}

// A self-signed CA valid for two days, written as name.key and name.crt in the folder: "ca" gives
// ca.key and ca.crt.
QString makeCa(const QString& name, const QString& subject, const QString& folder) {
    return run(opensslProgram,
               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
                   newKey(name + QStringLiteral(".key")) +
                   QStringList{QStringLiteral("-out"), name + QStringLiteral(".crt"), QStringLiteral("-days"),
                               QStringLiteral("2"), QStringLiteral("-subj"), subject},
               folder);
}

} // namespace

// m_webPort reads m_security, which is declared, and so initialized, before it; without a webDir
// no second port is taken.
MosquittoBroker::MosquittoBroker(BrokerSecurity security)
    : m_security(std::move(security)), m_port(freePort()),
      m_webPort(m_security.webDir.isEmpty() ? 0 : freePort()) {
    // The broker logs to stderr (log_dest in the configuration); merged, that log is what start()
    // and changeAcl() read to find its messages.
    m_broker.setProcessChannelMode(QProcess::MergedChannels);
}

MosquittoBroker::~MosquittoBroker() {
    stop();
}

// A CA, a server certificate for 127.0.0.1 and localhost signed by it, and a second CA that
// signed nothing here.
QString MosquittoBroker::makeCertificates() const {
    const QString folder = m_dir.path();
    // Certificates made at the first start() are kept, so a broker started again presents a
    // certificate from the same CA that clients were already given.
    if (QFile::exists(m_dir.filePath(QStringLiteral("server.crt"))))
        return {};
    QString error = makeCa(QStringLiteral("ca"), QStringLiteral("/CN=Qtx test CA"), folder);
    if (error.isEmpty())
        error = makeCa(QStringLiteral("other-ca"), QStringLiteral("/CN=Unrelated test CA"), folder);
    if (error.isEmpty())
        error = run(opensslProgram,
                    QStringList{QStringLiteral("req")} + newKey(QStringLiteral("server.key")) +
                        QStringList{QStringLiteral("-out"), QStringLiteral("server.csr"),
                                    QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                    folder);
    if (error.isEmpty())
        error = writeFile(m_dir.filePath(QStringLiteral("server.ext")),
                          "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                          "basicConstraints=CA:FALSE\n"
                          "extendedKeyUsage=serverAuth\n");
    // Signs the request with ca.key; -CAcreateserial makes the serial file openssl needs for a
    // first signing with this CA.
    if (error.isEmpty())
        error = run(opensslProgram,
                    {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                     QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                     QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.crt")},
                    folder);
    return error;
}

QString MosquittoBroker::makePasswordFile() const {
    const QString file = m_dir.filePath(QStringLiteral("passwd"));
    // Starts from an empty file, since mosquitto_passwd -b adds the user to a file that already
    // exists.
    if (const QString error = writeFile(file, {}); !error.isEmpty())
        return error;
    return run(passwdProgram, {QStringLiteral("-b"), file, m_security.user, m_security.password},
               m_dir.path());
}

QString MosquittoBroker::writeConfig(const QString& path) const {
    // per_listener_settings is set only with the WebSockets listener, so its anonymous access and
    // web.acl apply to it alone, while the first listener keeps its own password and ACL lines.
    QString text = m_security.webDir.isEmpty() ? QString() : QStringLiteral("per_listener_settings true\n");
    text += QStringLiteral("listener %1 127.0.0.1\n").arg(m_port);
    if (m_security.tls)
        text += QStringLiteral("cafile %1\ncertfile %2\nkeyfile %3\n")
                    .arg(caFile(), m_dir.filePath(QStringLiteral("server.crt")),
                         m_dir.filePath(QStringLiteral("server.key")));
    if (m_security.user.isEmpty())
        text += QStringLiteral("allow_anonymous true\n");
    else
        text += QStringLiteral("allow_anonymous false\npassword_file %1\n")
                    .arg(m_dir.filePath(QStringLiteral("passwd")));
    if (!m_security.acl.isEmpty())
        text += QStringLiteral("acl_file %1\n").arg(m_dir.filePath(QStringLiteral("acl")));
    if (m_security.maxQueuedMessages > 0)
        text += QStringLiteral("max_queued_messages %1\n").arg(m_security.maxQueuedMessages);
    if (!m_security.webDir.isEmpty())
        text +=
            QStringLiteral("listener %1 127.0.0.1\nprotocol websockets\nhttp_dir %2\nallow_anonymous true\n"
                           "acl_file %3\n")
                .arg(m_webPort)
                .arg(m_security.webDir, m_dir.filePath(QStringLiteral("web.acl")));
    // Started by root (in a container), the broker would drop to its own user, who cannot read
    // the files in this private folder; for anyone else the line means nothing.
    text += QStringLiteral("user root\nlog_dest stderr\n");
    return writeFile(path, text.toUtf8());
}

QString MosquittoBroker::start() {
    // A second start() while the broker runs changes nothing and reports success.
    if (running())
        return {};
    if (!m_dir.isValid() || m_port == 0)
        return QStringLiteral("no folder or no free port for the broker");
    const QString config = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    // Every file the configuration names is written before the configuration itself, and the
    // broker reads them only once it is launched.
    QString error = m_security.tls ? makeCertificates() : QString();
    if (error.isEmpty() && !m_security.user.isEmpty())
        error = makePasswordFile();
    if (error.isEmpty() && !m_security.acl.isEmpty())
        error = writeFile(m_dir.filePath(QStringLiteral("acl")), m_security.acl.toUtf8());
    if (error.isEmpty() && !m_security.webDir.isEmpty())
        error = writeFile(m_dir.filePath(QStringLiteral("web.acl")), m_security.webAcl.toUtf8());
    if (error.isEmpty())
        error = writeConfig(config);
    if (!error.isEmpty())
        return error;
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
    // A TCP connect shows the listener accepts connections, not just that the log line was
    // printed.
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
    // Waits for the process to end, so running() is false when stop() returns and a following
    // start() launches a new broker.
    waitForExit(m_broker);
}

QString MosquittoBroker::changeAcl(const QString& acl) {
    // Kept in m_security so that a later start() writes this list rather than the first one.
    m_security.acl = acl;
    if (const QString error = writeFile(m_dir.filePath(QStringLiteral("acl")), acl.toUtf8());
        !error.isEmpty())
        return error;
    // SIGHUP makes the broker reread only the file its configuration names, so the broker must
    // have been started with a non-empty acl for acl_file to be there.
    if (!running() || ::kill(pid_t(m_broker.processId()), SIGHUP) != 0)
        return QStringLiteral("the broker is not running");
    // It says so once it has read its configuration again.
    QByteArray output;
    // Output already read by start() or an earlier changeAcl() is consumed, so the match comes
    // from log lines written since then.
    if (!waitUntil([&] {
            output += m_broker.readAll();
            return output.contains("Reloading config");
        }))
        return QStringLiteral("the broker did not reload: ") + QString::fromUtf8(output);
    return {};
}

QString MosquittoBroker::publish(const QString& topic, const QByteArray& payload, bool retain) const {
    // The payload goes through a file read with -f, so its bytes reach the broker unchanged,
    // whatever they hold, instead of passing through the command line.
    const QString bodyFile = m_dir.filePath(QStringLiteral("payload"));
    if (const QString error = writeFile(bodyFile, payload); !error.isEmpty())
        return error;
    // QoS 1 makes mosquitto_pub wait for the broker's acknowledgement before it exits, so a zero
    // exit code means the broker has the message.
    QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"), QString::number(m_port),
                     QStringLiteral("-q"), QStringLiteral("1"),
                     QStringLiteral("-t"), topic,
                     QStringLiteral("-f"), bodyFile};
    if (retain)
        args << QStringLiteral("-r");
    // With TLS the tool checks the broker's certificate against the CA made for this broker.
    if (m_security.tls)
        args << QStringLiteral("--cafile") << caFile();
    if (!m_security.user.isEmpty())
        args << QStringLiteral("-u") << m_security.user << QStringLiteral("-P") << m_security.password;
    return run(publishProgram, args, m_dir.path());
}

} // namespace corvalen::testing
