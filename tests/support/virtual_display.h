#pragma once

#include <functional>
#include <QProcess>
#include <QString>

namespace corvalen::testing {

// An X display of its own (Xvfb) for the length of one test. Xvfb picks a free number itself and
// names it on its standard output, so tests running side by side never share one. No reset when
// the last client leaves: a program is killed and started again on the same display.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x1024x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N"; "" when Xvfb did not start (error() says why).
    const QString& name() const { return m_name; }
    const QString& error() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};

// Runs this thread's events (timers, transfers, processes) and checks `done` every 50 ms or sooner,
// until it holds or `ms` have passed; true when it held. The one way tests wait, whether on another
// process (a window appearing, a file written) or on a task of this thread.
bool waitUntil(const std::function<bool()>& done, int ms = 20'000);

} // namespace corvalen::testing
