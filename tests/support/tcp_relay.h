#pragma once

#include <memory>
#include <QTcpServer>
#include <vector>

class QTcpSocket;

namespace corvalen::testing {

// A loopback port that passes every connection on to `target`, byte for byte, on the thread's
// event loop; a program connected through it can be cut off as by a crash of its own: cut() resets
// both ends at once, drops whatever was on its way, and refuses whatever connects after. The far
// end sees the connection lost without a goodbye.
class TcpRelay : public QObject {
public:
    explicit TcpRelay(int target);
    ~TcpRelay() override;

    // "" when it listens.
    QString start();
    int port() const { return int(m_server.serverPort()); }
    void cut();

private:
    struct Pair {
        QTcpSocket* near = nullptr; // the program's connection
        QTcpSocket* far = nullptr;  // the relay's own to the target
    };
    void accept();
    void close(Pair& pair);

    int m_target;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Pair>> m_pairs;
};

} // namespace corvalen::testing
