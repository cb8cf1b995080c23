/*
 * Reads, adds to, writes and clears the month's three totals in the settings store, and checks the
 * totals typed into the editor. withSession only derives new totals, so addToReport can save them
 * together with its session list; resetTotals zeroes the totals, marks the month reset and empties
 * the list of reported sessions.
 */
#include "report_totals.h"

#include "reported_sessions.h"
#include "settings/catalogue.h"

#include <limits>

namespace corvalen::report {

namespace {

// Adds in 64 bits so two large ints cannot overflow, then clamps to 0..INT_MAX: INT_MAX + 1 gives
// INT_MAX, and 5 + (-9) gives 0.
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

ReportTotals withSession(const ReportTotals& totals, int checkIns, int traffic) {
    return {saturatingSum(totals.sessions, 1), saturatingSum(totals.checkIns, checkIns),
            saturatingSum(totals.traffic, traffic)};
}

platform::Result storeTotals(platform::SettingsStore& store, const ReportTotals& totals) {
    platform::Result result = settings::write(store, settings::kReportSessions, totals.sessions);
    // Every write is attempted even after one fails; the result keeps the first failure's error.
    result.keepFirstFailure(settings::write(store, settings::kReportCheckIns, totals.checkIns));
    result.keepFirstFailure(settings::write(store, settings::kReportTraffic, totals.traffic));
    return result;
}

platform::Result resetTotals(platform::SettingsStore& store) {
    platform::Result result = storeTotals(store, {});
    result.keepFirstFailure(settings::write(store, settings::kReportResetThisMonth, true));
    result.keepFirstFailure(forgetReported(store));
    return result;
}

std::optional<int> editedTotal(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // At most six digits, so toInt cannot overflow and the value stays within 999999; leading
    // zeros pass, and "007" gives 7.
    return t.toInt();
}

} // namespace corvalen::report
