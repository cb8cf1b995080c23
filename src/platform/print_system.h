#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace corvalen::platform {

// Where a program finds the print system (CUPS): a server named in the environment or a client
// configuration, the scheduler's local socket, or the scheduler on this computer's port.
struct PrintSystemPlaces {
    QString serverVariable;   // the environment's CUPS_SERVER
    QStringList clientFiles;  // a client configuration here names a server
    QStringList sockets;      // the scheduler's local socket, where it listens (or is started on demand)
    quint16 loopbackPort = 0; // the scheduler's port on 127.0.0.1; 0 for none

    // The places on this computer, `home` being the operator's home folder.
    static PrintSystemPlaces ofThisComputer(const QProcessEnvironment& environment, const QString& home);
};

// Whether there is a print system to ask for printers. Without one no printer can print, so the
// program counts none without loading the print libraries. Takes well under a millisecond: the
// loopback connect is answered at once when nothing listens.
bool printSystemReachable(const PrintSystemPlaces& places);

} // namespace corvalen::platform
