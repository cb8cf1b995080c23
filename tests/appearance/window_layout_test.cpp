/*
 * Tests the window layout from layoutWindow against geometric rules and fixed proportions.
 * geometryFaults turns every broken rule into one text line, so a single failing expectation lists
 * them all. The parameterised suites run these rules over three screen sizes, full and half width,
 * preamble shown and disabled, and two dpi values, and again at the minimum client size for four
 * dpi values. The other tests pin exact numbers: the margin frame, columns that follow the width,
 * where the preamble row ends, the classic fractions of the check-in and member panels, halving,
 * and the button-font overrides set for the 1024 by 768 screen.
 */
#include "appearance/proportional_resize.h"
#include "appearance/window_layout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

namespace {

using namespace corvalen::appearance;

// Formats a rectangle as "(left,top widthxheight)" for fault messages.
QString describe(const QRectF& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Every rule an operator would see broken: a panel cut off by the window's edge, lying on or
// across a painted line (a line is a pixel wide), or covering another. Returns one line per broken rule,
// empty when all hold.
QStringList geometryFaults(const WindowLayout& layout, const QSizeF& window) {
    QStringList faults;
    const QRectF whole(QPointF(0, 0), window);
    for (const PanelPlace& p : layout.panels) {
        const QString name = QString::fromLatin1(p.objectName);
        // QRectF::isValid needs a positive width and height, so a panel squeezed to zero or
        // negative size is reported here.
        if (!p.rect.isValid())
            faults << name + QStringLiteral(" has no room: ") + describe(p.rect);
        if (!whole.contains(p.rect))
            faults << name + QStringLiteral(" leaves the window: ") + describe(p.rect);
        // Shrinking the area by one pixel on every side leaves out the one-pixel line around it,
        // so a panel that merely touches its line still counts as crossing it.
        if (!p.area.adjusted(1, 1, -1, -1).contains(p.rect))
            faults << name + QStringLiteral(" crosses its lines: ") + describe(p.rect) +
                          QStringLiteral(" in ") + describe(p.area);
        if (!layout.painted.frame.contains(p.area))
            faults << name + QStringLiteral("'s area leaves the rectangle: ") + describe(p.area);
    }
    // Comparing addresses visits each unordered pair once and never pairs a panel with itself; a
    // hidden panel is left out of the overlap check.
    for (const PanelPlace& a : layout.panels)
        for (const PanelPlace& b : layout.panels)
            if (&a < &b && a.shown && b.shown && a.rect.intersects(b.rect))
                faults << QString::fromLatin1(a.objectName) + QStringLiteral(" overlaps ") +
                              QString::fromLatin1(b.objectName);
    // Check-in controls are placed relative to the check-in panel, so their bounds are that
    // panel's size at origin 0,0.
    const QRectF checkIn(QPointF(0, 0), layout.place(Panel::CheckIn).rect.size());
    for (const ControlPlace& c : layout.checkInControls) {
        if (!c.rect.isValid() || !checkIn.contains(c.rect))
            faults << QString::fromLatin1(c.objectName) + QStringLiteral(" leaves the check-in panel");
        // Controls are checked for overlap without regard to whether they are shown.
        for (const ControlPlace& d : layout.checkInControls)
            if (&c < &d && c.rect.intersects(d.rect))
                faults << QString::fromLatin1(c.objectName) + QStringLiteral(" overlaps ") +
                              QString::fromLatin1(d.objectName);
    }
    return faults;
}

struct Screen {
    int width, height;
};

// The parameters are the screen, whether the window is at half width, whether the preamble is
// disabled, and the dpi.
class GeometryRules : public testing::TestWithParam<std::tuple<Screen, bool, bool, double>> {};

// Maximised and at half the width, with the preamble shown and hidden, at two resolutions. At 120
// dpi half of 1024 is narrower than the window allows, so the window stands at its minimum.
TEST_P(GeometryRules, NoPanelOverlapsLeavesTheWindowOrCrossesItsLines) {
    const auto [screen, halfWidth, preambleDisabled, dpi] = GetParam();
    // Half width is never narrower than the minimum client width for the dpi. For example, on the
    // 1024 screen at 120 dpi the window uses the minimum width instead of 512.
    const double width =
        halfWidth ? std::max(screen.width / 2.0, minimumClientSize(dpi).width()) : screen.width;
    const QSizeF size(width, screen.height);
    // The small flag depends only on the screen, so it is also set when the 1024 by 768 window is
    // at half width.
    const bool small = screen.width == 1024 && screen.height == 768;
    const WindowLayout layout = layoutWindow({size, dpi, preambleDisabled, small});
    const QStringList faults = geometryFaults(layout, size);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Three screens × half or full width × preamble shown or disabled × two dpi values give 24 cases.
INSTANTIATE_TEST_SUITE_P(Screens, GeometryRules,
                         testing::Combine(testing::Values(Screen{1024, 768}, Screen{1280, 1024},
                                                          Screen{1920, 1080}),
                                          testing::Bool(), testing::Bool(), testing::Values(96.0, 120.0)));

// The smallest window the operator can make still keeps every rule, at every resolution.
TEST(WindowLayout, TheMinimumSizeKeepsTheGeometryRules) {
    for (const double dpi : {96.0, 120.0, 144.0, 192.0})
        for (const bool preambleDisabled : {false, true}) {
            // Each dpi has its own minimum size, so the layout is checked at exactly that size for
            // both preamble settings.
            const QSizeF size = minimumClientSize(dpi);
            const QStringList faults =
                geometryFaults(layoutWindow({size, dpi, preambleDisabled, false}), size);
            EXPECT_TRUE(faults.isEmpty()) << dpi << " dpi:\n" << faults.join(u'\n').toStdString();
        }
}

TEST(WindowLayout, LinesStayTheMarginInsideAtEveryWidthWhileTheColumnsFollowIt) {
    // 144 dpi: the 120-twip margin is 12 pixels.
    const WindowLayout narrow = layoutWindow({QSizeF(960, 1080), 144.0, false, false});
    const WindowLayout wide = layoutWindow({QSizeF(1920, 1080), 144.0, false, false});
    // The frame is inset 12 pixels from every edge: the right edge is 960 − 12 = 948 on the narrow
    // window and 1920 − 12 = 1908 on the wide one, and the bottom is 1080 − 12 = 1068.
    EXPECT_EQ(narrow.painted.frame, QRectF(QPointF(12, 12), QPointF(948, 1068)));
    EXPECT_EQ(wide.painted.frame, QRectF(QPointF(12, 12), QPointF(1908, 1068)));
    // Lines are paired by index, so both widths must paint the same number of lines in the same
    // order.
    ASSERT_EQ(wide.painted.lines.size(), narrow.painted.lines.size());
    for (std::size_t i = 0; i < wide.painted.lines.size(); ++i) {
        const QLineF& n = narrow.painted.lines[i];
        const QLineF& w = wide.painted.lines[i];
        SCOPED_TRACE(i);
        if (n.x1() == n.x2()) { // a column: moves with the width, runs from margin to margin
            EXPECT_DOUBLE_EQ(w.x1(), 2 * n.x1());
            EXPECT_DOUBLE_EQ(w.y1(), 12);
            EXPECT_DOUBLE_EQ(w.y2(), 1068);
        } else { // a row: same height; its ends are columns or the rectangle's edges
            EXPECT_DOUBLE_EQ(w.y1(), n.y1());
            EXPECT_TRUE(w.x1() == 12 || w.x1() == 2 * n.x1()) << w.x1();
            EXPECT_TRUE(w.x2() == 1908 || w.x2() == 2 * n.x2()) << w.x2();
        }
    }
    // The first painted line is the column at width / 1.37, about 1401.5 pixels on 1920.
    EXPECT_DOUBLE_EQ(wide.painted.lines.front().x1(), 1920 / 1.37);
}

TEST(WindowLayout, DisabledPreambleEndsItsRowAtTheLeftColumnAndGivesTheStationsItsRoom) {
    const QSizeF size(1280, 1024);
    // The preamble row lies at height / 1.49, about 687.2 on 1024; lines are matched exactly
    // against the same expression.
    const double preambleRow = 1024 / 1.49;
    // Returns the first horizontal line at the preamble row. When there is none, ADD_FAILURE
    // records the failure and an empty line is returned, so the rest of the test still runs.
    const auto rowAt = [&](const WindowLayout& l) {
        for (const QLineF& line : l.painted.lines)
            if (line.y1() == preambleRow && line.y2() == preambleRow)
                return line;
        ADD_FAILURE() << "no line at H / 1.49";
        return QLineF();
    };
    const WindowLayout shown = layoutWindow({size, 96.0, false, false});
    const WindowLayout disabled = layoutWindow({size, 96.0, true, false});

    // With the preamble shown, the row ends at the column at 1280 / 1.37, about 934.3, and the
    // stations panel stays above it.
    EXPECT_DOUBLE_EQ(rowAt(shown).x2(), 1280 / 1.37);
    EXPECT_TRUE(shown.place(Panel::Preamble).shown);
    EXPECT_LT(shown.place(Panel::Stations).rect.bottom(), preambleRow);

    // With the preamble disabled, the row stops at 1280 / 2.79, about 458.8, and the stations
    // panel reaches below 95% of the height, 972.8 pixels.
    EXPECT_DOUBLE_EQ(rowAt(disabled).x2(), 1280 / 2.79);
    EXPECT_FALSE(disabled.place(Panel::Preamble).shown);
    EXPECT_GT(disabled.place(Panel::Stations).rect.bottom(), 0.95 * 1024);
}

TEST(WindowLayout, CheckInAndMemberPanelsKeepTheirClassicPlaces) {
    const WindowLayout l = layoutWindow({QSizeF(1920, 1080), 96.0, false, false});
    // Both panels are fixed fractions of the window: left, top, width and height are each a share
    // of the width or height.
    EXPECT_EQ(l.place(Panel::CheckIn).rect,
              QRectF(0.0104 * 1920, 0.0197 * 1080, 0.3431 * 1920, 0.2135 * 1080));
    EXPECT_EQ(l.place(Panel::MemberPanel).rect,
              QRectF(0.01 * 1920, 0.2524 * 1080, 0.3431 * 1920, 0.414 * 1080));
    const QSizeF fra1 = l.place(Panel::CheckIn).rect.size();
    // The first check-in control is placed in fractions of the check-in panel's own size, fra1,
    // not of the window.
    EXPECT_EQ(l.checkInControls.front().rect, QRectF(0.023 * fra1.width(), 0.184 * fra1.height(),
                                                     0.2024 * fra1.width(), 0.1917 * fra1.height()));
}

class HalvedWidth : public testing::TestWithParam<Screen> {};

// Every panel's left and width halve with the width; only where the fixed margin reaches past a
// panel's left edge (the 1% places on a narrow window) is that edge held inside the rectangle,
// and its right edge still halves.
TEST_P(HalvedWidth, HalvesEveryPanelsLeftAndWidthAndKeepsItsTopAndHeight) {
    const Screen s = GetParam();
    const WindowLayout full = layoutWindow({QSizeF(s.width, s.height), 96.0, false, false});
    const WindowLayout half = layoutWindow({QSizeF(s.width / 2.0, s.height), 96.0, false, false});
    // A halved panel whose left edge equals this value, two pixels inside the frame, is treated as
    // held. For such a panel only the right edge, top and height are checked.
    const double heldLeft = half.painted.frame.left() + 2;
    // Panels are paired by index, which relies on both layouts listing them in the same order.
    for (std::size_t i = 0; i < full.panels.size(); ++i) {
        const QRectF& f = full.panels[i].rect;
        const QRectF& h = half.panels[i].rect;
        SCOPED_TRACE(full.panels[i].objectName);
        EXPECT_DOUBLE_EQ(h.right(), f.right() / 2);
        if (h.left() != heldLeft) {
            EXPECT_DOUBLE_EQ(h.left(), f.left() / 2);
            EXPECT_DOUBLE_EQ(h.width(), f.width() / 2);
        }
        EXPECT_DOUBLE_EQ(h.top(), f.top());
        EXPECT_DOUBLE_EQ(h.height(), f.height());
    }
}

// Only the three screen sizes vary here; dpi stays at 96 and the preamble stays shown.
INSTANTIATE_TEST_SUITE_P(Screens, HalvedWidth,
                         testing::Values(Screen{1024, 768}, Screen{1280, 1024}, Screen{1920, 1080}));

TEST(WindowLayout, OnlyThe1024By768ScreenSetsSmallerButtonFonts) {
    // The overrides come from the small flag, not from the size: the same 1024 by 740 size without
    // the flag gets none.
    const WindowLayout small = layoutWindow({QSizeF(1024, 740), 96.0, false, true});
    // Three overrides are expected; the first two are checked by object name and point size.
    ASSERT_EQ(small.fontOverrides.size(), 3u);
    EXPECT_STREQ(small.fontOverrides[0].objectName, "CmdChange");
    EXPECT_EQ(small.fontOverrides[0].pointSize, 10);
    EXPECT_STREQ(small.fontOverrides[1].objectName, "cmdHide");
    EXPECT_EQ(small.fontOverrides[1].pointSize, 9);
    EXPECT_TRUE(layoutWindow({QSizeF(1024, 740), 96.0, false, false}).fontOverrides.empty());
}

} // namespace
