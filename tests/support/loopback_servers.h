#pragma once

#include "platform/transfer.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace corvalen::testing {

// The distribution server on loopback: a web server over `webRoot()` and an FTP server whose
// account logs in to `root()`, so FTP "public_html/updates/" is the web side's "updates/". Both
// listen on free ports of 127.0.0.1 from the constructor to the destructor. The web server also
// answers the misbehaving paths under "_test/" (see tests/servers/http_server.py).
class LoopbackServers {
public:
    LoopbackServers();
    ~LoopbackServers();
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;

    // "" when both servers came up; otherwise why not.
    const QString& error() const { return m_error; }

    QString root() const { return m_dir.path(); }
    QString webRoot() const { return m_dir.path() + QStringLiteral("/public_html"); }
    // The web side's base URL, "http://127.0.0.1:<port>/", and a path relative to it.
    QUrl baseUrl() const;
    QUrl url(const QString& path) const { return baseUrl().resolved(QUrl(path)); }
    // An address whose connects are never answered: they time out, as with a host that drops
    // every packet.
    QUrl unansweredUrl() const;
    // "ftp://127.0.0.1:<port>/" with the distribution server's account.
    platform::FtpAccount ftpAccount() const;

    // The paths the web side was asked for so far, in order ("updates/build.txt", ...).
    QStringList requestLog() const;

    // Makes every path of the web side misbehave one way ("html200", "truncated", "huge", "drip",
    // "silent", "redirect", "random"; see tests/servers/http_server.py); "" serves the files again.
    bool setMode(const QString& mode) const;

    // Writes `bytes` to `path` under the web root, making its folders.
    bool publish(const QString& path, const QByteArray& bytes) const;

private:
    int start(QProcess& server, const QString& script, const QString& folder);
    int readPort(QProcess& server, const QString& script);

    QTemporaryDir m_dir;
    QProcess m_web;
    QProcess m_ftp;
    int m_webPort = 0;
    int m_ftpPort = 0;
    int m_unansweredPort = 0;
    QString m_error;
};

} // namespace corvalen::testing
