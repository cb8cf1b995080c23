// The style's own pictures drawn without Qt's image-format plugins. Its own program: whether a
// plugin is loaded is a fact of the whole process, and the first test must see it untouched.
#include "app/panels/style_frames.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>

namespace corvalen::app {
namespace {

bool anyImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains("/imageformats/");
}

// A titled group box with a line inside, drawn by `style` alone.
QImage groupBoxIn(QStyle& style, bool flat = false) {
    QGroupBox box(QStringLiteral("MEMBER INFO"));
    box.setFlat(flat);
    box.setStyle(&style);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(QStringLiteral("K7ABE")));
    box.resize(200, 120);
    return box.grab().toImage();
}

int pixelsOtherThan(const QImage& image, const QRect& area, QRgb colour) {
    int others = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            others += image.pixel(x, y) != colour;
    return others;
}

TEST(StylePictures, AWindowWithMenuBarAndGroupBoxDrawsWithoutLoadingImagePlugins) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_FALSE(anyImagePluginLoaded());
    drawStylePicturesWithoutPlugins(*qApp);

    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QGroupBox(QStringLiteral("MEMBER INFO")));
    window.resize(300, 200);
    EXPECT_FALSE(window.grab().toImage().isNull());
    EXPECT_FALSE(anyImagePluginLoaded());
}

// The frame is where Fusion puts it: around the contents, under the title; the title is drawn.
TEST(StylePictures, TheGroupBoxFrameSurroundsTheContentsUnderItsTitle) {
    StylePicturesWithoutPlugins ours(QStringLiteral("fusion"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    const QImage drawn = groupBoxIn(ours);
    const QImage qtsOwn = groupBoxIn(*fusion);
    const QRgb background = drawn.pixel(drawn.width() / 2, drawn.height() - 30);
    // Each side of the frame: a column or row of pixels that differ from the background.
    const int mid = drawn.height() / 2 + 10;
    for (const QRect side : {QRect(0, mid, 2, 1), QRect(drawn.width() - 2, mid, 2, 1),
                             QRect(drawn.width() / 2, drawn.height() - 2, 1, 2)})
        EXPECT_GT(pixelsOtherThan(drawn, side, background), 0) << side.x() << "," << side.y();
    // The title in its place, the frame's top beside it as near as Fusion's own.
    const QRect title(0, 0, drawn.width(), 14);
    EXPECT_GT(pixelsOtherThan(drawn, title, background), 20);
    EXPECT_EQ(drawn.copy(title), qtsOwn.copy(title)) << "the title is drawn other than Fusion draws it";
}

// The frame drawn in pieces looks as the rounded, shaded frame drawn whole with antialiasing, at
// sizes around those where the corners meet.
TEST(StylePictures, TheFrameInPiecesLooksAsTheRoundedFrameDrawnWhole) {
    StylePicturesWithoutPlugins ours(QStringLiteral("fusion"));
    const QColor window(0xd8, 0xe4, 0xf0);
    for (const QSize size : {QSize(8, 8), QSize(9, 9), QSize(10, 31), QSize(240, 120)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QStyleOptionGroupBox box;
        box.palette.setColor(QPalette::Window, window);
        box.rect = QRect(QPoint(3, 3), size);
        box.subControls = QStyle::SC_GroupBoxFrame;
        QImage drawn(size + QSize(6, 6), QImage::Format_RGB32);
        drawn.fill(window);
        {
            QPainter painter(&drawn);
            ours.drawComplexControl(QStyle::CC_GroupBox, &box, &painter, nullptr);
        }
        QImage whole(drawn.size(), QImage::Format_RGB32);
        whole.fill(window);
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(window.darker(125), 0));
            painter.setBrush(QColor(0, 0, 0, 3));
            painter.drawRoundedRect(QRectF(box.rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        int apart = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = whole.pixel(x, y);
                apart += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                         std::abs(qBlue(a) - qBlue(b)) > 1;
            }
        EXPECT_EQ(apart, 0);
    }
}

TEST(StylePictures, AFlatGroupBoxHasALineAndNoSides) {
    StylePicturesWithoutPlugins ours(QStringLiteral("fusion"));
    const QImage drawn = groupBoxIn(ours, true);
    const QRgb background = drawn.pixel(drawn.width() / 2, drawn.height() - 30);
    EXPECT_EQ(pixelsOtherThan(drawn, QRect(0, 40, 2, drawn.height() - 40), background), 0);
    EXPECT_EQ(pixelsOtherThan(drawn, QRect(drawn.width() / 2, drawn.height() - 2, 1, 2), background), 0);
}

// Another style draws its frame without pictures, and draws it as it always did.
TEST(StylePictures, OtherStylesDrawTheirOwnFrames) {
    StylePicturesWithoutPlugins ours(QStringLiteral("windows"));
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("windows")));
    EXPECT_EQ(groupBoxIn(ours), groupBoxIn(*windows));
}

TEST(StylePictures, TheExtensionArrowsPointWhereTheHiddenItemsAre) {
    StylePicturesWithoutPlugins ours(QStringLiteral("fusion"));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QSize size(16, 16);
    const QImage right = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr)
                             .pixmap(size)
                             .toImage();
    const QImage left = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft, nullptr)
                            .pixmap(size)
                            .toImage();
    const QImage down =
        ours.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, nullptr, nullptr).pixmap(size).toImage();
    ASSERT_EQ(right.size(), size);
    EXPECT_GT(pixelsOtherThan(right, right.rect(), qRgba(0, 0, 0, 0)), 10);
    EXPECT_EQ(left, right.mirrored(true, false));
    EXPECT_EQ(down, right.transformed(QTransform().rotate(90)));
    EXPECT_NE(down, right);
}

} // namespace
} // namespace corvalen::app
