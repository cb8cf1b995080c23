#include "history_charts.h"

#include <algorithm>
#include <cmath>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

namespace corvalen::history::ui {

namespace {

QChart* titled(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QString monthLabel(const QDate& month) {
    return month.toString(QStringLiteral("M/yy"));
}

// An axis of counts from 0 whose every label is a different whole number: a step of 1, 2 or 5
// times a power of ten, at most eight of them, and a step of room above the largest count (a
// marker on the top edge would be cut in half).
QValueAxis* countAxis(int most, const QString& title) {
    int step = 1;
    for (int base = 1; step * 8 < most; base *= 10) {
        for (const int m : {1, 2, 5}) {
            step = m * base;
            if (step * 8 >= most)
                break;
        }
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, (std::max(most, 0) / step + 1) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

// A bar per month of the period: its labels are read sideways when there are many.
void addMonthBars(QChart* chart, const std::vector<MonthTraffic>& months, const std::vector<QBarSet*>& sets,
                  const QString& valueTitle) {
    auto* series = new QBarSeries;
    for (QBarSet* set : sets)
        series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    for (const MonthTraffic& m : months)
        x->append(monthLabel(m.month));
    x->setLabelsAngle(months.size() > 6 ? -90 : 0); // side by side they would be cut short
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    qreal most = 0;
    for (const QBarSet* set : sets)
        for (int i = 0; i < set->count(); ++i)
            most = std::max(most, set->at(i));
    auto* y = countAxis(static_cast<int>(most), valueTitle);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// The period's days along the bottom (a value is a day's distance from `from`), labelled with the
// first, the middle and the last date (a label longer than a quarter of the axis is cut), with
// room on either side (half a day, or a fiftieth of the period) so that a net on the first or last
// day keeps its whole marker.
QCategoryAxis* dayAxis(const QDate& from, const QDate& to) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const qint64 days = std::max<qint64>(0, from.daysTo(to));
    const qreal room = std::max(0.5, static_cast<qreal>(days) / 50);
    axis->setRange(-room, static_cast<qreal>(days) + room);
    axis->setStartValue(-room);
    qint64 labelled = -1;
    for (int half = 0; half <= 2; ++half) {
        const qint64 day = days * half / 2;
        if (day != labelled)
            axis->append(from.addDays(day).toString(QStringLiteral("M/d/yyyy")), static_cast<qreal>(day));
        labelled = day;
    }
    return axis;
}

QChart* checkInsPerNet(const HistoryReport& report) {
    QChart* chart = titled(QStringLiteral("Check-ins per net"));
    // Each net a marker on the line: a period of one net is a line of one point, drawn only as
    // its marker.
    auto* series = new QLineSeries;
    series->setPointsVisible(true);
    series->setMarkerSize(7);
    int most = 0;
    for (const NetTotals& net : report.nets) {
        series->append(static_cast<qreal>(report.from.daysTo(net.date)), net.checkIns);
        most = std::max(most, net.checkIns);
    }
    chart->addSeries(series);
    auto* x = dayAxis(report.from, report.to);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = countAxis(most, QStringLiteral("Check-ins"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

QChart* trafficPerMonth(const HistoryReport& report) {
    QChart* chart = titled(QStringLiteral("Traffic per month"));
    auto* set = new QBarSet(QStringLiteral("Traffic"));
    for (const MonthTraffic& m : report.months)
        set->append(m.traffic);
    addMonthBars(chart, report.months, {set}, QStringLiteral("Messages"));
    return chart;
}

QChart* attendancePerStation(const HistoryReport& report) {
    QChart* chart = titled(QStringLiteral("Share of nets attended (top %1 stations)").arg(kTopStations));
    const auto shown = std::min<std::size_t>(report.stations.size(), kTopStations);
    auto* set = new QBarSet(QStringLiteral("Share of nets"));
    auto* y = new QBarCategoryAxis;
    // Listed bottom up, so the station with most nets is drawn at the top.
    for (std::size_t i = shown; i-- > 0;) {
        // To a tenth, as the table shows it; the labels then read "100%" and "33.3%".
        set->append(std::round(report.stations[i].percent * 10) / 10);
        y->append(report.stations[i].call);
    }
    set->setLabelColor(Qt::black);
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value%"));
    series->setLabelsPrecision(4); // significant digits: "100", "33.3", "4.2"
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    auto* x = new QValueAxis;
    x->setRange(0, 100);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(25);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(QStringLiteral("% of nets"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    return chart;
}

QChart* stationNets(const HistoryReport& report, const QString& call, const std::vector<QDate>& attended) {
    QChart* chart = titled(QStringLiteral("Nets of %1 per month").arg(call));
    chart->legend()->show();
    auto* all = new QBarSet(QStringLiteral("Nets"));
    auto* its = new QBarSet(call);
    std::vector<int> nets(report.months.size(), 0);
    std::vector<int> attendedPerMonth(report.months.size(), 0);
    const auto monthIndex = [&report](const QDate& d) {
        return static_cast<std::size_t>((d.year() - report.from.year()) * 12 + d.month() -
                                        report.from.month());
    };
    for (const NetTotals& net : report.nets)
        ++nets.at(monthIndex(net.date));
    for (const QDate& d : attended)
        if (monthIndex(d) < attendedPerMonth.size())
            ++attendedPerMonth[monthIndex(d)];
    for (std::size_t i = 0; i < nets.size(); ++i) {
        all->append(nets[i]);
        its->append(attendedPerMonth[i]);
    }
    addMonthBars(chart, report.months, {all, its}, QStringLiteral("Nets"));
    return chart;
}

} // namespace

QChart* makeChart(ChartKind kind, const HistoryReport& report, const QString& call,
                  const std::vector<QDate>& stationNets) {
    switch (kind) {
    case ChartKind::CheckInsPerNet:
        return checkInsPerNet(report);
    case ChartKind::TrafficPerMonth:
        return trafficPerMonth(report);
    case ChartKind::AttendancePerStation:
        return attendancePerStation(report);
    case ChartKind::StationNets:
        return ui::stationNets(report, call, stationNets);
    }
    return titled({});
}

} // namespace corvalen::history::ui
