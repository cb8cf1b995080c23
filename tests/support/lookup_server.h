#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace corvalen::testing {

// Both callsign services' XML interfaces on a free loopback port (tests/servers/lookup_server.py),
// from the constructor to the destructor, with every query it was sent kept in order.
class LookupServer {
public:
    LookupServer();
    ~LookupServer();
    LookupServer(const LookupServer&) = delete;
    LookupServer& operator=(const LookupServer&) = delete;

    // "" when the server came up; otherwise why not.
    const QString& error() const { return m_error; }
    // "http://127.0.0.1:<port>/xml/current/"
    QUrl xmlUrl() const;
    // Each request's query as it arrived, still percent-encoded.
    QStringList queries() const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
    QString m_error;
};

} // namespace corvalen::testing
