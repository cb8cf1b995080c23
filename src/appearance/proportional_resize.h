#pragma once

#include "smallest_font.h"

#include <optional>
#include <QRectF>
#include <QSizeF>

namespace corvalen::appearance {

// Keeps the main window's controls in proportion: each control's place was recorded at the
// window's designed inside size, and follows the window's width (left and width) and height (top
// and height). Fonts follow the height alone, and only while the window is not maximised.

// The smallest inside size the layout follows, in twips (1440 to the inch; 512 by 480 pixels at
// 96 dpi). Its width is half the smallest screen the net uses (1024 pixels), so the window still
// shares such a screen side by side, and there the 2% of the width the right column keeps from
// the window's edge is more than the 120-twip margin. Its height keeps the check-in panel's top,
// at 1.97% of the height, a pixel clear of the painted rectangle's top line (at up to 192 dpi).
// The window should also refuse to shrink below it.
inline constexpr double kMinimumWidthTwips = 7680.0;
inline constexpr double kMinimumHeightTwips = 7200.0;

QSizeF minimumClientSize(double logicalDpi);

struct ScaledControl {
    QRectF rect;
    std::optional<double> pointSize; // empty: the font stays as it is
};

class ProportionalResize {
public:
    // designSize: the window's inside size when the places were recorded; minimum: the size below
    // which the controls shrink no further.
    ProportionalResize(QSizeF designSize, QSizeF minimum);

    // The horizontal and vertical factors for a window of this inside size.
    double horizontalFactor(QSizeF size) const;
    double verticalFactor(QSizeF size) const;

    // A control recorded at `designed`, with the font size `designedPointSize` (0 for a control
    // without a font of its own), in a window of inside size `size`.
    ScaledControl scale(const QRectF& designed, double designedPointSize, QSizeF size, bool maximised) const;

private:
    QSizeF m_design;
    QSizeF m_minimum;
};

} // namespace corvalen::appearance
