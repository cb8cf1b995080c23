// The style's own pictures read without Qt's image-format plugins. Its own program: whether a
// plugin is loaded is a fact of the whole process, and the first test must see it untouched.
#include "app/panels/style_frames.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>

namespace corvalen::app {
namespace {

bool anyImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains("/imageformats/");
}

TEST(StylePictures, AWindowWithMenuBarAndGroupBoxDrawsWithoutLoadingImagePlugins) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_FALSE(anyImagePluginLoaded());
    readStylePicturesWithoutPlugins(*qApp);

    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QGroupBox(QStringLiteral("MEMBER INFO")));
    window.resize(300, 200);
    const QImage drawn = window.grab().toImage();
    EXPECT_FALSE(anyImagePluginLoaded());

    // The operator sees what Fusion draws when it reads its pictures itself.
    QPixmapCache::clear();
    const QImage qtsOwn = window.grab().toImage();
    ASSERT_FALSE(qtsOwn.isNull());
    EXPECT_TRUE(drawn == qtsOwn) << "the window looks other than with the pictures Qt reads itself";
}

TEST(StylePictures, TheExtensionArrowsAreQtsOwn) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    StylePicturesWithoutPlugins ours(QStringLiteral("fusion"));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QStyleOption* const options[] = {nullptr, &rightToLeft};
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const QStyleOption* option : options) {
            const QIcon expected = fusion->standardIcon(arrow, option, nullptr);
            const QIcon made = ours.standardIcon(arrow, option, nullptr);
            ASSERT_FALSE(made.isNull());
            EXPECT_EQ(made.availableSizes(), expected.availableSizes());
            for (const QSize size : expected.availableSizes())
                EXPECT_EQ(made.pixmap(size).toImage(), expected.pixmap(size).toImage())
                    << arrow << " " << size.width();
        }
    }
}

TEST(StylePictures, OtherStylesDrawTheirOwnFrames) {
    EXPECT_FALSE(readGroupBoxFrameAhead(QStringLiteral("windows")));
    EXPECT_TRUE(readGroupBoxFrameAhead(QStringLiteral("Fusion")));
}

} // namespace
} // namespace corvalen::app
