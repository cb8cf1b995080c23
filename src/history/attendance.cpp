#include "attendance.h"

#include <algorithm>
#include <map>
#include <set>

namespace corvalen::history {

platform::Expected<std::vector<StationAttendance>> attendance(const HistoryDatabase& history,
                                                              const QDate& from, const QDate& to) {
    const platform::Expected<std::vector<NetRecord>> nets = history.nets(from, to);
    if (!nets)
        return platform::Expected<std::vector<StationAttendance>>::failure(nets.error());
    std::map<QString, StationAttendance> byCall;
    for (const NetRecord& net : *nets) {
        std::set<QString> counted; // a call listed twice in one net attended it once
        for (const CheckInRecord& c : net.checkIns) {
            const QString call = c.call.toUpper();
            StationAttendance& s = byCall[call];
            if (s.call.isEmpty()) {
                s.call = call;
                s.first = net.date;
            }
            s.name = c.name; // nets come by date: the last one read is the latest
            s.last = net.date;
            if (counted.insert(call).second)
                ++s.nets;
        }
    }
    std::vector<StationAttendance> stations;
    stations.reserve(byCall.size());
    for (auto& [call, s] : byCall) {
        s.percent = nets->empty() ? 0.0 : 100.0 * s.nets / static_cast<double>(nets->size());
        stations.push_back(std::move(s));
    }
    std::stable_sort(stations.begin(), stations.end(),
                     [](const StationAttendance& a, const StationAttendance& b) { return a.nets > b.nets; });
    return stations;
}

} // namespace corvalen::history
