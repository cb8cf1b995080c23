// The History window's charts with 1, 3 and 52 nets in the period, read back from what is drawn:
// the labels as the chart's scene holds them, the check-ins' markers in the picture, and a
// screenshot of each chart; and the window's captions whole at every size.
#include "../session_folders.h"
#include "history/ui/history_window.h"
#include "platform/prompts.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace corvalen::history::ui {
namespace {

const QDate kChartsDay(2024, 6, 30);

// The texts drawn on a chart: beside the plot on its left (the value axis of a column chart), under
// it, and inside it (a bar's label).
struct ChartTexts {
    QStringList left;
    QStringList below;
    QStringList inside;
};

ChartTexts textsOf(const QChartView& view) {
    ChartTexts texts;
    const QRectF plot = view.chart()->plotArea();
    QList<const QGraphicsTextItem*> items;
    for (QGraphicsItem* item : view.scene()->items())
        if (const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && !text->toPlainText().isEmpty())
            items.append(text);
    // Left to right, then top down.
    std::sort(items.begin(), items.end(), [](const QGraphicsTextItem* a, const QGraphicsTextItem* b) {
        const QPointF pa = a->sceneBoundingRect().center();
        const QPointF pb = b->sceneBoundingRect().center();
        return std::pair(pa.x(), pa.y()) < std::pair(pb.x(), pb.y());
    });
    for (const QGraphicsTextItem* text : items) {
        const QRectF at = text->sceneBoundingRect();
        if (at.right() <= plot.left() + 1)
            texts.left.append(text->toPlainText());
        else if (at.top() >= plot.bottom() - 1)
            texts.below.append(text->toPlainText());
        else if (plot.contains(at.center()))
            texts.inside.append(text->toPlainText());
    }
    return texts;
}

// The labels of a count axis: all whole numbers, each once, from 0 up to at least `most`.
void expectCountLabels(const QStringList& texts, int most) {
    QList<int> values;
    for (const QString& text : texts) {
        if (text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            continue; // the axis's title
        bool whole = false;
        values.append(text.toInt(&whole));
        EXPECT_TRUE(whole) << "label " << text.toStdString();
    }
    std::sort(values.begin(), values.end());
    ASSERT_GE(values.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(values.front(), 0);
    EXPECT_GE(values.back(), most);
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end())
        << "a label twice: " << texts.join(QLatin1Char('|')).toStdString();
}

class HistoryChartsTest : public ::testing::TestWithParam<int> {
protected:
    // GetParam() nets a week apart up to today, of 1 to 3 check-ins and 0 to 2 messages; W7ALL
    // checks into every one of them.
    void SetUp() override {
        path = dir.filePath(QStringLiteral("history.sqlite"));
        db = HistoryDatabase::open(path).value();
        for (int n = 0; n < GetParam(); ++n) {
            session::SessionState s = testing::generatedSession(n, n % 3);
            s.traffic = n % 3;
            session::CheckInLine regular;
            regular.call = QStringLiteral("W7ALL");
            s.lines.insert(s.lines.begin(), regular);
            mostCheckIns = std::max(mostCheckIns, static_cast<int>(s.lines.size()));
            ASSERT_TRUE(db->record(netOfSession(s, {}, {}, kChartsDay.addDays(-7 * n))).ok());
        }
        window = std::make_unique<HistoryWindow>(*db, path, kChartsDay, prompts, [] { return AdifNet{}; });
        window->show();
        ASSERT_TRUE(testing::waitUntil([this] { return !window->loading(); }));
        view = window->findChild<QChartView*>(QStringLiteral("chtHistory"));
    }

    // The chart drawn, saved for a look, and its texts.
    std::pair<QImage, ChartTexts> draw(ChartKind kind, const char* name) {
        window->showChart(kind);
        const QImage shot = view->grab().toImage();
        shot.save(testing::testOutputFolder() +
                  QStringLiteral("/history_chart_%1_nets_%2.png").arg(GetParam()).arg(QLatin1String(name)));
        return {shot, textsOf(*view)};
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<HistoryDatabase> db;
    platform::ScriptedPrompts prompts;
    std::unique_ptr<HistoryWindow> window;
    QChartView* view = nullptr;
    int mostCheckIns = 0;
};

TEST_P(HistoryChartsTest, CheckInsPerNetMarksEachNetOnAWholeNumberAxis) {
    const auto [shot, texts] = draw(ChartKind::CheckInsPerNet, "checkins");
    const auto* line = qobject_cast<QLineSeries*>(view->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), GetParam());
    EXPECT_TRUE(line->pointsVisible());
    // Each net's marker is in the picture, in the line's colour: with one net it is all there is.
    const qreal scale = shot.devicePixelRatio();
    for (const QPointF& point : line->points()) {
        const QPoint at = view->mapFromScene(view->chart()->mapToPosition(point, view->chart()->series()[0]));
        const QColor drawn = shot.pixelColor(QPoint(at.x() + 2, at.y()) * scale);
        EXPECT_LT(std::abs(drawn.hue() - line->color().hue()), 10)
            << "no marker at " << at.x() << "," << at.y();
        EXPECT_GT(drawn.saturation(), 100);
    }
    expectCountLabels(texts.left, mostCheckIns);
}

TEST_P(HistoryChartsTest, TrafficPerMonthCountsOnAWholeNumberAxis) {
    const auto [shot, texts] = draw(ChartKind::TrafficPerMonth, "traffic");
    int most = 0;
    for (const MonthTraffic& m : window->report()->months)
        most = std::max(most, m.traffic);
    expectCountLabels(texts.left, most);
}

TEST_P(HistoryChartsTest, AttendanceReadsAsPercentages) {
    const auto [shot, texts] = draw(ChartKind::AttendancePerStation, "attendance");
    EXPECT_TRUE(texts.inside.contains(QStringLiteral("100%")))
        << texts.inside.join(QLatin1Char('|')).toStdString();
    for (const QString& label : texts.inside)
        EXPECT_TRUE(label.contains(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d)?%$"))))
            << label.toStdString();
    EXPECT_EQ(texts.below.filter(QRegularExpression(QStringLiteral("^\\d+$"))),
              (QStringList{QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("50"),
                           QStringLiteral("75"), QStringLiteral("100")}));
}

// From the smallest the window can be to a large one: no caption or button cut short, no chart
// label shortened to "...". ("To" used to be drawn as "Tc": its kerned "o" ends past the width
// Qt's metrics give it.)
TEST_P(HistoryChartsTest, CaptionsAndChartLabelsAreWholeAtEverySize) {
    const QSize smallest = window->minimumSizeHint();
    for (int width = smallest.width(); width <= 1700; width += 97) {
        const int height = smallest.height() + (width - smallest.width()) / 2;
        window->resize(width, height);
        ASSERT_TRUE(testing::waitUntilIdle());
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // Drawn from the left of its contents: the ink of its letters within the label.
            const QString shown = QString(label->text()).remove(QLatin1Char('&'));
            const QRectF ink = QFontMetricsF(label->font()).boundingRect(shown);
            EXPECT_GE(label->contentsRect().left() + ink.left(), 0) << shown.toStdString() << " at " << width;
            EXPECT_LE(label->contentsRect().left() + ink.right(), label->width())
                << shown.toStdString() << " at " << width;
        }
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        for (const ChartKind kind :
             {ChartKind::CheckInsPerNet, ChartKind::TrafficPerMonth, ChartKind::AttendancePerStation}) {
            window->showChart(kind);
            ASSERT_TRUE(testing::waitUntilIdle());
            const ChartTexts texts = textsOf(*view);
            for (const QStringList* group : {&texts.left, &texts.below, &texts.inside})
                for (const QString& text : *group)
                    EXPECT_FALSE(text.endsWith(QStringLiteral("...")))
                        << text.toStdString() << " at " << width << " chart " << static_cast<int>(kind) << " "
                        << texts.left.join(QLatin1Char('|')).toStdString() << " / "
                        << texts.below.join(QLatin1Char('|')).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Periods, HistoryChartsTest, ::testing::Values(1, 3, 52),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Nets";
                         });

} // namespace
} // namespace corvalen::history::ui
