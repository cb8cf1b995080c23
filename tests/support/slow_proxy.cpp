/*
 * Starts the Python relay script with the target port and delay, reads the port it listens on from
 * the first line it prints, and leaves a reason in m_error when either step fails; the destructor
 * kills a relay that still runs and waits for it to end.
 */
#include "support/slow_proxy.h"

#include "support/wait.h"

namespace corvalen::testing {

SlowProxy::SlowProxy(int targetPort, int delayMs) {
    m_relay.setProgram(QStringLiteral(CORVALEN_TEST_PYTHON));
    m_relay.setArguments({QStringLiteral(CORVALEN_TEST_SERVERS_DIR "/slow_proxy.py"),
                          QString::number(targetPort), QString::number(delayMs)});
    m_relay.start();
    // It prints its port once it listens.
    if (!waitForLine(m_relay)) {
        m_error = QStringLiteral("the slow relay did not start: ") + m_relay.errorString() +
                  QString::fromUtf8(m_relay.readAllStandardError());
        return;
    }
    bool ok = false;
    m_port = m_relay.readLine().trimmed().toInt(&ok);
    // A line that is not a number, or is zero or negative, sets m_error; a non-number leaves
    // m_port at 0.
    if (!ok || m_port <= 0)
        m_error = QStringLiteral("the slow relay gave no port");
}

SlowProxy::~SlowProxy() {
    if (m_relay.state() == QProcess::NotRunning)
        return;
    m_relay.kill();
    waitForExit(m_relay);
}

} // namespace corvalen::testing
