#pragma once

#include "history/history_report.h"

#include <QChart>
#include <QString>
#include <vector>

namespace corvalen::history::ui {

enum class ChartKind { CheckInsPerNet, TrafficPerMonth, AttendancePerStation, StationNets };

// The stations the attendance chart shows, most nets first.
inline constexpr int kTopStations = 15;

// A new chart of the report; the caller owns it. `stationNets` are the dates of the nets that
// `call` attended (StationNets only).
QChart* makeChart(ChartKind kind, const HistoryReport& report, const QString& call = {},
                  const std::vector<QDate>& stationNets = {});

} // namespace corvalen::history::ui
