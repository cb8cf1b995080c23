#include "panel_surface.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QResizeEvent>

namespace corvalen::app {

using appearance::kSmallestPointSize;

namespace {

// Qt's own parts of a control (a list's viewport and scroll bars) follow the control's font.
bool isQtPart(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_"));
}

} // namespace

void FontFollower::follow(QWidget& root, double verticalFactor) {
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (isQtPart(w))
            continue;
        QFont font = w->font();
        const double current = font.pointSizeF();
        if (current <= 0)
            continue; // sized in pixels
        auto it = m_records.find(w);
        if (it == m_records.end())
            it = m_records.insert(w, {current / m_lastFactor, current});
        else if (!qFuzzyCompare(current, it->lastSet))
            it->designed = current / m_lastFactor; // set by someone else since
        const double wanted = std::max(kSmallestPointSize, std::round(it->designed * verticalFactor * 4) / 4);
        it->lastSet = wanted;
        if (!qFuzzyCompare(current, wanted)) {
            font.setPointSizeF(wanted);
            w->setFont(font);
        }
    }
    m_lastFactor = verticalFactor;
}

PanelSurface::PanelSurface(SurfaceSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)) {
    setObjectName(QStringLiteral("frmMainSurface"));
    setMinimumSize(appearance::minimumClientSize(logicalDpiY()).toSize());
}

void PanelSurface::placeAs(const char* placeName, QWidget* widget) {
    m_placed.emplace_back(placeName, widget);
}

appearance::LayoutInput PanelSurface::layoutInput() const {
    return {QSizeF(size()), static_cast<double>(logicalDpiY()),
            m_source.preambleDisabled && m_source.preambleDisabled(), m_source.screenIs1024x768};
}

void PanelSurface::placeWidgets(const std::string& name, const QRectF& rect) {
    for (const auto& [placeName, widget] : m_placed)
        if (placeName == name)
            widget->setGeometry(rect.toRect());
}

void PanelSurface::placePanels() {
    if (size().isEmpty() || window()->isMinimized())
        return;
    const appearance::LayoutInput in = layoutInput();
    m_layout = appearance::layoutWindow(in);
    for (const appearance::PanelPlace& place : m_layout.panels) {
        placeWidgets(place.objectName, place.rect);
        if (place.panel == appearance::Panel::Preamble)
            for (const auto& [placeName, widget] : m_placed)
                if (placeName == place.objectName)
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
    for (const appearance::FontOverride& o : m_layout.fontOverrides) {
        if (auto* w = findChild<QWidget*>(QLatin1String(o.objectName))) {
            QFont f = w->font();
            f.setPointSize(o.pointSize);
            w->setFont(f);
        }
    }
    if (window()->isMaximized() && m_source.placedMaximised)
        m_source.placedMaximised();
    update();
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
