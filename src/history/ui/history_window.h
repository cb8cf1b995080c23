#pragma once

#include "history/history_exports.h"
#include "history/history_report.h"
#include "history_charts.h"
#include "platform/result.h"

#include <functional>
#include <optional>
#include <QSize>
#include <QWidget>

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace corvalen::platform {
class Prompts;
}

namespace corvalen::history::ui {

// Reports > History: a period, a chart of it and its stations' attendance. The period is read off
// the window thread; until it is in, the window says "LOADING".
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kOpeningSize{1100, 580};

    // `history` serves the exports and a station's nets; the period's report is read through a
    // connection of its own to `databasePath`. `adif` gives the ADIF header's values at the time
    // of each export.
    HistoryWindow(const HistoryDatabase& history, QString databasePath, const QDate& today,
                  platform::Prompts& prompts, std::function<AdifNet()> adif, QWidget* parent = nullptr);

    void setPeriod(const QDate& from, const QDate& to);
    void showChart(ChartKind kind);
    // Charts the nets of the station on that row of the table as it is sorted now.
    void pickStationRow(int row);
    bool loading() const { return !m_report.has_value(); }
    const HistoryReport* report() const { return m_report ? &*m_report : nullptr; }

    enum class ChartFile { Png, Pdf };
    // The chart as it is shown, written whole to `path`.
    platform::Result exportChart(ChartFile format, const QString& path) const;

signals:
    void loaded(); // the period's report is shown (or why it could not be read)

private:
    void build();
    void load();
    void showReport(const platform::Expected<HistoryReport>& report);
    void fillTable();
    void redrawChart();
    void askAndExportChart(ChartFile format);
    void askAndExportPeriod(ExportFormat format);
    void say(const QString& text);

    const HistoryDatabase& m_history;
    QString m_path;
    platform::Prompts& m_prompts;
    std::function<AdifNet()> m_adif;
    std::optional<HistoryReport> m_report;
    ChartKind m_kind = ChartKind::CheckInsPerNet;
    QString m_pickedCall;
    std::vector<QDate> m_pickedNets;
    quint64 m_loads = 0; // the newest load; an older one finishing late is ignored

    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_chartKind = nullptr;
    QChartView* m_chart = nullptr;
    QLabel* m_status = nullptr;
    QStandardItemModel* m_stations = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace corvalen::history::ui
