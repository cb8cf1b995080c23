/*
 * Decides whether a print system (CUPS) can be reached, trying the cheapest evidence first: a
 * server named in the environment, a client configuration file, the scheduler's local socket, and
 * last a connect to the loopback port. ofThisComputer fills in the usual places, and
 * printSystemReachable walks them in that order, stopping at the first that answers.
 */
#include "platform/print_system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <QFileInfo>
#include <sys/socket.h>
#include <unistd.h>

namespace corvalen::platform {

namespace {

// Something listens on 127.0.0.1:`port`. A refused connect answers at once; a silent one (a
// firewall dropping loopback packets) is given up after a short wait.
bool listensOnLoopback(quint16 port) {
    // Non-blocking, so connect returns at once rather than waiting out the kernel's timeout;
    // close-on-exec keeps the descriptor out of programs started later.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // EINPROGRESS means the handshake is still pending. The socket turns writable when it ends
    // either way, so SO_ERROR must tell an accepted connect from a refused one.
    if (!connected && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::poll(&waiting, 1, 50) == 1 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::close(fd);
    return connected;
}

} // namespace

PrintSystemPlaces PrintSystemPlaces::ofThisComputer(const QProcessEnvironment& environment,
                                                    const QString& home) {
    PrintSystemPlaces places;
    places.serverVariable = environment.value(QStringLiteral("CUPS_SERVER"));
    places.clientFiles = {home + QStringLiteral("/.cups/client.conf"),
                          QStringLiteral("/etc/cups/client.conf")};
    places.sockets = {QStringLiteral("/run/cups/cups.sock"), QStringLiteral("/var/run/cups/cups.sock")};
    places.loopbackPort = 631;
    return places;
}

bool printSystemReachable(const PrintSystemPlaces& places) {
    // A variable that is only blank counts as unset.
    if (!places.serverVariable.trimmed().isEmpty())
        return true;
    // isFile, so a folder of that name does not count as a configuration.
    for (const QString& file : places.clientFiles)
        if (QFileInfo(file).isFile())
            return true;
    // exists rather than isFile: a socket is not a regular file.
    for (const QString& socket : places.sockets)
        if (QFileInfo::exists(socket))
            return true;
    // The connect comes last as the only check that reaches the network; a port of 0 skips it.
    return places.loopbackPort != 0 && listensOnLoopback(places.loopbackPort);
}

} // namespace corvalen::platform
