#pragma once

#include "history_database.h"

#include <QDate>
#include <QString>
#include <vector>

namespace corvalen::history {

// One station's attendance over a period.
struct StationAttendance {
    QString call;
    QString name; // as its latest check-in of the period gave it
    int nets = 0; // nets of the period it checked into
    QDate first;
    QDate last;
    double percent = 0; // nets / the period's nets * 100

    bool operator==(const StationAttendance&) const = default;
};

// Every station of the nets in [from, to], most nets first (then by call).
platform::Expected<std::vector<StationAttendance>> attendance(const HistoryDatabase& history,
                                                              const QDate& from, const QDate& to);

} // namespace corvalen::history
