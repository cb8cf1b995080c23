#include "report_totals.h"

#include "settings/catalogue.h"

#include <limits>

namespace corvalen::report {

namespace {

int saturatingSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::max(0LL, sum));
}

} // namespace

ReportTotals storedTotals(const platform::SettingsStore& store) {
    return {settings::read(store, settings::kReportSessions),
            settings::read(store, settings::kReportCheckIns),
            settings::read(store, settings::kReportTraffic)};
}

platform::Result addSessionToTotals(platform::SettingsStore& store, int checkIns, int traffic) {
    const ReportTotals now = storedTotals(store);
    platform::Result result =
        settings::write(store, settings::kReportSessions, saturatingSum(now.sessions, 1));
    result.keepFirstFailure(
        settings::write(store, settings::kReportCheckIns, saturatingSum(now.checkIns, checkIns)));
    result.keepFirstFailure(
        settings::write(store, settings::kReportTraffic, saturatingSum(now.traffic, traffic)));
    return result;
}

} // namespace corvalen::report
