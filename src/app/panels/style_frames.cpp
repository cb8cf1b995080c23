#include "style_frames.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>

namespace corvalen::app {

namespace {

// The frame's corners are cut from a small frame of this many pixels a side, drawn antialiased.
constexpr int kSmallFrame = 9;
constexpr int kCorner = kSmallFrame / 2;

QImage smallFrame(const QColor& outline) {
    QImage small(kSmallFrame, kSmallFrame, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 0));
    painter.drawRoundedRect(QRectF(small.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    return small;
}

// The double arrow that opens what a menu bar or toolbar has no room for, `size` pixels square,
// pointing right, left or down.
QPixmap extensionArrow(int size, Qt::ArrowType direction, const QColor& colour) {
    QPixmap arrow(size, size);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, qMax(1.0, size / 8.0)));
    const qreal unit = size / 8.0;
    for (const qreal at : {2.0, 4.5}) {
        QPainterPath chevron;
        chevron.moveTo(at * unit, 1.5 * unit);
        chevron.lineTo((at + 1.5) * unit, 4 * unit);
        chevron.lineTo(at * unit, 6.5 * unit);
        painter.drawPath(chevron);
    }
    painter.end();
    if (direction == Qt::LeftArrow)
        return QPixmap::fromImage(arrow.toImage().mirrored(true, false));
    if (direction == Qt::DownArrow)
        return QPixmap::fromImage(arrow.toImage().transformed(QTransform().rotate(90)));
    return arrow;
}

QIcon extensionArrowIcon(Qt::ArrowType direction, const QColor& colour) {
    QIcon icon;
    for (const int size : {8, 16, 32})
        icon.addPixmap(extensionArrow(size, direction, colour));
    return icon;
}

} // namespace

StylePicturesWithoutPlugins::StylePicturesWithoutPlugins(const QString& baseStyle)
    : QProxyStyle(baseStyle),
      m_drawsGroupBoxFrames(baseStyle.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

void StylePicturesWithoutPlugins::drawComplexControl(ComplexControl control,
                                                     const QStyleOptionComplex* option, QPainter* painter,
                                                     const QWidget* widget) const {
    const auto* box =
        control == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox*>(option) : nullptr;
    if (!m_drawsGroupBoxFrames || !box || !(box->subControls & SC_GroupBoxFrame)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The frame begins under the title (and check box), as Fusion's does; the base draws the rest.
    QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    int titleBottom = -1;
    if (box->subControls & SC_GroupBoxLabel && !box->text.isEmpty())
        titleBottom = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget).bottom();
    if (box->subControls & SC_GroupBoxCheckBox)
        titleBottom =
            qMax(titleBottom, subControlRect(CC_GroupBox, box, SC_GroupBoxCheckBox, widget).bottom());
    if (titleBottom >= 0)
        frame.setTop(qMax(frame.top(), titleBottom + 1));
    drawGroupBoxFrame(*box, frame, *painter);
    QStyleOptionGroupBox rest(*box);
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

// A rounded frame in the window's own colours, a shade darker inside, as Fusion's frame picture
// looks. The main window's frames are large, and a rounded path is rasterised a pixel at a time
// along its outline (with the translucent shade blended over its whole inside, on worker threads):
// a quarter of the main window's first paint. So the outline is drawn as an antialiased rounded
// rectangle looks, its corners copied from a small one and its sides one-pixel rectangles, and the
// shade is the window colour darkened as the translucent one darkens it, filled opaque.
void StylePicturesWithoutPlugins::drawGroupBoxFrame(const QStyleOptionGroupBox& box, const QRect& frame,
                                                    QPainter& painter) const {
    const QColor window = box.palette.color(QPalette::Window);
    painter.save();
    if (box.features & QStyleOptionFrame::Flat) {
        painter.setPen(QPen(window.darker(140), 0));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.restore();
        return;
    }
    const QColor outline = window.darker(125);
    if (frame.width() < kSmallFrame || frame.height() < kSmallFrame) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(outline, 0));
        painter.setBrush(shadeOver(window));
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.restore();
        return;
    }
    painter.fillRect(frame.adjusted(1, 1, -1, -1), shadeOver(window));
    if (m_corners.isNull() || m_cornersOutline != outline.rgba()) {
        m_corners = smallFrame(outline);
        m_cornersOutline = outline.rgba();
    }
    const int far = kSmallFrame - kCorner; // where the small frame's far corners begin
    const QSize corner(kCorner, kCorner);
    painter.drawImage(frame.topLeft(), m_corners, QRect(QPoint(0, 0), corner));
    painter.drawImage(QPoint(frame.right() - kCorner + 1, frame.top()), m_corners,
                      QRect(QPoint(far, 0), corner));
    painter.drawImage(QPoint(frame.left(), frame.bottom() - kCorner + 1), m_corners,
                      QRect(QPoint(0, far), corner));
    painter.drawImage(QPoint(frame.right() - kCorner + 1, frame.bottom() - kCorner + 1), m_corners,
                      QRect(QPoint(far, far), corner));
    const int across = frame.width() - 2 * kCorner;
    const int down = frame.height() - 2 * kCorner;
    painter.fillRect(QRect(frame.left() + kCorner, frame.top(), across, 1), outline);
    painter.fillRect(QRect(frame.left() + kCorner, frame.bottom(), across, 1), outline);
    painter.fillRect(QRect(frame.left(), frame.top() + kCorner, 1, down), outline);
    painter.fillRect(QRect(frame.right(), frame.top() + kCorner, 1, down), outline);
    painter.restore();
}

// Fusion's picture darkens the inside by black at an alpha of 3 in 255.
QColor StylePicturesWithoutPlugins::shadeOver(const QColor& window) {
    const auto shaded = [](int c) { return c - (c * 3 + 127) / 255; };
    const QRgb rgb = window.rgb();
    return QColor(shaded(qRed(rgb)), shaded(qGreen(rgb)), shaded(qBlue(rgb)));
}

QIcon StylePicturesWithoutPlugins::standardIcon(StandardPixmap which, const QStyleOption* option,
                                                const QWidget* widget) const {
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const QColor colour = (option ? option->palette : QGuiApplication::palette()).color(QPalette::WindowText);
    if (which == SP_ToolBarHorizontalExtensionButton)
        return extensionArrowIcon(rightToLeft ? Qt::LeftArrow : Qt::RightArrow, colour);
    if (which == SP_ToolBarVerticalExtensionButton)
        return extensionArrowIcon(Qt::DownArrow, colour);
    return QProxyStyle::standardIcon(which, option, widget);
}

void drawStylePicturesWithoutPlugins(QApplication& app) {
    const QString styleName = QApplication::style()->name();
    if (styleName.isEmpty())
        return; // a style Qt's factory cannot make again is left as it is
    app.setStyle(new StylePicturesWithoutPlugins(styleName));
}

} // namespace corvalen::app
