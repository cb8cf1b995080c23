#include "virtual_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (m_server.state() == QProcess::Running && !number.contains('\n') && waited.elapsed() < 15'000) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!number.contains('\n') || !ok) {
        m_error =
            QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = QStringLiteral(":%1").arg(n);
}

VirtualDisplay::~VirtualDisplay() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5'000))
        m_server.kill();
    m_server.waitForFinished();
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        else
            QThread::msleep(50);
        QThread::msleep(5); // processEvents returns at once when nothing is due
    }
    return true;
}

} // namespace corvalen::testing
