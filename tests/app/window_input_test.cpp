// The main window used as an operator uses it: fast clicks, double clicks, long texts, typing
// while a list has the focus, clicks during the search-results flash.
#include "main_window_fixture.h"
#include "session/ui/picture_box.h"
#include "support/wait.h"

#include <functional>
#include <gmock/gmock.h>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QTimer>

using ::testing::ElementsAre;

namespace corvalen {
namespace {

// Drives the real main window through QTest as an operator would, with three members written to
// the station file before each test. The window opens for a 1280x1024 screen, is resized to
// 1200x740 and shown, and each test waits for it to be exposed before clicking or typing. Several
// tests take placeOfEveryControl before and after an action, so any control that shifts or resizes
// fails the comparison. Others check where key presses end up, how quick clicks are counted, the
// timing of the search-results flash and the size of the picture.
class WindowInputTest : public ::testing::Test, protected testing::MainWindowFixture {
protected:
    void SetUp() override {
        testing::writeStationFile(home.folders.stationFile(),
                                  {testing::member("W1AW", "HIRAM", "", "NEWINGTON CT", "11/01/2026"),
                                   testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "11/02/2026"),
                                   testing::member("W6CAB", "CAL", "", "FRESNO CA", "11/07/2026")});
        afterFirstRun(false);
        open(QSize(1280, 1024));
        window->resize(1200, 740);
        window->show();
        // A failed ASSERT here stops SetUp, and gtest then skips the test body, so no test runs
        // against a window that was never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Where every named control of the window stands, in window coordinates.
    QMap<QString, QRect> placeOfEveryControl() const {
        QMap<QString, QRect> places;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Unnamed widgets and Qt's own "qt_" children are left out, so the map holds only the
            // window's named controls. QMap::insert overwrites, so a name used twice keeps only
            // its last widget.
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                places.insert(w->objectName(), QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()));
        }
        return places;
    }

    // What a quick second click delivers to a widget: the first click, then a double-click event
    // in place of the second press, then its release.
    static void quickDoubleClick(QWidget* w, Qt::MouseButton button, QPoint at = {}) {
        QTest::mouseClick(w, button, {}, at);
        QTest::mouseDClick(w, button, {}, at);
        QTest::mouseRelease(w, button, {}, at);
    }

    QString status() const { return child<QLabel>("lblStatus")->text(); }
};

// Every menu and menu entry is reached from the keyboard: each has an access key, and no two on one
// menu share it.
TEST_F(WindowInputTest, EveryMenuEntryHasItsOwnAccessKey) {
    open();
    // The lambda calls itself for each submenu, so it must be held in a std::function that it can
    // capture and name.
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                            const QString& where) {
        QMap<QChar, QString> taken;
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            const QString text = a->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            // Inside a void lambda, ASSERT returns from the current call only, so one entry
            // without a key ends the check of its own menu level.
            ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << "no access key: " << text.toStdString();
            // The key is upper-cased so that "&file" and "&File" count as the same key. For
            // "&File", amp is 0 and the key is 'F'.
            const QChar key = text.at(amp + 1).toUpper();
            EXPECT_FALSE(taken.contains(key))
                << where.toStdString() << ": " << text.toStdString() << " and "
                << taken.value(key).toStdString() << " share " << key.toLatin1();
            taken.insert(key, text);
            // A submenu gets its own empty map through the recursive call, so keys only have to be
            // unique within one menu.
            if (a->menu())
                check(a->menu()->actions(), text);
        }
    };
    check(window->menuBar()->actions(), QStringLiteral("menu bar"));
}

TEST_F(WindowInputTest, EveryQuickClickOnTheTrafficCountCounts) {
    auto* traffic = child<QLabel>("lblTraffic");
    quickDoubleClick(traffic, Qt::LeftButton);
    quickDoubleClick(traffic, Qt::LeftButton);
    // Each quickDoubleClick delivers a click and then a double-click, and both count. Two of them
    // make 4, and one right-button pair takes the count back down to 2.
    EXPECT_EQ(traffic->text(), QStringLiteral("4"));
    EXPECT_EQ(window->net().traffic(), 4);
    quickDoubleClick(traffic, Qt::RightButton);
    EXPECT_EQ(traffic->text(), QStringLiteral("2"));
}

TEST_F(WindowInputTest, ACallTypedAfterADoubleClickInAListIsLogged) {
    enter(QStringLiteral("W1AW"));
    auto* lst1 = child<QAbstractItemView>("lst1");
    // The double-click lands on the centre of the first row, and the focus is expected to go back
    // to the call box.
    quickDoubleClick(lst1->viewport(), Qt::LeftButton, lst1->visualRect(lst1->model()->index(0, 0)).center());
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("TxtChkin"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k1abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM   NEWINGTON CT"),
                                           QStringLiteral(" K1ABC BOB   ROCKPORT ME")));
}

TEST_F(WindowInputTest, KeysTypedWhileAListHasTheFocusGoToTheCallBox) {
    for (const char* name : {"lst1", "lstNF", "lstSG", "lstDS"}) {
        SCOPED_TRACE(name);
        auto* list = child<QAbstractItemView>(name);
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("w6"));
        // Alt+S must not add an 's' to the box, so the box still reads "w6".
        QTest::keyClick(list, Qt::Key_S, Qt::AltModifier); // a menu's access key is no letter of a call
        EXPECT_EQ(child<QLineEdit>("TxtChkin")->text(), QStringLiteral("w6"));
        child<QLineEdit>("TxtChkin")->clear();
    }
    child<QListWidget>("lstSG")->setFocus();
    QTest::keyClicks(child<QListWidget>("lstSG"), QStringLiteral("w6cab"));
    // Return pressed while the list has the focus logs the call typed into the box, which gives
    // exactly one line in lst1.
    QTest::keyClick(child<QListWidget>("lstSG"), Qt::Key_Return);
    EXPECT_EQ(lines("lst1").size(), 1);
}

// The preamble panel is read, not typed into: calls typed while its options or its text have the
// focus are logged, until the operator clicks into the text to edit it.
TEST_F(WindowInputTest, CallsTypedInThePreamblePanelAreLoggedUntilTheOperatorEditsTheText) {
    auto* text = child<QTextEdit>("rtfInfo");
    const QString shown = text->toPlainText();
    child<QWidget>("optPreamble")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("w1aw"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    text->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(text, QStringLiteral("k1abc"));
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    text->setFocus(Qt::TabFocusReason);
    // While the text is only being read, keypad plus counts one item of traffic and leaves the
    // text unchanged.
    QTest::keyClick(text, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W1AW HIRAM   NEWINGTON CT"),
                                           QStringLiteral(" K1ABC BOB   ROCKPORT ME")));
    EXPECT_EQ(window->net().traffic(), 1);
    EXPECT_EQ(text->toPlainText(), shown);

    // Clicking into the text starts editing. The cursor sits at the start, so "w6cab+" is inserted
    // in front of the shown text and the traffic count stays at 1.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClicks(text, QStringLiteral("w6cab"));
    QTest::keyClick(text, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("w6cab+") + shown);
    EXPECT_EQ(window->net().traffic(), 1);
    EXPECT_EQ(lines("lst1").size(), 2);
}

TEST_F(WindowInputTest, ALongStatusTextNeitherWidensTheWindowNorMovesAControl) {
    const QMap<QString, QRect> before = placeOfEveryControl();
    const int width = window->width();
    // Sixty K's make an invalid call, and the status line becomes long enough to test the layout.
    enter(QStringLiteral("K").repeated(60));
    ASSERT_TRUE(testing::waitUntilIdle()); // the layout the new text asks for takes a few rounds of events
    EXPECT_TRUE(status().endsWith(QStringLiteral("  INVALID CALL")));
    EXPECT_EQ(window->width(), width);
    // The minimum width must still fit the 1280-wide screen the window was opened for.
    EXPECT_LE(window->minimumSizeHint().width(), 1280);
    EXPECT_EQ(placeOfEveryControl(), before);
    ASSERT_TRUE(
        window->grab().save(testing::testOutputFolder() + QStringLiteral("/main_window_long_status.png")));
}

TEST_F(WindowInputTest, TheSearchFlashMovesNothingAndLeavesTheSuggestionsClickable) {
    const QMap<QString, QRect> before = placeOfEveryControl();
    enter(QStringLiteral("K9CAB"));
    const QTimer& flash = window->checkIn().flashTimer();
    ASSERT_TRUE(flash.isActive());
    EXPECT_EQ(flash.interval(), 125);
    int highlighted = 0;
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(flash.isActive());
        // The flash is stepped by hand, ten times. Half of the steps highlight the frame, and
        // after the tenth step the timer has stopped.
        window->checkIn().flashStep();
        highlighted += child<QGroupBox>("FraSearch")->autoFillBackground() ? 1 : 0;
        EXPECT_TRUE(child<QGroupBox>("FraSearch")->isVisible());
        EXPECT_EQ(placeOfEveryControl(), before) << "step " << step;
    }
    EXPECT_EQ(highlighted, 5);
    EXPECT_FALSE(flash.isActive());

    // Clicks while the real timer flashes the frame land on the suggestion.
    enter(QStringLiteral("N0CAB"));
    // W6CAB is looked up by its text, because its row in the suggestions depends on the call that
    // was searched.
    const int row = static_cast<int>(lines("lstSG").lastIndexOf(QStringLiteral("W6CAB")));
    ASSERT_GE(row, 0);
    // The test waits until the real timer has highlighted the frame, so the click falls inside the
    // flash.
    ASSERT_TRUE(testing::waitUntil([&] { return child<QGroupBox>("FraSearch")->autoFillBackground(); }));
    ASSERT_TRUE(flash.isActive()) << "the click must land while the frame flashes";
    clickItem("lstSG", row);
    EXPECT_THAT(lines("lst1"), ElementsAre(QStringLiteral(" W6CAB CAL   FRESNO CA")));

    ASSERT_TRUE(testing::waitUntil([&] { return !flash.isActive(); }));
    // Once the earlier flash is over, the option is turned off, and a new unknown call must not
    // start the timer.
    window->optionAction(app::Option::DisableWindowFlash)->trigger();
    enter(QStringLiteral("K9ABD"));
    EXPECT_FALSE(flash.isActive());
}

TEST_F(WindowInputTest, EveryPictureIsDrawnByOneSizeRule) {
    QImage picture(300, 360, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 160));
    ASSERT_TRUE(picture.save(home.folders.pictureOf(QStringLiteral("K1ABC"))));
    ASSERT_TRUE(picture.save(home.folders.pictureOf(QStringLiteral("W1AW"))));
    auto* image = child<session::PictureBox>("Image1");
    // Entering the first picture of the run sets the size rule, and every later picture must match
    // it.
    enter(QStringLiteral("K1ABC")); // the first picture of the run
    ASSERT_FALSE(image->isHidden());
    const QRect first = image->pictureRect();
    enter(QStringLiteral("W1AW"));
    // Clicking row 0 shows K1ABC's picture again, and it must be drawn in the same rectangle as
    // the first time.
    clickItem("lst1", 0);
    EXPECT_EQ(image->pictureRect(), first);
    EXPECT_GT(first.height(), 240);
    // The source picture is 300x360, so a rectangle 250 wide must be 300 high, give or take one
    // pixel.
    EXPECT_NEAR(first.width() * 360.0 / 300.0, first.height(), 1.0); // proportions kept, to the pixel
}

} // namespace
} // namespace corvalen
