/*
 * Paints pictures with QPainter onto a new image each call. canvas gives every picture its
 * vertical two-colour gradient. christmasFrame draws one of three animation frames of a lit tree
 * in falling snow. aboutPicture draws a lattice mast with signal arcs, and candlePicture a candle
 * with a halo.
 */
#include "artwork.h"

#include <array>
#include <cmath>
#include <numbers>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace corvalen::reminders {

namespace {

// A w by h image, filled from `top` at y 0 to `bottom` at y h.
QImage canvas(int w, int h, const QColor& top, const QColor& bottom) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    return image;
}

} // namespace

QImage christmasFrame(int frame) {
    const int w = 320;
    const int h = 360;
    QImage image = canvas(w, h, QColor(10, 20, 60), QColor(40, 60, 120));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 250));
    // The ellipse's centre lies 120 pixels below the image, and with a vertical radius of 170 its
    // top reaches y 310, so only a low hump of snow shows.
    p.drawEllipse(QPointF(w / 2.0, h + 120.0), 260, 170); // the snowy ground

    p.setBrush(QColor(90, 55, 25));
    // The trunk is drawn first, so the lowest tier, whose base ends at y 310, covers all but its
    // bottom 10 pixels.
    p.drawRect(QRectF(w / 2.0 - 14, 280, 28, 40)); // trunk
    p.setBrush(QColor(20, 110, 45));
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers start at y 60, 130 and 200, with half widths 60, 90 and 120. Each is 110 tall, so
        // each tier overlaps the one above.
        const double top = 60 + tier * 70;
        const double half = 60 + tier * 30;
        QPainterPath triangle;
        triangle.moveTo(w / 2.0, top);
        triangle.lineTo(w / 2.0 + half, top + 110);
        triangle.lineTo(w / 2.0 - half, top + 110);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }

    // The star on top, brighter in the middle frame.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 8 : 20;
        // Ten points alternate between outer radius 20 and inner radius 8, 36 degrees apart. The
        // first point is straight up, because y grows downwards. This makes a five-pointed star
        // centred at (160, 52).
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(w / 2.0 + r * std::cos(a), 52 + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setBrush(frame == 1 ? QColor(255, 240, 120) : QColor(240, 200, 40));
    p.drawPath(star);

    // Lights: each of the three colours glows in its own frame.
    const std::array<QColor, 3> colours = {QColor(230, 40, 40), QColor(250, 210, 40), QColor(60, 140, 250)};
    const std::array<QPointF, 12> lights = {{{160, 110},
                                             {135, 150},
                                             {185, 155},
                                             {150, 200},
                                             {120, 215},
                                             {200, 205},
                                             {170, 240},
                                             {110, 270},
                                             {140, 285},
                                             {195, 275},
                                             {225, 290},
                                             {90, 300}}};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const QColor c = colours[i % 3];
        // Light i glows when i % 3 equals the frame, so frames 0, 1 and 2 light the red, yellow
        // and blue lights in turn. A frame outside 0 to 2 lights none and leaves the star dim.
        const bool lit = static_cast<int>(i % 3) == frame;
        if (lit) {
            QRadialGradient glow(lights[i], 14);
            glow.setColorAt(0, c);
            glow.setColorAt(1, Qt::transparent);
            p.setBrush(glow);
            p.drawEllipse(lights[i], 14, 14);
        }
        // The bulb is drawn over any glow: lighter when lit, much darker when not.
        p.setBrush(lit ? c.lighter(130) : c.darker(220));
        p.drawEllipse(lights[i], 5, 5);
    }

    // Snowflakes, each falling a few pixels per frame.
    p.setBrush(Qt::white);
    for (int i = 0; i < 40; ++i) {
        const double x = (i * 73) % w;
        // Each flake has a fixed x and moves 9 pixels down per frame, wrapping at the bottom. For
        // example, flake 3 sits at x 219 with y 33 in frame 0 and y 51 in frame 2.
        const double y = std::fmod((i * 131) % h + frame * 9.0, static_cast<double>(h));
        p.drawEllipse(QPointF(x, y), 2.0, 2.0);
    }
    return image;
}

QImage aboutPicture() {
    const int w = 280;
    const int h = 200;
    QImage image = canvas(w, h, QColor(250, 250, 255), QColor(200, 215, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The mast: a lattice of two legs and cross braces.
    const QPointF tip(w / 2.0, 40);
    const QPointF left(w / 2.0 - 36, h - 20);
    const QPointF right(w / 2.0 + 36, h - 20);
    p.setPen(QPen(QColor(60, 60, 80), 3));
    p.drawLine(tip, left);
    p.drawLine(tip, right);
    p.setPen(QPen(QColor(60, 60, 80), 1.5));
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        const QPointF l = tip + (left - tip) * t;
        const QPointF r = tip + (right - tip) * t;
        // nl and nr are one sixth further down the legs, so each pass draws a rung and two
        // diagonals to the next rung. The last pass (t = 5/6) reaches the base.
        const QPointF nl = tip + (left - tip) * (t + 1 / 6.0);
        const QPointF nr = tip + (right - tip) * (t + 1 / 6.0);
        p.drawLine(l, r);
        p.drawLine(l, nr);
        p.drawLine(r, nl);
    }
    // The signal: arcs on both sides of the tip.
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 3; ++i) {
        const double r = 14.0 * i;
        const QRectF box(tip.x() - r, tip.y() - r, 2 * r, 2 * r);
        // Angles are in sixteenths of a degree: one arc runs from -40 to +40 degrees on the right
        // of the tip, the other from 140 to 220 degrees on the left. The radii are 14, 28 and 42.
        p.drawArc(box, -40 * 16, 80 * 16);
        p.drawArc(box, 140 * 16, 80 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(tip, 5, 5);
    return image;
}

QImage candlePicture() {
    const int w = 160;
    const int h = 200;
    QImage image = canvas(w, h, QColor(30, 25, 40), QColor(70, 60, 80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient halo(QPointF(w / 2.0, 60), 60);
    // The halo fades from a half-transparent warm colour at (80, 60) to fully transparent at
    // radius 60, so the background shows through it.
    halo.setColorAt(0, QColor(255, 220, 140, 160));
    halo.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(w / 2.0, 60), 60, 60);
    p.setBrush(QColor(245, 240, 225));
    p.drawRoundedRect(QRectF(w / 2.0 - 18, 85, 36, 95), 4, 4);
    QPainterPath flame;
    flame.moveTo(w / 2.0, 35);
    // Two mirrored cubic curves run from the tip at y 35 down to the flame's base at y 80,
    // widening to about 14 pixels either side on the way.
    flame.cubicTo(w / 2.0 + 14, 60, w / 2.0 + 10, 78, w / 2.0, 80);
    flame.cubicTo(w / 2.0 - 10, 78, w / 2.0 - 14, 60, w / 2.0, 35);
    p.setBrush(QColor(255, 190, 60));
    p.drawPath(flame);
    p.setPen(QPen(QColor(40, 30, 20), 2));
    // The wick is drawn last, so it crosses the flame's base and the candle's top edge at y 85.
    p.drawLine(QPointF(w / 2.0, 78), QPointF(w / 2.0, 86));
    return image;
}

} // namespace corvalen::reminders
