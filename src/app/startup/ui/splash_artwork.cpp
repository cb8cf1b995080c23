#include "splash_artwork.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace corvalen::app {

namespace {

QImage blank(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage radioTowerPicture(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 100.0, side / 100.0);

    // Waves first, so the tower stands in front of them.
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 3; ++ring) {
        const double r = 10 + ring * 9;
        p.setPen(QPen(QColor(200, 40, 40, 230 - ring * 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(50 - r, 16 - r, 2 * r, 2 * r), 25 * 16, 130 * 16);
    }

    const QColor steel(40, 50, 70);
    p.setPen(QPen(steel, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF top(50, 18);
    const QPointF left(30, 96);
    const QPointF right(70, 96);
    p.drawLine(top, left);
    p.drawLine(top, right);
    // Cross bracing: each level joins the two legs, and the diagonals join the levels.
    p.setPen(QPen(steel, 1.4));
    double lastY = 18;
    for (double y = 30; y <= 96; y += 13) {
        const double half = (y - 18) * 20.0 / 78.0;
        const double lastHalf = (lastY - 18) * 20.0 / 78.0;
        p.drawLine(QPointF(50 - half, y), QPointF(50 + half, y));
        p.drawLine(QPointF(50 - lastHalf, lastY), QPointF(50 + half, y));
        p.drawLine(QPointF(50 + lastHalf, lastY), QPointF(50 - half, y));
        lastY = y;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(top, 3.5, 3.5);
    return image;
}

QImage globePicture(int side) {
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 100.0, side / 100.0);
    const QPointF centre(50, 50);
    const double r = 34;

    QRadialGradient sea(QPointF(40, 38), r * 1.4);
    sea.setColorAt(0, QColor(120, 180, 240));
    sea.setColorAt(1, QColor(20, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(centre, r, r);

    // Land as a few soft shapes, kept inside the globe.
    QPainterPath globe;
    globe.addEllipse(centre, r, r);
    p.setClipPath(globe);
    p.setBrush(QColor(70, 150, 80));
    p.drawEllipse(QRectF(26, 26, 24, 18));
    p.drawEllipse(QRectF(34, 40, 12, 26));
    p.drawEllipse(QRectF(56, 30, 22, 14));
    p.drawEllipse(QRectF(60, 44, 12, 20));
    p.setClipping(false);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (double w : {r * 0.35, r * 0.75})
        p.drawEllipse(centre, w, r);
    p.drawLine(QPointF(50, 50 - r), QPointF(50, 50 + r));
    for (double y : {-0.5, 0.0, 0.5}) {
        const double half = r * std::sqrt(1 - y * y);
        p.drawLine(QPointF(50 - half, 50 + y * r), QPointF(50 + half, 50 + y * r));
    }
    p.setPen(QPen(QColor(20, 40, 90), 2));
    p.drawEllipse(centre, r, r);

    // The net's signal going round the world.
    p.setPen(QPen(QColor(200, 40, 40, 200), 2.5, Qt::DashLine, Qt::RoundCap));
    p.drawEllipse(centre, r + 9, r + 9);
    return image;
}

} // namespace corvalen::app
