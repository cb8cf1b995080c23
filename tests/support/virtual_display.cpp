/*
 * Runs Xvfb with -displayfd 1, so it writes the display number it picked to standard output, and
 * turns that number into the name ":N". If Xvfb fails to start or no number comes, the name stays
 * empty and m_error says why. startWindowManager uses that name, so it belongs after a
 * construction that succeeded. The destructor stops the window manager before the server, each
 * with terminate and then kill after five seconds.
 */
#include "virtual_display.h"

#include "support/wait.h"

namespace corvalen::testing {

VirtualDisplay::VirtualDisplay(const QString& screen) {
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), screen, QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5'000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    bool ok = false;
    // waitForLine is false when Xvfb ends without printing, so ok stays false; a line "99" gives
    // the name ":99".
    const int n = waitForLine(m_server) ? m_server.readLine().trimmed().toInt(&ok) : 0;
    if (!ok) {
        m_error =
            QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = QStringLiteral(":%1").arg(n);
}

QString VirtualDisplay::startWindowManager() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(5'000))
        return QStringLiteral("openbox did not start (scripts/ensure-deps.sh --tests installs it): ") +
               m_windowManager.errorString();
    // Managing the display, it answers for the active window (with none yet) where xdotool was
    // told that nothing does.
    const auto managed = [&] {
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        ask.waitForFinished(5'000);
        return !ask.readAllStandardError().contains("claims not to support");
    };
    // The wait also ends when openbox exits, so its state is checked again to tell a manager that
    // took the display from one that died.
    if (!waitUntil([&] { return managed() || m_windowManager.state() == QProcess::NotRunning; }) ||
        m_windowManager.state() == QProcess::NotRunning)
        return QStringLiteral("openbox did not take the display: ") +
               QString::fromLocal8Bit(m_windowManager.readAllStandardError());
    return {};
}

VirtualDisplay::~VirtualDisplay() {
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5'000))
            m_windowManager.kill();
        m_windowManager.waitForFinished();
    }
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5'000))
        m_server.kill();
    m_server.waitForFinished();
}

} // namespace corvalen::testing
