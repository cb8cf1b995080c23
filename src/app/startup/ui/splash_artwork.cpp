/*
 * Draws the splash's two logos in code, each onto a square transparent image of the side asked
 * for. Both pictures scale the painter by side / 100, so every coordinate below lies on a 100 by
 * 100 grid, whatever the size. Layers are painted back to front: the tower's waves before its
 * legs, the globe's sea before its land, grid and outline.
 */
#include "splash_artwork.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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
    const QPointF top(50, 34);
    p.setBrush(Qt::NoBrush);
    // Arcs run from 25° for 130° (Qt counts sixteenths of a degree). Radii go 9, 17, 25 and alpha
    // 230, 170, 110, so outer waves fade.
    for (int ring = 0; ring < 3; ++ring) {
        const double r = 9 + ring * 8;
        p.setPen(QPen(QColor(200, 40, 40, 230 - ring * 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), 25 * 16, 130 * 16);
    }

    const QColor steel(40, 50, 70);
    const double foot = 96;
    const double spread = 20; // half the tower's width at its foot
    // Grows linearly from 0 at the apex (y 34) to 20 at the foot (y 96); at y 65 it gives 31 × 20
    // / 62 = 10.
    auto halfWidthAt = [&](double y) { return (y - top.y()) * spread / (foot - top.y()); };
    p.setPen(QPen(steel, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(top, QPointF(50 - spread, foot));
    p.drawLine(top, QPointF(50 + spread, foot));
    // Cross bracing: each level joins the two legs, and the diagonals join the levels.
    p.setPen(QPen(steel, 1.4));
    double lastY = top.y();
    // Levels fall at 44, about 54.3, 64.7, 75, 85.3 and 95.7. The +0.5 absorbs rounding in the
    // repeated sums. On the first level lastY is the apex, so both diagonals start there.
    for (double y = top.y() + 10; y <= foot + 0.5; y += 31.0 / 3) {
        const double half = halfWidthAt(y);
        const double lastHalf = halfWidthAt(lastY);
        p.drawLine(QPointF(50 - half, y), QPointF(50 + half, y));
        p.drawLine(QPointF(50 - lastHalf, lastY), QPointF(50 + half, y));
        p.drawLine(QPointF(50 + lastHalf, lastY), QPointF(50 - half, y));
        lastY = y;
    }
    // The red light goes on last, covering where the legs meet.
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

    // The gradient's centre sits up and left of the globe's, giving it a highlight.
    QRadialGradient sea(QPointF(40, 38), r * 1.4);
    sea.setColorAt(0, QColor(120, 180, 240));
    sea.setColorAt(1, QColor(20, 70, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(centre, r, r);

    // Land as a few soft shapes, kept inside the globe.
    QPainterPath globe;
    globe.addEllipse(centre, r, r);
    // Clipping trims any polygon point that falls outside the circle.
    p.setClipPath(globe);
    p.setBrush(QColor(70, 150, 80));
    const QPolygonF northAmerica{{22, 30}, {34, 22}, {48, 24}, {46, 34},
                                 {38, 42}, {34, 50}, {28, 44}, {20, 40}};
    const QPolygonF southAmerica{{36, 54}, {46, 56}, {48, 64}, {42, 78}, {38, 82}, {36, 70}};
    const QPolygonF europeAfrica{{58, 24}, {70, 22}, {74, 32}, {68, 38}, {76, 48},
                                 {72, 66}, {64, 72}, {60, 58}, {56, 46}, {60, 36}};
    for (const QPolygonF& land : {northAmerica, southAmerica, europeAfrica})
        p.drawPolygon(land);
    p.setClipping(false);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (double w : {r * 0.35, r * 0.75})
        p.drawEllipse(centre, w, r);
    p.drawLine(QPointF(50, 50 - r), QPointF(50, 50 + r));
    for (double y : {-0.5, 0.0, 0.5}) {
        // The chord's half-length puts its ends on the circle: at y 0.5 it is 34 × 0.866 ≈ 29.4.
        const double half = r * std::sqrt(1 - y * y);
        p.drawLine(QPointF(50 - half, 50 + y * r), QPointF(50 + half, 50 + y * r));
    }
    p.setPen(QPen(QColor(20, 40, 90), 2));
    p.drawEllipse(centre, r, r);

    // The net's signal going round the world.
    p.setPen(QPen(QColor(200, 40, 40, 200), 2.5, Qt::DashLine, Qt::RoundCap));
    // Radius 43 keeps the ring, pen included, inside the 100-unit grid.
    p.drawEllipse(centre, r + 9, r + 9);
    return image;
}

} // namespace corvalen::app
