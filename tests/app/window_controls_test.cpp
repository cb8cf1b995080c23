// The main window's table of controls, through which its appearance and its layout reach them.
#include "appearance/ui/window_controls.h"
#include "main_window_fixture.h"

#include <gmock/gmock.h>
#include <QAction>
#include <QLabel>

namespace corvalen::testing {
namespace {

using appearance::WindowControl;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WindowControlsTest : public ::testing::Test, protected MainWindowFixture {};

// A control left out of the table would go without its font, colour or place, and nothing would
// say so.
TEST_F(WindowControlsTest, TheWindowEntersEveryControlUnderItsOwnNameAndFillsEveryPlace) {
    open();
    EXPECT_THAT(window->controlFaults(), IsEmpty());
    // The member panel's controls are entered when a command first makes it.
    child<QAction>("mnuEditAdd")->trigger();
    ASSERT_NE(child<QWidget>("fraAdd"), nullptr);
    EXPECT_THAT(window->controlFaults(), IsEmpty());
}

TEST(WindowControlTableTest, SaysWhichControlIsMissingAndWhichIsNamedOtherwise) {
    appearance::WindowControls controls;
    QLabel count;
    count.setObjectName(QStringLiteral("lblChkins"));
    QLabel misspelt;
    misspelt.setObjectName(QStringLiteral("lblTrafic"));
    controls.add(WindowControl::CheckInCount, &count);
    controls.add(WindowControl::TrafficCount, &misspelt);

    const WindowControl expected[] = {WindowControl::CheckInCount, WindowControl::TrafficCount,
                                      WindowControl::NetManager};
    EXPECT_THAT(controls.faults(expected),
                ElementsAre(QStringLiteral("lblTraffic is a widget named lblTrafic"),
                            QStringLiteral("lblNetMgr was never entered")));
}

} // namespace
} // namespace corvalen::testing
