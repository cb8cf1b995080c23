#pragma once

#include "attendance.h"

#include <QDate>
#include <vector>

namespace corvalen::history {

// One net of the period as the charts show it.
struct NetTotals {
    QDate date;
    int checkIns = 0;
    int traffic = 0;
};

// The traffic of one calendar month (`month` is its first day).
struct MonthTraffic {
    QDate month;
    int traffic = 0;
};

// What the history window shows for a period, read in one go.
struct HistoryReport {
    QDate from;
    QDate to;
    std::vector<NetTotals> nets;      // by date
    std::vector<MonthTraffic> months; // every month of the period, those without nets at 0
    std::vector<StationAttendance> stations;
};

platform::Expected<HistoryReport> readHistoryReport(const HistoryDatabase& history, const QDate& from,
                                                    const QDate& to);

// The dates of the nets of [from, to] that `call` checked into, by date.
platform::Expected<std::vector<QDate>> netsOfStation(const HistoryDatabase& history, const QString& call,
                                                     const QDate& from, const QDate& to);

} // namespace corvalen::history
