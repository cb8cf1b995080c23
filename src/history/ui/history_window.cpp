/*
 * Shows a report of a chosen period as a chart beside a sortable table of its stations, with
 * exports of the chart and of the period's check-ins. The constructor calls build() to make the
 * widgets, then setPeriod(), which clears the shown report and starts a background load. A load's
 * answer is ignored unless it is the newest one. The answer that counts goes through showReport()
 * into fillTable() and redrawChart(). Picking a table row asks the database for that station's
 * nets and switches the chart to them, and every message goes to the status label through say().
 */
#include "history_window.h"

#include "caption.h"
#include "common/window_role.h"
#include "history/history_report_task.h"
#include "platform/durable_file.h"
#include "platform/prompts.h"

#include <QAccessibleWidget>
#include <QBuffer>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace corvalen::history::ui {

namespace {

// The order here must match the header labels and the cells that fillTable() appends; Columns is
// their count (6).
enum Column { Call, Name, Nets, First, Last, Percent, Columns };
// Each cell keeps its raw value under this role so the proxy sorts numbers and dates by value ("9"
// before "10") rather than by their text.
constexpr int kSortRole = Qt::UserRole + 1;

// The cell shows `shown` and is sorted by `sortedBy`. Cells are read-only, since the table only
// reports the period.
QStandardItem* item(const QString& shown, const QVariant& sortedBy) {
    auto* i = new QStandardItem(shown);
    i->setData(sortedBy, kSortRole);
    i->setEditable(false);
    return i;
}

// Same format as the date boxes and the chart's day labels.
QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("M/d/yyyy"));
}

// A date box read by the date it shows, without the number Qt's spin box interface would report.
class DateBoxInterface final : public QAccessibleWidget {
public:
    // Reported as editable text so the Value text below is the one read out.
    explicit DateBoxInterface(QDateEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}
    // Only Value is replaced; name, description and the rest come from the base interface.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<QDateEdit*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks each installed factory in turn; nullptr for anything but a date box lets Qt fall back to
// its own interfaces.
QAccessibleInterface* dateBoxInterface(const QString& className, QObject* object) {
    auto* box = qobject_cast<QDateEdit*>(object);
    if (!box || className != QLatin1String("QDateEdit"))
        return nullptr;
    return new DateBoxInterface(box);
}

// The object name lets a widget be found by name; the "&" in the text marks its Alt shortcut.
QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// build() must run before setPeriod(), which writes to the date boxes and the status label that it
// creates.
HistoryWindow::HistoryWindow(const HistoryDatabase& history, QString databasePath, const QDate& today,
                             platform::Prompts& prompts, std::function<AdifNet()> adif, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history), m_path(std::move(databasePath)), m_prompts(prompts),
      m_adif(std::move(adif)) {
    // Object names are the handles by which these widgets can be found by name.
    setObjectName(QStringLiteral("frmHistory"));
    common::announceAsWindow();
    setWindowTitle(QStringLiteral("History"));
    build();
    // Opened at a size that shows the chart and every column of the table beside it (a window
    // manager would otherwise give it the size of its smallest parts, with the table cut).
    resize(kOpeningSize);
    // Twelve months back plus one day, so the period ends today and spans twelve months with
    // neither end counted twice.
    setPeriod(today.addMonths(-12).addDays(1), today);
}

void HistoryWindow::build() {
    // Both boxes are created before the loop below connects them, because each handler reads both
    // dates.
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtpFrom"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("dtpTo"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        // editingFinished also fires on focus loss, so the handler reloads only when a report is
        // shown and a date differs from its period; during a load, edits are ignored.
        connect(d, &QDateEdit::editingFinished, this, [this] {
            if (m_report && (m_from->date() != m_report->from || m_to->date() != m_report->to))
                setPeriod(m_from->date(), m_to->date());
        });
    }
    m_chartKind = new QComboBox(this);
    m_chartKind->setObjectName(QStringLiteral("cboChart"));
    // The item order must match ChartKind: showChart() casts the index to it, and the combo is set
    // back from the kind.
    m_chartKind->addItems({QStringLiteral("Check-ins per net"), QStringLiteral("Traffic per month"),
                           QStringLiteral("Attendance per station"),
                           QStringLiteral("Nets of the picked station")});
    // activated fires only on the user's choice, so showChart() setting the index itself does not
    // call back into it.
    connect(m_chartKind, &QComboBox::activated, this,
            [this](int index) { showChart(static_cast<ChartKind>(index)); });

    // A date is read as the text it shows: Qt's own interface for a date box reports a number (0).
    QAccessible::installFactory(&dateBoxInterface);
    m_from->setAccessibleName(QStringLiteral("From date"));
    m_to->setAccessibleName(QStringLiteral("To date"));
    m_chartKind->setAccessibleName(QStringLiteral("Chart shown"));
    // The "&" gives Alt+F, Alt+T and Alt+H, which move focus to each caption's buddy.
    auto* fromLabel = new Caption(QStringLiteral("&From"), m_from, this);
    auto* toLabel = new Caption(QStringLiteral("&To"), m_to, this);
    auto* chartLabel = new Caption(QStringLiteral("C&hart"), m_chartKind, this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto* top = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{fromLabel, m_from, toLabel, m_to, chartLabel, m_chartKind})
        top->addWidget(w);
    // A stretch of 1 gives the status label all the width left over on the row.
    top->addWidget(m_status, 1);

    auto* png = button("Export Chart as &PNG", "cmdExportPng", this);
    auto* pdf = button("Export Chart as P&DF", "cmdExportPdf", this);
    auto* csv = button("Export &CSV", "cmdExportCsv", this);
    auto* adi = button("Export &ADIF", "cmdExportAdif", this);
    // Each handler asks for a file name and then reports the result in the status label.
    connect(png, &QPushButton::clicked, this, [this] { askAndExportChart(ChartFile::Png); });
    connect(pdf, &QPushButton::clicked, this, [this] { askAndExportChart(ChartFile::Pdf); });
    connect(csv, &QPushButton::clicked, this, [this] { askAndExportPeriod(ExportFormat::Csv); });
    connect(adi, &QPushButton::clicked, this, [this] { askAndExportPeriod(ExportFormat::Adif); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {png, pdf, csv, adi})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Closed from the keyboard too: Alt+O, or Escape anywhere in the window (an open calendar or
    // list takes its own Escape first).
    auto* close = button("Cl&ose", "cmdClose", this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    // A shortcut on the window fires from any child that does not take Escape itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("chtHistory"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    // Tall enough for the attendance chart's calls one above the other: the chart gives each of
    // them the axis's height over their number plus one, less 10 pixels, and cuts a longer one
    // to "..."; below them go the title, the axis with its title and the margins.
    const int line = m_chart->fontMetrics().height();
    // With a font 16 pixels high: 16 × 26 = 416, plus 96 and 40, is 552, which is above 360.
    m_chart->setMinimumSize(520, std::max(360, (kTopStations + 1) * (line + 10) + 6 * line + 40));
    m_chart->setAccessibleName(QStringLiteral("History chart"));
    // Screen readers hear which chart is shown; showChart() keeps this in step with the combo.
    m_chart->setAccessibleDescription(m_chartKind->currentText());

    m_stations = new QStandardItemModel(0, Columns, this);
    m_stations->setHorizontalHeaderLabels({QStringLiteral("Call"), QStringLiteral("Name"),
                                           QStringLiteral("Nets"), QStringLiteral("First"),
                                           QStringLiteral("Last"), QStringLiteral("%")});
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_stations);
    // Sorting by kSortRole reads the raw values that item() stored.
    m_sorted->setSortRole(kSortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("grdStations"));
    m_table->setAccessibleName(QStringLiteral("Stations of the period"));
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // Opens with the stations of most nets at the top.
    m_table->sortByColumn(Nets, Qt::DescendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since a pick charts one station.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The row is a proxy row, and pickStationRow() reads it through m_sorted. An invalid index,
    // such as after fillTable() empties the model, is skipped.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    pickStationRow(current.row());
            });

    auto* split = new QSplitter(this);
    split->addWidget(m_chart);
    split->addWidget(m_table);
    // The chart takes three fifths of the width the splitter gains, and the table two fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
}

void HistoryWindow::setPeriod(const QDate& from, const QDate& to) {
    // setDate() does not emit editingFinished, so these calls start no second load.
    m_from->setDate(from);
    m_to->setDate(to);
    // With no report, loading() is true and exports of the period do nothing. The pick is dropped
    // because its nets belong to the old period.
    m_report.reset();
    m_pickedCall.clear();
    m_pickedNets.clear();
    say(QStringLiteral("LOADING"));
    load();
}

void HistoryWindow::load() {
    // Each load takes the next number; m_loads then marks it as the newest.
    const quint64 mine = ++m_loads;
    auto* task = new HistoryReportTask(m_path, m_from->date(), m_to->date(), this);
    connect(task, &HistoryReportTask::finished, this,
            [this, task, mine](const platform::Expected<HistoryReport>& report) {
                // Every task is deleted once it finishes, even one whose answer is ignored.
                task->deleteLater();
                if (mine == m_loads)
                    showReport(report);
            });
    task->start();
}

void HistoryWindow::showReport(const platform::Expected<HistoryReport>& report) {
    // On failure the report stays empty and the table and chart keep what they showed; loaded()
    // still fires so a waiter is released.
    if (!report) {
        say(report.error());
        emit loaded();
        return;
    }
    m_report = *report;
    // The status reads, say, "12 NETS, 40 STATIONS".
    say(QStringLiteral("%1 NETS, %2 STATIONS").arg(m_report->nets.size()).arg(m_report->stations.size()));
    fillTable();
    redrawChart();
    emit loaded();
}

void HistoryWindow::fillTable() {
    // Rows are rebuilt whole; the proxy sorts them again by its current column.
    m_stations->removeRows(0, m_stations->rowCount());
    for (const StationAttendance& s : m_report->stations)
        m_stations->appendRow({item(s.call, s.call), item(s.name, s.name),
                               item(QString::number(s.nets), s.nets), item(shortDate(s.first), s.first),
                               item(shortDate(s.last), s.last),
                               item(QString::number(s.percent, 'f', 1), s.percent)});
}

void HistoryWindow::showChart(ChartKind kind) {
    m_kind = kind;
    // Keeps the combo in step when the kind is set from code, as pickStationRow() does.
    m_chartKind->setCurrentIndex(static_cast<int>(kind));
    m_chart->setAccessibleDescription(m_chartKind->currentText());
    redrawChart();
}

void HistoryWindow::pickStationRow(int row) {
    // The row counts in the table's current sort order.
    if (!m_report || row < 0 || row >= m_sorted->rowCount())
        return;
    // The call is read from the sort role, which holds the same text the cell shows.
    const QString call = m_sorted->index(row, Call).data(kSortRole).toString();
    // The nets come from the report's period, not from the date boxes, which may have been edited
    // since.
    auto nets = netsOfStation(m_history, call, m_report->from, m_report->to);
    if (!nets) {
        // On failure the earlier pick and its chart are left as they were.
        say(nets.error());
        return;
    }
    m_pickedCall = call;
    m_pickedNets = std::move(*nets);
    showChart(ChartKind::StationNets);
}

void HistoryWindow::redrawChart() {
    // Before any report arrives, the chart keeps its previous content.
    if (!m_report)
        return;
    QChart* chart = nullptr;
    // The station chart needs a pick, so it shows only a prompt until a row is chosen.
    if (m_kind == ChartKind::StationNets && m_pickedCall.isEmpty()) {
        chart = new QChart;
        chart->setTitle(QStringLiteral("Pick a station in the table"));
    } else {
        chart = makeChart(m_kind, *m_report, m_pickedCall, m_pickedNets);
    }
    QChart* old = m_chart->chart();
    m_chart->setChart(chart);
    // The old chart is deleted only after setChart() has swapped it out.
    delete old; // the view gives up a chart it no longer shows
}

platform::Result HistoryWindow::exportChart(ChartFile format, const QString& path) const {
    // The image is drawn into memory first, so a drawing failure writes nothing to `path`.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFile::Png) {
        // The grab is the view at its on-screen size.
        if (!m_chart->grab().toImage().save(&buffer, "PNG"))
            return platform::Result::failure(QStringLiteral("THE CHART COULD NOT BE DRAWN AS PNG"));
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(m_chart->chart()->title());
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        if (!painter.begin(&pdf))
            return platform::Result::failure(QStringLiteral("THE CHART COULD NOT BE DRAWN AS PDF"));
        // Scaled to fit the page with its proportions kept: a view of 800 × 500 on a page of 1000
        // × 700 becomes 1000 × 625, drawn from the top left.
        const QRect page = painter.viewport();
        const QSize fitted = m_chart->size().scaled(page.size(), Qt::KeepAspectRatio);
        m_chart->render(&painter, QRectF(QPointF(0, 0), fitted), m_chart->viewport()->rect());
        // Ending the painter finishes the PDF in `bytes` before they are written.
        painter.end();
    }
    buffer.close();
    return platform::saveWholeFile(path, bytes);
}

void HistoryWindow::askAndExportChart(ChartFile format) {
    const bool png = format == ChartFile::Png;
    const QString file = m_prompts.chooseSaveFile(
        {QStringLiteral("Export Chart"),
         {},
         png ? QStringLiteral("history.png") : QStringLiteral("history.pdf"),
         png ? QStringLiteral("PNG images (*.png)") : QStringLiteral("PDF documents (*.pdf)")});
    // An empty name means no file was chosen, so nothing is written or said.
    if (file.isEmpty())
        return;
    const platform::Result saved = exportChart(format, file);
    say(saved ? QStringLiteral("CHART SAVED TO ") + file : saved.error());
}

void HistoryWindow::askAndExportPeriod(ExportFormat format) {
    // Needs a report, since the exported period is the report's period.
    if (!m_report)
        return;
    const bool csv = format == ExportFormat::Csv;
    const QString file = m_prompts.chooseSaveFile(
        {csv ? QStringLiteral("Export CSV") : QStringLiteral("Export ADIF"),
         {},
         csv ? QStringLiteral("history.csv") : QStringLiteral("history.adi"),
         csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("ADIF files (*.adi)")});
    if (file.isEmpty())
        return;
    // m_adif is called at this moment, so the ADIF header takes the values current at export time.
    const auto written = exportHistory(m_history, format, m_report->from, m_report->to, file, m_adif());
    say(written ? QStringLiteral("%1 CHECK-INS SAVED TO %2").arg(*written).arg(file) : written.error());
}

void HistoryWindow::say(const QString& text) {
    // The accessible name carries the same text, so screen readers can read the status.
    m_status->setText(text);
    m_status->setAccessibleName(text);
}

} // namespace corvalen::history::ui

#include "moc_history_window.cpp"
