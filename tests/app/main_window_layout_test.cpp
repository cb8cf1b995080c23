// The main window at the screen sizes the net uses: its panels where the painted lines say,
// nothing overlapping or cut off, fonts following the height, and the block carets.
#include "app/panels/net_figures_panel.h"
#include "app/panels/panel_surface.h"
#include "main_window_fixture.h"
#include "session/ui/tall_caret.h"
#include "session/ui/top_anchored_list.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>

namespace corvalen {
namespace {

using appearance::Panel;

class MainWindowLayoutTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    // A net of twenty check-ins with a long text on the status line and the member panel open,
    // on a screen of `screen` pixels (the panel stays closed when `memberPanel` is false).
    void openBusyNet(QSize screen, bool memberPanel = true) {
        QList<stations::StationRecord> members;
        for (int i = 0; i < 20; ++i)
            members.append(testing::member(qPrintable(callOf(i)), "ALEXANDRA", "", "SPRINGFIELD MA"));
        testing::writeStationFile(home.folders.stationFile(), members);
        afterFirstRun(false);
        open(screen);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (int i = 0; i < 20; ++i)
            enter(callOf(i));
        ASSERT_EQ(lines("lst1").size(), 20);
        enter(QStringLiteral("K").repeated(60)); // refused, and said at length on the status line
        if (!memberPanel)
            return;
        child<QAction>("mnuEditAdd")->trigger();
        ASSERT_TRUE(child<QWidget>("fraAdd")->isVisible());
    }

    static QString callOf(int i) { return QStringLiteral("W1A") + QChar(u'A' + i); }

    void resizeTo(QSize size) {
        window->resize(size);
        ASSERT_TRUE(testing::waitUntilIdle());
        ASSERT_EQ(window->size(), size);
    }

    app::PanelSurface& surface() const { return *window->findChild<app::PanelSurface*>(); }

    // The widgets that take each of the layout's panel places.
    QList<QWidget*> widgetsOf(Panel panel) const {
        switch (panel) {
        case Panel::MemberPanel: {
            QList<QWidget*> sharing{child<QWidget>("Image1")};
            if (auto* panel = child<QWidget>("fraAdd")) // made when a command first opens it
                sharing.prepend(panel);
            return sharing;
        }
        case Panel::Members:
            return {child<QWidget>("fraMembers")};
        default: {
            const char* name = surface().layout().place(panel).objectName;
            auto* w = child<QWidget>(name);
            return w ? QList<QWidget*>{w} : QList<QWidget*>{};
        }
        }
    }

    std::map<QString, QRect> placesOfPanels() const {
        std::map<QString, QRect> out;
        for (const appearance::PanelPlace& place : surface().layout().panels)
            for (QWidget* w : widgetsOf(place.panel))
                out[w->objectName()] = w->geometry();
        return out;
    }

    static bool inside(const QRect& r, const QRectF& area) {
        return r.left() >= area.left() && r.top() >= area.top() && r.left() + r.width() <= area.right() &&
               r.top() + r.height() <= area.bottom();
    }

    // The rules every size must keep: each shown panel inside the area its lines bound and inside
    // the window, no two overlapping, and every control of a panel inside the panel (a panel too
    // small for its controls pushes them past its edges, where they are cut).
    void expectGeometryRules() const {
        const QRect window = surface().rect();
        std::vector<std::pair<QString, QRect>> shown;
        for (const appearance::PanelPlace& place : surface().layout().panels) {
            for (QWidget* w : widgetsOf(place.panel)) {
                if (!w->isVisible())
                    continue;
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_TRUE(inside(w->geometry(), place.area));
                EXPECT_TRUE(window.contains(w->geometry()));
                for (const auto& [other, rect] : shown)
                    EXPECT_FALSE(rect.intersects(w->geometry())) << "overlaps " << other.toStdString();
                shown.emplace_back(w->objectName(), w->geometry());
                for (QWidget* c : w->findChildren<QWidget*>()) {
                    if (!c->isVisible() || c->objectName().isEmpty() ||
                        c->objectName().startsWith(QLatin1String("qt_")))
                        continue;
                    const QRect inPanel(c->mapTo(w, QPoint(0, 0)), c->size());
                    EXPECT_TRUE(w->rect().contains(inPanel)) << c->objectName().toStdString();
                }
            }
        }
        // No caption, figure or button text is cut: each has the room its text asks for.
        for (QWidget* w : surface().findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                continue;
            QSize need = w->minimumSizeHint();
            // A button's caption needs its text and a little room, whatever width the style likes.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                need.setWidth(b->fontMetrics().horizontalAdvance(b->text()) + 8);
            // An option's caption stands beside its indicator.
            if (qobject_cast<QRadioButton*>(w))
                need.setWidth(w->sizeHint().width());
            EXPECT_TRUE(need.width() <= w->width() && need.height() <= w->height())
                << w->objectName().toStdString() << " needs " << need.width() << "x" << need.height()
                << ", has " << w->width() << "x" << w->height();
        }
        const QRect call = child<QWidget>("TxtChkin")->geometry();
        EXPECT_FALSE(call.intersects(child<QWidget>("Label3")->geometry()));
        EXPECT_FALSE(call.intersects(child<QWidget>("lblStatus")->geometry()));
    }

    // The point sizes of the named controls the panels hold (the menus keep theirs).
    std::map<QString, double> fonts() const {
        std::map<QString, double> out;
        for (QWidget* w : surface().findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
                w->font().pointSizeF() > 0)
                out[w->objectName()] = w->font().pointSizeF();
        return out;
    }
};

class MainWindowOnScreenTest : public MainWindowLayoutTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(MainWindowOnScreenTest, ControlsStayInsideTheirLinesAndTheWindowWithoutOverlapping) {
    const QSize screen = GetParam();
    openBusyNet(screen);
    for (const QSize size : {screen, QSize(screen.width() / 2, screen.height())}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        resizeTo(size);
        expectGeometryRules();
        const QString out = testing::testOutputFolder() +
                            QStringLiteral("/main_window_%1x%2.png").arg(size.width()).arg(size.height());
        ASSERT_TRUE(window->grab().save(out));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreensOfTheNet, MainWindowOnScreenTest,
                         ::testing::Values(QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// A large font chosen in the Format menu takes the room it has: the panels are placed again, and
// where a caption or a figure would be cut its panel takes smaller type. NET INFO puts the names
// beside their captions when it is wide enough, under them when not.
TEST_F(MainWindowLayoutTest, ALargeFontFromTheFormatMenuCutsNothing) {
    openBusyNet(QSize(1024, 768));
    resizeTo(QSize(1024, 700));
    auto& figures = *window->findChild<app::NetFiguresPanel*>();
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSize(24);
    large.setBold(true);
    appearanceDialogs.fonts = {large, large};
    child<QAction>("mnuFormatFormFont")->trigger();
    child<QAction>("mnuFormatFormDataFont")->trigger();
    ASSERT_TRUE(testing::waitUntilIdle());
    expectGeometryRules();

    for (const QSize size : {QSize(512, 700), QSize(1900, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        resizeTo(size);
        EXPECT_EQ(figures.isSideBySide(), size.width() > 1000);
        expectGeometryRules();
    }
}

TEST_F(MainWindowLayoutTest, HalvingTheWidthHalvesEachPanelsLeftAndWidth) {
    openBusyNet(QSize(1920, 1080));
    resizeTo(QSize(1920, 1000));
    const std::map<QString, QRect> full = placesOfPanels();
    resizeTo(QSize(960, 1000));
    const std::map<QString, QRect> half = placesOfPanels();
    ASSERT_EQ(full.size(), half.size());
    for (const auto& [name, rect] : full) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NEAR(half.at(name).left(), rect.left() / 2.0, 1.0);
        EXPECT_NEAR(half.at(name).width(), rect.width() / 2.0, 1.0);
        EXPECT_EQ(half.at(name).top(), rect.top());
        EXPECT_EQ(half.at(name).height(), rect.height());
    }
}

TEST_F(MainWindowLayoutTest, FontsFollowTheHeightOnlyAndNeverGoUnderSeven) {
    openBusyNet(QSize(1920, 1080));
    resizeTo(QSize(1920, 1000));
    const std::map<QString, double> tall = fonts();
    const int tallInside = surface().height();
    // Lower than the screen it opened on: smaller type.
    ASSERT_LT(tall.at(QStringLiteral("TxtChkin")), 28);

    resizeTo(QSize(1500, 1000));
    EXPECT_EQ(fonts(), tall); // the width alone changes no font (while every text fits)

    resizeTo(QSize(1920, 700));
    const double factor = static_cast<double>(surface().height()) / tallInside;
    // The check-in list and its frame have room at any height: they follow it exactly. (A control
    // too low for its type at a size takes smaller type still.)
    for (const char* name : {"lst1", "FraStations"}) {
        const QString key = QLatin1String(name);
        EXPECT_NEAR(fonts().at(key), std::max(7.0, tall.at(key) * factor), 0.25) << name;
    }

    resizeTo(window->minimumSize()); // as small as the window goes
    for (const auto& [name, size] : fonts())
        EXPECT_GE(size, 7.0) << name.toStdString();
}

// The member panel is made when a command first opens it. Made after the window was resized and a
// font was chosen for the controls, it has the font the other controls have at that height, the
// picture's place, and its place in the Tab order: after the check-in box, before the check-in list.
// The controls already there keep their fonts.
TEST_F(MainWindowLayoutTest, TheMemberPanelMadeWhenFirstOpenedIsAsIfMadeWithTheWindow) {
    openBusyNet(QSize(1920, 1080), false);
    EXPECT_EQ(child<QWidget>("fraAdd"), nullptr);
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(12);
    appearanceDialogs.fonts = {chosen};
    child<QAction>("mnuFormatControlsFont")->trigger();
    resizeTo(QSize(1600, 800));
    const std::map<QString, double> before = fonts();
    ASSERT_NE(before.at(QStringLiteral("lst1")), 12.0); // the height changed it

    child<QAction>("mnuEditAdd")->trigger();
    auto* panel = child<QWidget>("fraAdd");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), child<QWidget>("Image1")->geometry());
    for (const char* box : {"txtCall", "txtName", "txtCS"}) {
        EXPECT_EQ(child<QWidget>(box)->font().family(), chosen.family()) << box;
        EXPECT_EQ(child<QWidget>(box)->font().pointSizeF(), child<QWidget>("lst1")->font().pointSizeF())
            << box;
    }
    expectGeometryRules();
    std::map<QString, double> after = fonts();
    std::erase_if(after, [&](const auto& font) { return !before.count(font.first); });
    EXPECT_EQ(after, before);

    QStringList tabOrder; // the controls Tab goes through, from the check-in box on
    QWidget* w = child<QWidget>("TxtChkin");
    do {
        if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty())
            tabOrder.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != child<QWidget>("TxtChkin"));
    const qsizetype first = tabOrder.indexOf(QStringLiteral("txtCall"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(tabOrder.at(first - 1), QStringLiteral("TxtChkin"));
    EXPECT_EQ(tabOrder.mid(first, 8),
              QStringList({QStringLiteral("txtCall"), QStringLiteral("TxtNew"), QStringLiteral("txtName"),
                           QStringLiteral("txtBDay"), QStringLiteral("txtStatus"), QStringLiteral("txtCS"),
                           QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}));
    EXPECT_EQ(tabOrder.value(first + 8), QStringLiteral("lst1"));
}

// The window takes the screen's available area; every station line shows whole from 1280 by 1024
// up, a long one included; in a small window the counts stay readable.
TEST_F(MainWindowLayoutTest, TheWindowFillsTheScreenShowsEveryStationLineWholeAndKeepsTheCountsReadable) {
    testing::writeStationFile(
        home.folders.stationFile(),
        {testing::member("KF7NDN", "NADINE", "OES", "JEFFERSON CITY MO"),
         testing::member("WB7QXZ", "CHRISTOPHERSON", "NET MANAGER", "SOUTH SAN FRANCISCO CA")});
    afterFirstRun(false);
    window = std::make_unique<app::MainWindow>(
        app::MainWindowServices{home.folders, *settings, *passwords, clock, sound, prompts, keyboard,
                                QSize(1920, 1080), QString(), transfers, serverBaseUrl, printers, shell,
                                appearanceDialogs, printSetupDialogs, QRect(0, 32, 1920, 1048)});
    window->load();
    EXPECT_EQ(window->geometry(), QRect(0, 32, 1920, 1048));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    enter(QStringLiteral("KF7NDN"));
    enter(QStringLiteral("WB7QXZ"));

    auto* list = child<session::TopAnchoredList>("lst1");
    for (const QSize size : {QSize(1920, 1048), QSize(1280, 1024)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        resizeTo(size);
        QFont drawn = list->font();
        drawn.setPointSizeF(list->linePointSize());
        EXPECT_GE(drawn.pointSizeF(), 7.0);
        for (const QString& line : lines("lst1"))
            EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(line), list->viewport()->width() - 6)
                << line.toStdString();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
    // The short line alone would have fitted in the list's own size.
    EXPECT_LT(list->linePointSize(), list->font().pointSizeF());

    resizeTo(QSize(700, 500));
    for (const char* count : {"lblChkins", "lblTraffic"}) {
        auto* label = child<QLabel>(count);
        EXPECT_GE(label->font().pointSizeF(), 9.0) << count;
        EXPECT_LE(label->minimumSizeHint().height(), label->height()) << count; // and not cut
    }
    ASSERT_TRUE(
        window->grab().save(testing::testOutputFolder() + QStringLiteral("/main_window_700x500.png")));
}

TEST_F(MainWindowLayoutTest, AMaximisedWindowKeepsItsFontsAndTakesTheStoredEntryFontAgain) {
    openBusyNet(QSize(1920, 1080));
    resizeTo(QSize(1600, 700));
    const std::map<QString, double> before = fonts();
    // The stored entry font, as the Format menu would have stored it.
    ASSERT_TRUE(settings->save(QStringLiteral("Screen"), QStringLiteral("Font"), QStringLiteral("Courier")));
    ASSERT_TRUE(settings->save(QStringLiteral("Screen"), QStringLiteral("Size"), QStringLiteral("11")));
    window->showMaximized();
    ASSERT_TRUE(
        testing::waitUntil([&] { return window->isMaximized() && window->size() != QSize(1600, 700); }));
    ASSERT_TRUE(testing::waitUntilIdle());
    // The height changed, the frames' captions did not.
    EXPECT_EQ(fonts().at(QStringLiteral("FraStations")), before.at(QStringLiteral("FraStations")));
    EXPECT_EQ(fonts().at(QStringLiteral("lst1")), 11);
}

TEST_F(MainWindowLayoutTest, TheLinesArePaintedInTheLineColourWhereTheLayoutPutsThem) {
    ASSERT_TRUE(
        settings->save(QStringLiteral("Form"), QStringLiteral("LineColor"), QStringLiteral("16711680")));
    openBusyNet(QSize(1280, 1024));
    resizeTo(QSize(1280, 1000));
    const QImage shot = surface().grab().toImage();
    const appearance::PaintedLines painted = appearance::paintedLines(surface().layoutInput());
    std::vector<QLineF> lines = painted.lines;
    lines.emplace_back(painted.frame.topLeft(), painted.frame.topRight());
    lines.emplace_back(painted.frame.topLeft(), painted.frame.bottomLeft());
    // A line at a fraction of a pixel is drawn on one of the two pixels either side of it.
    const auto blueNear = [&](QPointF at, QPointF across) {
        for (int step = -1; step <= 1; ++step)
            if (shot.pixelColor((at + step * across).toPoint()) == QColor(0, 0, 255))
                return true;
        return false;
    };
    for (const QLineF& line : lines) {
        const QPointF across = line.dx() == 0 ? QPointF(1, 0) : QPointF(0, 1);
        EXPECT_TRUE(blueNear(line.pointAt(0.5), across)) << line.x1() << "," << line.y1();
        EXPECT_TRUE(blueNear(line.pointAt(0.1), across)) << line.x1() << "," << line.y1();
    }
}

TEST_F(MainWindowLayoutTest, DisablingThePreambleWindowStopsItsLineAndGivesTheStationsTheHeight) {
    openBusyNet(QSize(1280, 1024), false);
    resizeTo(QSize(1280, 1000));
    const int stationsHeight = child<QWidget>("FraStations")->height();
    EXPECT_TRUE(child<QWidget>("fraInfo")->isVisible());
    window->optionAction(app::Option::DisablePreambleWindow)->trigger();
    ASSERT_TRUE(testing::waitUntilIdle());

    EXPECT_FALSE(child<QWidget>("fraInfo")->isVisible());

    EXPECT_GT(child<QWidget>("FraStations")->height(), stationsHeight * 1.4);
    expectGeometryRules();
    // Across the middle column, where the line used to run, the stations' frame stands now.
    const appearance::PaintedLines painted = appearance::paintedLines(surface().layoutInput());
    const QLineF preambleRow = painted.lines[5];
    EXPECT_LT(preambleRow.x2(), surface().width() / 2.79 + 1);
    const QImage shot = surface().grab().toImage();
    const QPointF middle(surface().width() * 0.55, preambleRow.y1());
    for (int dy = -1; dy <= 1; ++dy)
        EXPECT_NE(shot.pixelColor((middle + QPointF(0, dy)).toPoint()), QColor(Qt::black));
}

TEST_F(MainWindowLayoutTest, ThePreamblePanelStandsInsideItsLinesWithTheInstructionsShownAtStart) {
    QFile instructions(home.folders.dataFolder + QStringLiteral("QtxInst.txt"));
    ASSERT_TRUE(instructions.open(QIODevice::WriteOnly));
    instructions.write("Log each station as it checks in.\r\n");
    instructions.close();
    openBusyNet(QSize(1280, 1024), false);
    resizeTo(QSize(1280, 1000));

    auto* panel = child<QWidget>("fraInfo");
    ASSERT_TRUE(panel->isVisible());
    const appearance::PanelPlace& place = surface().layout().place(Panel::Preamble);
    EXPECT_TRUE(inside(panel->geometry(), place.area));
    // Its area lies below the preamble's line, between the two columns.
    const appearance::PaintedLines painted = appearance::paintedLines(surface().layoutInput());
    EXPECT_GE(panel->y(), painted.lines[5].y1());
    EXPECT_GE(panel->x(), surface().width() / 2.79);
    EXPECT_LE(panel->geometry().right(), surface().width() / 1.37);
    EXPECT_TRUE(child<QAbstractButton>("optInstructions")->isChecked());
    EXPECT_EQ(child<QTextEdit>("rtfInfo")->toPlainText(),
              QStringLiteral("Log each station as it checks in.\n"));
}

TEST_F(MainWindowLayoutTest, TheCallBoxesShowTallBlockCaretsWhileTheyHaveTheFocus) {
    openBusyNet(QSize(1920, 1080), false);
    resizeTo(QSize(1920, 1080));
    auto* call = child<QLineEdit>("TxtChkin");
    call->setFocus();
    ASSERT_TRUE(testing::waitUntil([&] { return call->hasFocus(); }));
    auto* caret = call->findChild<session::TallCaret*>();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->isVisible());
    EXPECT_EQ(caret->size(), QSize(5, 95));
    // The block as it is seen: 95 rows of the text colour in the caret's column.
    const QImage shot = call->grab().toImage();
    const QColor ink = call->palette().color(QPalette::Text);
    int rows = 0;
    for (int y = 0; y < shot.height(); ++y)
        rows += shot.pixelColor(caret->geometry().center().x(), y) == ink ? 1 : 0;
    EXPECT_EQ(rows, 95);

    clickItem("lst1", 3);
    ASSERT_TRUE(child<QAction>("mnuChgCall")->isEnabled());
    child<QAction>("mnuChgCall")->trigger();
    ASSERT_TRUE(child<QWidget>("fraAdd")->isVisible());
    auto* newCall = child<QLineEdit>("TxtNew");
    ASSERT_TRUE(testing::waitUntil([&] { return newCall->hasFocus(); }));
    EXPECT_FALSE(caret->isVisible()); // the call box has lost the focus
    auto* newCaret = newCall->findChild<session::TallCaret*>();
    ASSERT_NE(newCaret, nullptr);
    EXPECT_TRUE(newCaret->isVisible());
    EXPECT_EQ(newCaret->size(), QSize(5, 35));
}

} // namespace
} // namespace corvalen
