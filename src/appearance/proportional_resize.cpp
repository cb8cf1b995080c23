/*
 * Turns the twip minimum into pixels and scales a control's recorded rectangle and font by the
 * ratio of the window's inside size to its designed size, with each side first held at no less
 * than that minimum.
 */
#include "proportional_resize.h"

#include "window_layout.h"

#include <algorithm>

namespace corvalen::appearance {

QSizeF minimumClientSize(double logicalDpi) {
    return {twipsToPixels(kMinimumWidthTwips, logicalDpi), twipsToPixels(kMinimumHeightTwips, logicalDpi)};
}

ProportionalResize::ProportionalResize(QSizeF designSize, QSizeF minimum)
    : m_design(designSize), m_minimum(minimum) {}

// A design size of nothing (a window recorded before it was shown) leaves the controls as
// designed rather than dividing by zero.
double ProportionalResize::horizontalFactor(QSizeF size) const {
    if (m_design.width() <= 0)
        return 1.0;
    // Below the minimum the factor stops falling: with a design width of 800 and a minimum of 512,
    // a 400-wide window still gives 512 / 800 = 0.64.
    return std::max(size.width(), m_minimum.width()) / m_design.width();
}

double ProportionalResize::verticalFactor(QSizeF size) const {
    if (m_design.height() <= 0)
        return 1.0;
    return std::max(size.height(), m_minimum.height()) / m_design.height();
}

ScaledControl ProportionalResize::scale(const QRectF& designed, double designedPointSize, QSizeF size,
                                        bool maximised) const {
    const double fx = horizontalFactor(size);
    const double fy = verticalFactor(size);
    ScaledControl out;
    out.rect = {designed.left() * fx, designed.top() * fy, designed.width() * fx, designed.height() * fy};
    // The font follows the vertical factor only, floored at kSmallestPointSize. A designed size of
    // 0 or a maximised window leaves pointSize empty, so the font stays.
    if (!maximised && designedPointSize > 0)
        out.pointSize = std::max(kSmallestPointSize, designedPointSize * fy);
    return out;
}

} // namespace corvalen::appearance
