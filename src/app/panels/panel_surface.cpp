#include "panel_surface.h"

#include "arranged_panel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QGroupBox>
#include <QPainter>
#include <QResizeEvent>

namespace corvalen::app {

using appearance::kSmallestPointSize;
using appearance::WindowControl;

namespace {

// Qt's own parts of a control (a list's viewport and scroll bars) follow the control's font.
bool isQtPart(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

FontRecord& FontFollower::recordOf(const QWidget* w, double current) {
    auto it = m_records.find(w);
    if (it == m_records.end())
        it = m_records.insert(w, {current / m_lastFactor, current});
    else if (!qFuzzyCompare(current, it->lastSet))
        it->designed = current / m_lastFactor; // set by someone else since
    return *it;
}

void FontFollower::follow(QWidget& root, double verticalFactor) {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (isQtPart(w))
            continue;
        QFont font = w->font();
        const double current = font.pointSizeF();
        if (current <= 0)
            continue; // sized in pixels
        FontRecord& record = recordOf(w, current);
        const double wanted = std::max(std::min(smallestOf(w), record.designed),
                                       std::round(record.designed * verticalFactor * 4) / 4);
        record.lastSet = wanted;
        if (!qFuzzyCompare(current, wanted)) {
            font.setPointSizeF(wanted);
            w->setFont(font);
        }
    }
    m_lastFactor = verticalFactor;
}

void FontFollower::adopt(QWidget& root) {
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    for (const QWidget* w : all) {
        const double current = w->font().pointSizeF();
        if (!isQtPart(w) && current > 0 && !m_records.contains(w))
            m_records.insert(w, {current, current});
    }
}

bool FontFollower::shrink(QWidget& widget, double factor) {
    QList<QWidget*> all = widget.findChildren<QWidget*>();
    all.prepend(&widget);
    // The largest type comes down first: captions give way before the names and figures they
    // stand beside, which keep their size until everything in the panel is as small.
    double largest = 0;
    for (const QWidget* w : all)
        if (!isQtPart(w) && w->font().pointSizeF() > smallestOf(w)) // what can still give way
            largest = std::max(largest, w->font().pointSizeF());
    const double cap = std::max(kSmallestPointSize, std::floor(largest * factor * 4) / 4);
    bool changed = false;
    for (QWidget* w : all) {
        if (isQtPart(w))
            continue;
        QFont font = w->font();
        const double current = font.pointSizeF();
        const double size = std::max(cap, std::min(smallestOf(w), current));
        if (current <= size)
            continue;
        FontRecord& record = recordOf(w, current);
        record.lastSet = size;
        font.setPointSizeF(size);
        w->setFont(font);
        changed = true;
    }
    return changed;
}

PanelSurface::PanelSurface(SurfaceSource source, const appearance::WindowControls& controls, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_controls(controls) {
    setObjectName(QStringLiteral("frmMainSurface"));
    setMinimumSize(appearance::minimumClientSize(logicalDpiY()).toSize());
}

void PanelSurface::placeAs(WindowControl place, WindowControl control) {
    m_placed.emplace_back(place, control);
}

void PanelSurface::placeLate(WindowControl place, WindowControl control) {
    placeAs(place, control);
    if (QWidget* widget = m_controls[control])
        m_fonts.adopt(*widget);
    placePanels();
}

QList<QWidget*> PanelSurface::widgetsAt(const char* placeName) const {
    QList<QWidget*> out;
    const std::optional<WindowControl> place = appearance::controlNamed(placeName);
    for (const auto& [at, control] : m_placed)
        if (at == place)
            if (QWidget* widget = m_controls[control])
                out.append(widget);
    return out;
}

QStringList PanelSurface::unplaced() const {
    // The small screen's layout names every place, its font sizes included.
    const appearance::WindowLayout all = appearance::layoutWindow({QSizeF(1024, 768), 96.0, false, true});
    QStringList out;
    const auto empty = [&out](const char* placeName) {
        out.append(QStringLiteral("no control stands in the place ") + QLatin1String(placeName));
    };
    for (const appearance::PanelPlace& place : all.panels)
        if (widgetsAt(place.objectName).isEmpty())
            empty(place.objectName);
    for (const appearance::ControlPlace& control : all.checkInControls)
        if (widgetsAt(control.objectName).isEmpty())
            empty(control.objectName);
    for (const appearance::FontOverride& o : all.fontOverrides)
        if (const std::optional<WindowControl> control = appearance::controlNamed(o.objectName);
            !control || !m_controls[*control])
            empty(o.objectName);
    return out;
}

appearance::LayoutInput PanelSurface::layoutInput() const {
    return {QSizeF(size()), static_cast<double>(logicalDpiY()),
            m_source.preambleDisabled && m_source.preambleDisabled(), m_source.screenIs1024x768};
}

void PanelSurface::placeWidgets(const char* placeName, const QRectF& rect) {
    for (QWidget* widget : widgetsAt(placeName))
        widget->setGeometry(rect.toRect());
}

void PanelSurface::placePanels() {
    // Only a window on the screen is placed: the first placement records the size the fonts
    // are kept in proportion to, and that is the size the window opens at.
    if (!isVisible() || size().isEmpty() || window()->isMinimized())
        return;
    const appearance::LayoutInput in = layoutInput();
    m_layout = appearance::layoutWindow(in);
    for (const appearance::PanelPlace& place : m_layout.panels) {
        placeWidgets(place.objectName, place.rect);
        if (place.panel == appearance::Panel::Preamble)
            for (QWidget* widget : widgetsAt(place.objectName))
                widget->setVisible(place.shown);
    }
    for (const appearance::ControlPlace& control : m_layout.checkInControls)
        placeWidgets(control.objectName, control.rect);

    // The fonts follow the height, except in a maximised window; they are kept in proportion to
    // the size the window had when it was first placed.
    if (!m_resize)
        m_resize.emplace(in.clientSize, appearance::minimumClientSize(in.logicalDpi));
    if (!window()->isMaximized())
        m_fonts.follow(*this, m_resize->verticalFactor(in.clientSize));
    fitFonts();
    // The small screen's sizes for a few controls are the most they take; a narrow window may
    // have made them smaller still.
    for (const appearance::FontOverride& o : m_layout.fontOverrides) {
        const std::optional<WindowControl> control = appearance::controlNamed(o.objectName);
        QWidget* w = control ? m_controls[*control] : nullptr;
        if (w && w->font().pointSizeF() > o.pointSize) {
            QFont f = w->font();
            f.setPointSize(o.pointSize);
            w->setFont(f);
        }
    }
    if (window()->isMaximized() && m_source.placedMaximised)
        m_source.placedMaximised();
    update();
}

void PanelSurface::fitFonts() {
    // A tenth smaller at a time: the panel's layout says what its controls need at each size. A
    // group box's frame and the layout's rounding take a few pixels its hint does not count:
    // those are kept spare.
    constexpr double kStep = 0.9;
    constexpr int kSparePx = 4;
    for (const auto& [place, control] : m_placed) {
        QWidget* widget = m_controls[control];
        if (!widget)
            continue; // not made yet
        if (!widget->layout() && qobject_cast<QGroupBox*>(widget))
            continue; // a frame whose controls are placed one by one, each fitted on its own
        auto* arranged = dynamic_cast<ArrangedPanel*>(widget);
        for (;;) {
            if (arranged)
                arranged->arrangeForWidth(); // the fonts changed since it last chose
            const QSize need = widget->minimumSizeHint() + QSize(kSparePx, kSparePx);
            if (need.width() <= widget->width() && need.height() <= widget->height())
                break;
            if (!m_fonts.shrink(*widget, kStep))
                break;
        }
    }
}

void PanelSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placePanels();
}

void PanelSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void PanelSurface::paintEvent(QPaintEvent*) {
    const appearance::PaintedLines painted = appearance::paintedLines(layoutInput());
    QPainter p(this);
    p.setPen(QPen(m_source.lineColour ? m_source.lineColour() : QColor(Qt::black), 0));
    p.drawRect(painted.frame);
    for (const QLineF& line : painted.lines)
        p.drawLine(line);
}

} // namespace corvalen::app

#include "moc_panel_surface.cpp"
