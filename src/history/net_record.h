#pragma once

#include "platform/expected.h"
#include "session/running_net.h"
#include "session/session_file.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace corvalen::history {

// One check-in as the history keeps it.
struct CheckInRecord {
    QString call;
    QString name;
    QString city;       // town and state as the station file holds them ("SPRINGFIELD MA")
    QDateTime loggedAt; // UTC; invalid when not known (a net read back from a session file)
    int slot = 0;

    bool operator==(const CheckInRecord&) const = default;
};

// One net. Its natural key is (date, net control, position): recording the same net again
// replaces it, it never adds a second one.
struct NetRecord {
    QDate date; // the local date of its first check-in (a net past midnight UTC is still one net)
    QString netControl;
    QString netControlName;
    QString manager; // "NAME CALL", "" when not known
    int traffic = 0;
    QDateTime firstCheckIn; // UTC, invalid when not known
    QDateTime lastCheckIn;  // UTC, invalid when not known
    QString position;       // the position that logged it when the net is shared; "" otherwise
    std::vector<CheckInRecord> checkIns;

    bool operator==(const NetRecord&) const = default;
};

// The running net as the history records it. `today` is the net's date when a line carries no
// time (a net read back from its session file: the file's date).
NetRecord netOfRunningNet(const session::RunningNet& net, const QDate& today, const QString& position = {});

// The lines of a session with who ran it; the net control is the first line's station when
// `netControl` has no call.
NetRecord netOfSession(const session::SessionState& session, const session::NetRole& netControl,
                       const session::NetRole& manager, const QDate& today, const QString& position = {});

// A saved session file, or why it is not a net the history can keep. Its date line gives the net's
// date (a two-digit year placed by the window that follows today); a name the program gave it
// ("yymmdd.txt", "yymmdd-<n>.txt") must agree with that date, or the file is refused.
platform::Expected<NetRecord> netOfSessionFile(const QString& fileName, const QByteArray& bytes);

// A net kept again after its session file was read back: each check-in without a time takes the
// time of the first check-in of `kept` with the same call that has one and has not given it yet,
// and the net's first and last times follow its check-ins' times.
void keepKnownTimes(NetRecord& net, const std::vector<CheckInRecord>& kept);

// "SPRINGFIELD MA" -> town "SPRINGFIELD", state "MA": the state is a last word of two letters.
struct Place {
    QString town;
    QString state;
};
Place placeOf(const QString& city);

} // namespace corvalen::history
