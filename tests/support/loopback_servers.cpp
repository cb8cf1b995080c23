/*
 * Starts the test distribution servers as Python child processes and hands tests their addresses,
 * the FTP account and paths into the temporary folder they share. Each script prints the port it
 * listens on as a line of standard output; the web script prints a second line, the port of the
 * unanswered address. The constructor runs its steps in order and stops at the first failure,
 * leaving error() set and the later ports at 0. Tests steer the web server through files: content
 * under webRoot(), the mode file and the request log.
 */
#include "support/loopback_servers.h"

#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvalen::testing {

namespace {

// Set by the build: the folder of the server scripts and the Python that has pyftpdlib.
const QString serversFolder = QStringLiteral(CORVALEN_TEST_SERVERS_DIR);
const QString python = QStringLiteral(CORVALEN_TEST_PYTHON);
// How long a server's process may take to start before start() gives up and records the error.
constexpr int startMs = 15'000;

// Asks the server to end and kills it if it has not ended after five seconds; a server that never
// started is left alone.
void stop(QProcess& server) {
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(5'000)) {
        server.kill();
        server.waitForFinished(5'000);
    }
}

} // namespace

LoopbackServers::LoopbackServers() {
    // Both folders exist before the web server starts serving webRoot().
    if (!m_dir.isValid() || !QDir().mkpath(webRoot() + QStringLiteral("/updates")) ||
        !QDir().mkpath(webRoot() + QStringLiteral("/files"))) {
        m_error = QStringLiteral("cannot make the server folders");
        return;
    }
    m_webPort = start(m_web, QStringLiteral("http_server.py"), webRoot());
    // The web script prints a second line after its own port: the port of the unanswered address,
    // read from the same process.
    if (m_error.isEmpty())
        m_unansweredPort = readPort(m_web, QStringLiteral("http_server.py"));
    if (m_error.isEmpty())
        m_ftpPort = start(m_ftp, QStringLiteral("ftp_server.py"), root());
}

LoopbackServers::~LoopbackServers() {
    stop(m_web);
    stop(m_ftp);
}

// Runs Python on the script with the folder it serves, waits up to startMs for the process, then
// for the port it prints; returns 0 with m_error set on failure.
int LoopbackServers::start(QProcess& server, const QString& script, const QString& folder) {
    server.setProgram(python);
    server.setArguments({serversFolder + QLatin1Char('/') + script, folder});
    server.start();
    if (!server.waitForStarted(startMs)) {
        m_error = script + QStringLiteral(": ") + server.errorString();
        return 0;
    }
    return readPort(server, script);
}

int LoopbackServers::readPort(QProcess& server, const QString& script) {
    bool ok = false;
    // No line, or a line that is not a positive number, fails: "abc" gives ok false and "0" gives
    // port 0, and the server's standard error goes into the message.
    const int port = waitForLine(server) ? server.readLine().trimmed().toInt(&ok) : 0;
    if (!ok || port <= 0) {
        m_error =
            script + QStringLiteral(" gave no port: ") + QString::fromUtf8(server.readAllStandardError());
        return 0;
    }
    return port;
}

QUrl LoopbackServers::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_webPort));
}

QUrl LoopbackServers::unansweredUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_unansweredPort));
}

platform::FtpAccount LoopbackServers::ftpAccount() const {
    return {QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(m_ftpPort)), QStringLiteral("TelRowan31"),
            QStringLiteral("Kd738PqZt!")};
}

// QSaveFile writes to a temporary file and renames it on commit(), so the web server never sees a
// half-written file; a short write leaves the old content in place.
bool LoopbackServers::publish(const QString& path, const QByteArray& bytes) const {
    const QString target = webRoot() + QLatin1Char('/') + path;
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool LoopbackServers::setMode(const QString& mode) const {
    const QString file = root() + QStringLiteral("/mode");
    // An empty mode deletes the file, and counts as done when there was none.
    if (mode.isEmpty())
        return !QFile::exists(file) || QFile::remove(file);
    QSaveFile save(file);
    const QByteArray bytes = mode.toLatin1();
    return save.open(QIODevice::WriteOnly) && save.write(bytes) == bytes.size() && save.commit();
}

QStringList LoopbackServers::requestLog() const {
    QFile log(root() + QStringLiteral("/requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {}; // nothing asked yet
    // One path per line; SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace corvalen::testing
