// The history window on generated histories: the table against a count made here, a picked
// station's chart, the chart exports read back, screenshots of each chart, and the time it takes
// to open on ten years of daily nets.
#include "../session_folders.h"
#include "history/ui/history_window.h"
#include "platform/prompts.h"
#include "support/print_checks.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <map>
#include <QAbstractItemModel>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <set>

namespace corvalen::history::ui {
namespace {

const QDate kToday(2024, 6, 30);

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("history.sqlite"));
        db = HistoryDatabase::open(path).value();
    }

    // Net `n`: generated stations and, every third net, a regular whose share of nets has two
    // digits where the others' have one.
    static session::SessionState sessionOf(int n, int checkIns) {
        session::SessionState s = testing::generatedSession(n, checkIns + n % 5);
        if (n % 3 == 0) {
            session::CheckInLine regular;
            regular.call = QStringLiteral("W7REG");
            regular.name = QStringLiteral("REGINA");
            s.lines.push_back(regular);
        }
        return s;
    }

    // `count` nets every `step` days back from today, the first of them today.
    void recordNets(int count, int step, int checkIns) {
        for (int n = 0; n < count; ++n) {
            const QDate day = kToday.addDays(-n * step);
            ASSERT_TRUE(db->record(netOfSession(sessionOf(n, checkIns), {}, {}, day)).ok());
        }
    }

    std::unique_ptr<HistoryWindow> openWindow() {
        auto w = std::make_unique<HistoryWindow>(*db, path, kToday, prompts, [] { return AdifNet{}; });
        w->show();
        EXPECT_TRUE(testing::waitUntil([&w] { return !w->loading(); }));
        return w;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<HistoryDatabase> db;
    platform::ScriptedPrompts prompts;
};

TEST_F(HistoryWindowTest, TableShowsEachStationsNetsAndShareOfTheLastTwelveMonths) {
    // 60 nets a week apart: the 53 of the last twelve months count, the older ones do not.
    recordNets(60, 7, 3);
    std::map<QString, std::set<QDate>> netsOf;
    int netsInPeriod = 0;
    for (int n = 0; n < 60; ++n) {
        const QDate day = kToday.addDays(-n * 7);
        if (day <= kToday.addMonths(-12))
            continue;
        ++netsInPeriod;
        for (const session::CheckInLine& line : sessionOf(n, 3).lines)
            netsOf[line.call].insert(day);
    }
    auto w = openWindow();
    auto* table = w->findChild<QTableView*>(QStringLiteral("grdStations"));
    ASSERT_NE(table, nullptr);
    // At the size it opens at, every column of the table is in view beside the chart.
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
    const QAbstractItemModel* m = table->model();
    ASSERT_EQ(m->rowCount(), static_cast<int>(netsOf.size()));
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString call = m->index(r, 0).data().toString();
        ASSERT_TRUE(netsOf.count(call)) << call.toStdString();
        const std::set<QDate>& dates = netsOf[call];
        const int nets = static_cast<int>(dates.size());
        EXPECT_EQ(m->index(r, 2).data().toInt(), nets) << call.toStdString();
        EXPECT_EQ(m->index(r, 3).data().toString(), dates.begin()->toString(QStringLiteral("M/d/yyyy")));
        EXPECT_EQ(m->index(r, 4).data().toString(), dates.rbegin()->toString(QStringLiteral("M/d/yyyy")));
        EXPECT_EQ(m->index(r, 5).data().toString(), QString::number(100.0 * nets / netsInPeriod, 'f', 1))
            << call.toStdString();
        if (r > 0) {
            EXPECT_GE(m->index(r - 1, 2).data().toInt(), nets) << "most nets first";
        }
    }

    // Sorted by its numbers, not its text: "9.4" comes before "34.0" going up.
    table->sortByColumn(5, Qt::AscendingOrder);
    for (int r = 1; r < m->rowCount(); ++r)
        EXPECT_LE(m->index(r - 1, 2).data().toInt(), m->index(r, 2).data().toInt()) << r;
}

TEST_F(HistoryWindowTest, PickingAStationsRowChartsItsNetsPerMonth) {
    recordNets(40, 3, 4);
    auto w = openWindow();
    auto* table = w->findChild<QTableView*>(QStringLiteral("grdStations"));
    table->sortByColumn(0, Qt::DescendingOrder); // a row that is not the model's first
    const QString call = table->model()->index(0, 0).data().toString();
    const int nets = table->model()->index(0, 2).data().toInt();
    table->selectRow(0);

    QChart* chart = w->findChild<QChartView*>(QStringLiteral("chtHistory"))->chart();
    EXPECT_TRUE(chart->title().contains(call)) << chart->title().toStdString();
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->sum(), 40) << "every net of the period";
    EXPECT_EQ(bars->barSets().at(1)->sum(), nets) << "the nets of " << call.toStdString();
}

TEST_F(HistoryWindowTest, ChartsExportAsWholePngAndPdfAndEachChartIsDrawn) {
    recordNets(120, 3, 6);
    auto w = openWindow();
    const QString shots = testing::testOutputFolder();
    const std::pair<ChartKind, const char*> kinds[] = {{ChartKind::CheckInsPerNet, "checkins"},
                                                       {ChartKind::TrafficPerMonth, "traffic"},
                                                       {ChartKind::AttendancePerStation, "attendance"}};
    for (const auto& [kind, name] : kinds) {
        w->showChart(kind);
        const QImage shot = w->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        shot.save(shots + QStringLiteral("/history_window_%1.png").arg(QLatin1String(name)));
    }
    w->pickStationRow(0);
    w->grab().save(shots + QStringLiteral("/history_window_station.png"));

    // Through the button and the file dialog, as the operator does it.
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    prompts.files.push_back(png);
    w->findChild<QPushButton*>(QStringLiteral("cmdExportPng"))->click();
    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << "a PNG image";
    EXPECT_GE(image.width(), 500);

    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(w->exportChart(HistoryWindow::ChartFile::Pdf, pdf).ok());
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    testing::renderFirstPage(pdf, shots + QStringLiteral("/history_window_chart_pdf"));

    const platform::Result refused =
        w->exportChart(HistoryWindow::ChartFile::Png, dir.filePath(QStringLiteral("no/such/folder/c.png")));
    EXPECT_FALSE(refused.ok());
}

TEST_F(HistoryWindowTest, CsvAndAdifExportsHoldTheCheckInsOfThePeriodShown) {
    recordNets(5, 100, 3); // 0, 100, 200, 300 and 400 days back: the last is outside the twelve months
    int inPeriod = 0;
    for (int n = 0; n < 4; ++n)
        inPeriod += static_cast<int>(sessionOf(n, 3).lines.size());
    auto w = openWindow();
    const QString csv = dir.filePath(QStringLiteral("h.csv"));
    const QString adi = dir.filePath(QStringLiteral("h.adi"));
    prompts.files = {csv, adi};
    w->findChild<QPushButton*>(QStringLiteral("cmdExportCsv"))->click();
    w->findChild<QPushButton*>(QStringLiteral("cmdExportAdif"))->click();
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(csvFile.readAll().count("\r\n"), inPeriod + 1) << "a header and a row per check-in";
    QFile adiFile(adi);
    ASSERT_TRUE(adiFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(adiFile.readAll().toLower().count("<eor>"), inPeriod);
}

// The keyboard closes the window: Escape wherever the focus is, and the Close button's Alt+O.
TEST_F(HistoryWindowTest, EscapeOrAltOClosesTheWindow) {
    for (const bool escape : {true, false}) {
        std::unique_ptr<HistoryWindow> w = openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* table = w->findChild<QTableView*>(QStringLiteral("grdStations"));
        table->setFocus();
        QTest::keyClick(table, escape ? Qt::Key_Escape : Qt::Key_O,
                        escape ? Qt::NoModifier : Qt::AltModifier);
        // The button's access key presses it as a click does, after showing it pressed.
        EXPECT_TRUE(testing::waitUntil([&w] { return !w->isVisible(); })) << (escape ? "Escape" : "Alt+O");
    }
}

TEST_F(HistoryWindowTest, OpensOnTenYearsOfDailyNetsWellUnderHalfASecond) {
    // 3,650 daily nets of 27 check-ins (98,550), recorded in one go the way an import does.
    for (int n = 0; n < 3650; ++n)
        ASSERT_TRUE(db->record(netOfSession(testing::generatedSession(n, 27), {}, {}, kToday.addDays(-n)),
                               HistoryDatabase::WhenThere::KeepExisting)
                        .ok());
    QElapsedTimer shown;
    shown.start();
    HistoryWindow w(*db, path, kToday, prompts, [] { return AdifNet{}; });
    w.show();
    const qint64 windowUp = shown.elapsed(); // the window thread is free from here on
    ASSERT_TRUE(testing::waitUntil([&w] { return !w.loading(); }));
    const qint64 twelveMonths = shown.elapsed();
    w.setPeriod(kToday.addYears(-10), kToday);
    ASSERT_TRUE(testing::waitUntil([&w] { return !w.loading(); }));
    const qint64 tenYears = shown.elapsed() - twelveMonths;
    std::printf("window up in %lld ms, last twelve months in %lld ms, ten years in %lld ms\n",
                static_cast<long long>(windowUp), static_cast<long long>(twelveMonths),
                static_cast<long long>(tenYears));
    EXPECT_EQ(w.report()->nets.size(), 3650u);
    // Bounds with room for a busy shared machine; the figures printed above are what to compare.
    EXPECT_LT(windowUp, 300);
    EXPECT_LT(tenYears, 1500);
}

} // namespace
} // namespace corvalen::history::ui
