#include "history_charts.h"

#include <algorithm>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QDateTimeAxis>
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
    auto* y = new QValueAxis;
    y->setTitleText(valueTitle);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    y->applyNiceNumbers();
}

QChart* checkInsPerNet(const HistoryReport& report) {
    QChart* chart = titled(QStringLiteral("Check-ins per net"));
    auto* series = new QLineSeries;
    int most = 0;
    for (const NetTotals& net : report.nets) {
        series->append(static_cast<qreal>(net.date.startOfDay().toMSecsSinceEpoch()), net.checkIns);
        most = std::max(most, net.checkIns);
    }
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("M/d/yyyy"));
    x->setRange(report.from.startOfDay(), report.to.startOfDay());
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, std::max(most, 1));
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Check-ins"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    y->applyNiceNumbers();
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
        set->append(report.stations[i].percent);
        y->append(report.stations[i].call);
    }
    set->setLabelColor(Qt::black);
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value%"));
    series->setLabelsPrecision(2);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    auto* x = new QValueAxis;
    x->setRange(0, 100);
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
