#include "support/tcp_relay.h"

#include <QTcpSocket>

namespace corvalen::testing {

TcpRelay::TcpRelay(int target) : m_target(target) {
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &TcpRelay::accept);
}

TcpRelay::~TcpRelay() {
    cut();
}

QString TcpRelay::start() {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("the relay cannot listen: ") + m_server.errorString();
    return {};
}

void TcpRelay::accept() {
    while (QTcpSocket* near = m_server.nextPendingConnection()) {
        auto pair = std::make_unique<Pair>();
        Pair* p = pair.get();
        p->near = near;
        p->far = new QTcpSocket(this);
        // Bytes from the program wait in its socket until the target answers.
        connect(p->far, &QTcpSocket::connected, this, [p] { p->far->write(p->near->readAll()); });
        connect(p->near, &QTcpSocket::readyRead, this, [p] {
            if (p->far->state() == QAbstractSocket::ConnectedState)
                p->far->write(p->near->readAll());
        });
        connect(p->far, &QTcpSocket::readyRead, this, [p] { p->near->write(p->far->readAll()); });
        // Either end gone (the target stopped, the program left): the other goes too.
        for (QTcpSocket* s : {p->near, p->far}) {
            connect(s, &QTcpSocket::disconnected, this, [this, p] { close(*p); });
            connect(s, &QTcpSocket::errorOccurred, this, [this, p] { close(*p); });
        }
        p->far->connectToHost(QHostAddress::LocalHost, quint16(m_target));
        m_pairs.push_back(std::move(pair));
    }
}

// Gently: what one end sent before it went still reaches the other. A connection to the target
// still being made is given up, so a program that already left is never seen connecting.
void TcpRelay::close(Pair& pair) {
    for (QTcpSocket* s : {pair.near, pair.far}) {
        if (s->state() == QAbstractSocket::ConnectedState)
            s->disconnectFromHost();
        else
            s->abort();
    }
}

void TcpRelay::cut() {
    m_server.close();
    for (const auto& p : m_pairs) {
        for (QTcpSocket* s : {p->near, p->far}) {
            s->disconnect(this);
            s->abort();
            s->deleteLater();
        }
    }
    m_pairs.clear();
}

} // namespace corvalen::testing
