#pragma once

#include "appearance/proportional_resize.h"
#include "appearance/ui/window_controls.h"
#include "appearance/window_layout.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

namespace corvalen::app {

struct FontRecord {
    double designed; // the size at the height the window was recorded at
    double lastSet;  // the size the follower last gave the control
};

// Keeps the fonts of a window's controls in proportion to its height: each control's size is
// recorded the first time it is seen, and again when something else (an appearance applier)
// changed it since, as the size it would have had at the height the window was recorded at.
class FontFollower {
public:
    // Every control under `root` at the factor `verticalFactor` (never under the smallest size).
    void follow(QWidget& root, double verticalFactor);

    // Brings the largest type of `widget` and the controls it holds down by `factor` (every font
    // over the new size takes it), for this placement only (the next one starts again from the
    // recorded sizes). False when nothing was over the smallest size.
    bool shrink(QWidget& widget, double factor);

    // Records the fonts of `root` and the controls it holds, new to the follower, as their sizes at
    // the height the window was recorded at.
    void adopt(QWidget& root);

    // `w` is made no smaller than `pointSize` by a low window or a narrow panel (the smallest size
    // for every other control), unless its own size is smaller still.
    void keepAtLeast(const QWidget* w, double pointSize) { m_smallest.insert(w, pointSize); }

private:
    FontRecord& recordOf(const QWidget* w, double current);
    double smallestOf(const QWidget* w) const { return m_smallest.value(w, appearance::kSmallestPointSize); }

    QHash<const QWidget*, double> m_smallest;
    QHash<const QWidget*, FontRecord> m_records;
    double m_lastFactor = 1.0;
};

// What the surface asks of the window each time it places the panels.
struct SurfaceSource {
    bool screenIs1024x768 = false;
    std::function<bool()> preambleDisabled;
    std::function<QColor()> lineColour;
    // After each placement while the window is maximised (the fonts are then left alone).
    std::function<void()> placedMaximised;
};

// The main window's inside: its panels stand where the window's layout puts them, and it paints
// the layout's lines. The fonts follow the height; a panel whose captions and figures would not fit
// its place at that size (a narrow window) takes smaller type, down to the smallest size, rather
// than cut them. The panels are placed on resize, never from a paint: a widget moved while
// the window paints asks for another paint. The controls come from the window's table of
// controls; the layout's places are named after the controls that stand in them.
class PanelSurface : public QWidget {
    Q_OBJECT
public:
    PanelSurface(SurfaceSource source, const appearance::WindowControls& controls, QWidget* parent = nullptr);

    // `control` takes the layout's place named after itself: a panel's, or one of the check-in
    // panel's controls.
    void place(appearance::WindowControl control) { placeAs(control, control); }
    // `control` takes the layout's place named after `place`. Several controls may share a place.
    void placeAs(appearance::WindowControl place, appearance::WindowControl control);
    // A control made after the window was first placed (the member panel, when first opened): placed
    // at once, its fonts in proportion to the window's height as if it had been there from the start.
    void placeLate(appearance::WindowControl place, appearance::WindowControl control);

    // The layout's places (the panels', the check-in panel's controls' and the small screen's
    // font sizes) that no control stands in: empty when the window is whole.
    QStringList unplaced() const;

    // Places the panels for the surface's present size and repaints the lines: on resize, and
    // when the preamble option or the line colour changed.
    void placePanels();

    // The figures the net is run by (the counts) stay readable in a small window: see
    // FontFollower::keepAtLeast.
    void keepAtLeast(const QWidget* w, double pointSize) { m_fonts.keepAtLeast(w, pointSize); }

    appearance::LayoutInput layoutInput() const;
    // The layout the panels were last placed by.
    const appearance::WindowLayout& layout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The controls made so far that stand in the layout's place of that name.
    QList<QWidget*> widgetsAt(const char* placeName) const;
    void placeWidgets(const char* placeName, const QRectF& rect);
    void fitFonts();

    SurfaceSource m_source;
    const appearance::WindowControls& m_controls;
    std::vector<std::pair<appearance::WindowControl, appearance::WindowControl>> m_placed; // place, control
    appearance::WindowLayout m_layout;
    std::optional<appearance::ProportionalResize> m_resize; // from the first placement on
    FontFollower m_fonts;
};

} // namespace corvalen::app
