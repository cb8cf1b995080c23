#pragma once

#include <QProcess>
#include <QString>

namespace corvalen::testing {

// A relay on a free loopback port to a server on `targetPort` that holds every byte back by
// `delayMs`, both ways: a slow broker, or a slow link to it (tests/servers/slow_proxy.py). Runs
// from the constructor to the destructor.
class SlowProxy {
public:
    SlowProxy(int targetPort, int delayMs);
    ~SlowProxy();
    SlowProxy(const SlowProxy&) = delete;
    SlowProxy& operator=(const SlowProxy&) = delete;

    // "" when it listens; otherwise why not.
    const QString& error() const { return m_error; }
    int port() const { return m_port; }

private:
    QProcess m_relay;
    int m_port = 0;
    QString m_error;
};

} // namespace corvalen::testing
