#include "attendance.h"

#include <algorithm>

namespace corvalen::history {

namespace {

// Counted in SQLite: ten years of daily nets are read in a fraction of what building every net
// in memory takes. A call listed twice in one net attended it once (DISTINCT).
const char* const kAttendanceSql =
    "SELECT c.call, COUNT(DISTINCT c.net_id), MIN(n.net_date), MAX(n.net_date),"
    " (SELECT c2.name FROM checkin c2 JOIN net n2 ON n2.id = c2.net_id WHERE c2.call = c.call"
    "  AND n2.net_date BETWEEN ? AND ? ORDER BY n2.net_date DESC, n2.id DESC, c2.seq DESC LIMIT 1)"
    " FROM checkin c JOIN net n ON n.id = c.net_id WHERE n.net_date BETWEEN ? AND ?"
    " GROUP BY c.call";

} // namespace

platform::Expected<std::vector<StationAttendance>> attendance(const HistoryDatabase& history,
                                                              const QDate& from, const QDate& to) {
    using Stations = platform::Expected<std::vector<StationAttendance>>;
    int nets = 0;
    platform::Result read =
        history.readPeriod(QStringLiteral("SELECT COUNT(*) FROM net WHERE net_date BETWEEN ? AND ?"), from,
                           to, [&nets](const QVariantList& row) { nets = row.at(0).toInt(); });
    if (!read)
        return Stations::failure(read);
    std::vector<StationAttendance> stations;
    read = history.readPeriod(QLatin1String(kAttendanceSql), from, to, [&](const QVariantList& row) {
        StationAttendance s;
        s.call = row.at(0).toString();
        s.nets = row.at(1).toInt();
        s.first = QDate::fromString(row.at(2).toString(), Qt::ISODate);
        s.last = QDate::fromString(row.at(3).toString(), Qt::ISODate);
        s.name = row.at(4).toString();
        s.percent = nets == 0 ? 0.0 : 100.0 * s.nets / nets;
        stations.push_back(std::move(s));
    });
    if (!read)
        return Stations::failure(read);
    std::stable_sort(stations.begin(), stations.end(),
                     [](const StationAttendance& a, const StationAttendance& b) { return a.nets > b.nets; });
    return stations;
}

} // namespace corvalen::history
