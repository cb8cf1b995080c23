/*
 * Runs lookup_server.py as a child process for tests and gives its URL and the queries it logged.
 * The constructor starts the script with a log path in its own folder, then reads the listening
 * port from the script's first output line. Any failure leaves a message in m_error.
 */
#include "support/lookup_server.h"

#include "support/wait.h"

#include <QFile>

namespace corvalen::testing {

namespace {

const QString serversFolder = QStringLiteral(CORVALEN_TEST_SERVERS_DIR);
const QString python = QStringLiteral(CORVALEN_TEST_PYTHON);
constexpr int startMs = 15'000;

} // namespace

LookupServer::LookupServer() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot make the server's folder");
        return;
    }
    m_server.setProgram(python);
    m_server.setArguments(
        {serversFolder + QStringLiteral("/lookup_server.py"), m_dir.filePath(QStringLiteral("queries.log"))});
    m_server.start();
    if (!m_server.waitForStarted(startMs)) {
        m_error = QStringLiteral("lookup_server.py: ") + m_server.errorString();
        return;
    }
    bool ok = false;
    // The port is 0 when no line arrives in time, and a line that is not a positive number also
    // counts as failure.
    m_port = waitForLine(m_server) ? m_server.readLine().trimmed().toInt(&ok) : 0;
    if (!ok || m_port <= 0)
        m_error = QStringLiteral("lookup_server.py gave no port: ") +
                  QString::fromUtf8(m_server.readAllStandardError());
}

LookupServer::~LookupServer() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill(); // a request it never answers keeps it from stopping on a polite signal
    m_server.waitForFinished(5'000);
}

QUrl LookupServer::xmlUrl() const {
    // Loopback only, on the port the script printed.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/xml/current/").arg(m_port));
}

QStringList LookupServer::queries() const {
    QFile log(m_dir.filePath(QStringLiteral("queries.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // One query per log line with empty lines dropped; when there is no log yet, the list is
    // empty.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace corvalen::testing
