#include "attendance.h"

#include <algorithm>

namespace corvalen::history {

namespace {

// One grouped pass in SQLite over the period's check-ins: ten years of daily nets are counted in
// a fraction of what building every net in memory takes. A call listed twice in one net attended
// it once (DISTINCT). The name is its latest check-in's: the largest of date, net id and line
// number (fixed width, so text order is their order) followed by the name.
const char* const kAttendanceSql =
    "SELECT c.call, COUNT(DISTINCT c.net_id), MIN(n.net_date), MAX(n.net_date),"
    " MAX(n.net_date || printf('%012d%06d', n.id, c.seq) || c.name)"
    " FROM checkin c JOIN net n ON n.id = c.net_id WHERE n.net_date BETWEEN ? AND ?"
    " GROUP BY c.call";
constexpr int kNameAfter = 10 + 12 + 6; // yyyy-mm-dd, net id, line number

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
        s.name = row.at(4).toString().mid(kNameAfter);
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
