// The keys typed on the splash on their way to the main window's call box.
#include "app/keyboard_hand_over.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace corvalen::app {
namespace {

// Kept while the main window loads, they go into the call box in the order typed, before the keys
// that come after; those go in at once.
TEST(KeyboardHandOver, KeysKeptWhileTheWindowLoadsReachTheCallBoxInOrder) {
    KeyboardHandOver keys;
    const auto type = [&keys](Qt::Key key, const char* text) {
        const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QLatin1String(text));
        keys.keep(press);
    };
    type(Qt::Key_K, "k");
    type(Qt::Key_7, "7");
    EXPECT_EQ(keys.keptCount(), 2u);
    QLineEdit box;
    keys.deliverTo(&box);
    EXPECT_EQ(box.text(), QStringLiteral("k7"));
    type(Qt::Key_A, "a");
    EXPECT_EQ(box.text(), QStringLiteral("k7a"));
    EXPECT_EQ(keys.keptCount(), 0u);
}

// The splash goes only once another window has the keyboard: until then the window system still
// sends it the keys. Where it does not have the keyboard, it goes at once.
TEST(KeyboardHandOver, TheSplashGoesOnceAnotherWindowHasTheKeyboard) {
    QWidget splash;
    splash.show();
    splash.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    KeyboardHandOver keys;
    bool released = false;
    keys.releaseWhenKeyboardMoves(&splash, [&released] { released = true; });
    EXPECT_TRUE(testing::waitUntilIdle());
    EXPECT_FALSE(released);
    QWidget main;
    main.show();
    main.activateWindow();
    EXPECT_TRUE(testing::waitUntil([&released] { return released; }));

    KeyboardHandOver later;
    bool releasedAtOnce = false;
    later.releaseWhenKeyboardMoves(&splash, [&releasedAtOnce] { releasedAtOnce = true; });
    EXPECT_TRUE(releasedAtOnce);
}

} // namespace
} // namespace corvalen::app
