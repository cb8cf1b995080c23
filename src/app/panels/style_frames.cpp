#include "style_frames.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>

namespace corvalen::app {

namespace {

// A rounded frame in the window's own colours, a shade darker inside, as Fusion's frame picture looks.
void drawGroupBoxFrame(const QStyleOptionGroupBox& box, const QRect& frame, QPainter& painter) {
    const QColor window = box.palette.color(QPalette::Window);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (box.features & QStyleOptionFrame::Flat) {
        painter.setPen(window.darker(140));
        painter.drawLine(frame.topLeft(), frame.topRight());
    } else {
        painter.setPen(window.darker(125));
        painter.setBrush(QColor(0, 0, 0, 3));
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    painter.restore();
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
