#include "appearance/proportional_resize.h"

#include <gtest/gtest.h>

namespace {

using namespace corvalen::appearance;

// A window designed at 1200 by 900 with a few controls of different sizes and fonts; the minimum
// is the 96 dpi one.
class Resize : public testing::Test {
protected:
    struct Designed {
        QRectF rect;
        double pointSize;
    };
    const std::vector<Designed> controls{
        {QRectF(12, 18, 412, 192), 12}, {QRectF(446, 18, 414, 576), 10}, {QRectF(894, 820, 282, 45), 8.25}};
    ProportionalResize resize{QSizeF(1200, 900), minimumClientSize(96.0)};
};

TEST_F(Resize, HalvingTheWidthHalvesLeftAndWidthAndLeavesTopHeightAndFont) {
    for (const Designed& c : controls) {
        const ScaledControl s = resize.scale(c.rect, c.pointSize, QSizeF(600, 900), false);
        EXPECT_DOUBLE_EQ(s.rect.left(), c.rect.left() / 2);
        EXPECT_DOUBLE_EQ(s.rect.width(), c.rect.width() / 2);
        EXPECT_DOUBLE_EQ(s.rect.top(), c.rect.top());
        EXPECT_DOUBLE_EQ(s.rect.height(), c.rect.height());
        ASSERT_TRUE(s.pointSize);
        EXPECT_DOUBLE_EQ(*s.pointSize, c.pointSize);
    }
}

TEST_F(Resize, FontsFollowTheHeightOnlyAndNotWhenMaximised) {
    const QRectF box(446, 18, 414, 576);
    // A wide, low window and a narrow, tall one of the same height: the same font.
    EXPECT_DOUBLE_EQ(*resize.scale(box, 10, QSizeF(2400, 1350), false).pointSize, 15);
    EXPECT_DOUBLE_EQ(*resize.scale(box, 10, QSizeF(600, 1350), false).pointSize, 15);
    EXPECT_DOUBLE_EQ(*resize.scale(box, 10, QSizeF(1200, 450), false).pointSize, 7.0);
    // Maximised, the font is left as it is; the place still follows.
    const ScaledControl maximised = resize.scale(box, 10, QSizeF(2400, 1800), true);
    EXPECT_FALSE(maximised.pointSize);
    EXPECT_EQ(maximised.rect, QRectF(892, 36, 828, 1152));
    // A control without a font of its own gets none.
    EXPECT_FALSE(resize.scale(box, 0, QSizeF(1200, 900), false).pointSize);
}

TEST_F(Resize, NoFontFallsBelowSevenPoints) {
    // 8.25 points at 480/900 of the height would be 4.4.
    for (const Designed& c : controls)
        EXPECT_GE(*resize.scale(c.rect, c.pointSize, QSizeF(1200, 480), false).pointSize, 7.0);
    EXPECT_DOUBLE_EQ(*resize.scale(controls[2].rect, 8.25, QSizeF(1200, 480), false).pointSize, 7.0);
}

TEST_F(Resize, BelowTheMinimumSizeNothingShrinksFurther) {
    const QSizeF minimum = minimumClientSize(96.0);
    EXPECT_EQ(minimum, QSizeF(512, 480));
    for (const Designed& c : controls) {
        const ScaledControl atMinimum = resize.scale(c.rect, c.pointSize, minimum, false);
        const ScaledControl below = resize.scale(c.rect, c.pointSize, QSizeF(200, 100), false);
        EXPECT_EQ(below.rect, atMinimum.rect);
        EXPECT_EQ(below.pointSize, atMinimum.pointSize);
    }
    // Narrower than the minimum but tall: only the width is held.
    EXPECT_DOUBLE_EQ(resize.verticalFactor(QSizeF(200, 1800)), 2.0);
    EXPECT_DOUBLE_EQ(resize.horizontalFactor(QSizeF(200, 1800)), 512.0 / 1200);
}

TEST(ProportionalResize, ANothingDesignSizeLeavesTheControlsAsDesigned) {
    const ProportionalResize unrecorded(QSizeF(0, 0), QSizeF(512, 432));
    const ScaledControl s = unrecorded.scale(QRectF(10, 20, 30, 40), 12, QSizeF(1920, 1080), false);
    EXPECT_EQ(s.rect, QRectF(10, 20, 30, 40));
    EXPECT_DOUBLE_EQ(*s.pointSize, 12);
}

} // namespace
