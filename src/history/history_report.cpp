/*
 * Reads a period's history into one HistoryReport. A grouped query gives each net's date, traffic
 * and check-in count, those totals are summed into calendar months, and station attendance is read
 * last. The first failing read ends the function, and its failure is returned instead of a partial
 * report. netsOfStation lists the dates a single call checked in over a period, with a query of
 * its own.
 */
#include "history_report.h"

namespace corvalen::history {

namespace {

// One grouped query: a net's check-ins are counted by SQLite, never one query per net.
const char* const kNetTotalsSql =
    "SELECT n.net_date, n.traffic, COUNT(c.seq) FROM net n LEFT JOIN checkin c ON c.net_id = n.id"
    " WHERE n.net_date BETWEEN ? AND ? GROUP BY n.id ORDER BY n.net_date, n.id";

// Dates are stored as ISO text; text that does not parse gives an invalid QDate, not a failure.
QDate isoDate(const QVariant& v) {
    return QDate::fromString(v.toString(), Qt::ISODate);
}

std::vector<MonthTraffic> trafficByMonth(const std::vector<NetTotals>& nets, const QDate& from,
                                         const QDate& to) {
    std::vector<MonthTraffic> months;
    // A reversed period would otherwise still get one month: from 20 March to 5 March starts m at
    // 1 March, which is not after 5 March.
    if (!from.isValid() || !to.isValid() || to < from)
        return months;
    // Each month starts on its first day, so addMonths never has to clip a day the way 31 January
    // plus one month would.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        months.push_back({m, 0});
    for (const NetTotals& net : nets) {
        // The month's offset from the period's first month: a net of 2024-03 in a period starting
        // 2023-11 gives (2024 - 2023) * 12 + 3 - 11 = 4, the fifth entry.
        const auto index = (net.date.year() - from.year()) * 12 + net.date.month() - from.month();
        months.at(static_cast<std::size_t>(index)).traffic += net.traffic;
    }
    return months;
}

} // namespace

platform::Expected<HistoryReport> readHistoryReport(const HistoryDatabase& history, const QDate& from,
                                                    const QDate& to) {
    using Report = platform::Expected<HistoryReport>;
    HistoryReport report;
    report.from = from;
    report.to = to;
    const platform::Result read =
        history.readPeriod(QLatin1String(kNetTotalsSql), from, to, [&report](const QVariantList& row) {
            // The query's columns are date, traffic, count while NetTotals is date, check-ins,
            // traffic, hence column 2 before column 1.
            report.nets.push_back({isoDate(row.at(0)), row.at(2).toInt(), row.at(1).toInt()});
        });
    if (!read)
        return Report::failure(read);
    // Months are summed from the nets already read, so no second query runs.
    report.months = trafficByMonth(report.nets, from, to);
    auto stations = attendance(history, from, to);
    if (!stations)
        return Report::failure(stations.error());
    report.stations = std::move(*stations);
    return report;
}

platform::Expected<std::vector<QDate>> netsOfStation(const HistoryDatabase& history, const QString& call,
                                                     const QDate& from, const QDate& to) {
    using Dates = platform::Expected<std::vector<QDate>>;
    std::vector<QDate> dates;
    const platform::Result read =
        history.read(QStringLiteral("SELECT DISTINCT n.net_date FROM checkin c JOIN net n ON n.id = c.net_id"
                                    " WHERE c.call = ? AND n.net_date BETWEEN ? AND ? ORDER BY n.net_date"),
                     {call, from.toString(Qt::ISODate), to.toString(Qt::ISODate)},
                     [&dates](const QVariantList& row) { dates.push_back(isoDate(row.at(0))); });
    if (!read)
        return Dates::failure(read);
    return dates;
}

} // namespace corvalen::history
