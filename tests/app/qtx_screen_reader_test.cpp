// The real program read through the accessibility bus (AT-SPI), as a screen reader reads it: the
// program runs on a virtual X display with a D-Bus session bus of its own, which starts the
// accessibility bus and its registry; the test asks the registry for the program's controls and
// reads their names and descriptions over D-Bus.
#include "atspi_reader.h"
#include "qtx_on_display.h"
#include "support/private_session_bus.h"
#include "support/station_files.h"

namespace corvalen {
namespace {

using testing::Accessible;
using testing::kEffectDeadline;
using testing::member;
using testing::waitUntil;

class QtxScreenReaderTest : public testing::QtxOnDisplay {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QtxOnDisplay::SetUp());
        testing::writeStationFile(stationFile(), {member(testing::kNetControlCall, testing::kNetControlName),
                                                  member("K7ABE", "ABE"), member("N7BKR", "BAKER")});
    }
};

TEST_F(QtxScreenReaderTest, TheStatusLineAndTheCountsAreReadAsTheWindowShowsThem) {
    testing::PrivateSessionBus session(home.path(), testing::PrivateSessionBus::Services::System,
                                       display.name());
    QString error = session.error();
    std::optional<QDBusConnection> bus =
        error.isEmpty() ? testing::accessibilityBus(session.address(), &error) : std::nullopt;
    if (!bus)
        GTEST_SKIP() << error.toStdString()
                     << " (scripts/ensure-deps.sh --tests installs dbus-daemon and at-spi2-core)";
    QProcessEnvironment env = session.environment();
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    start(env);
    mainWindow = waitForMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty());
    // Today's net control was checked in at the start; K7ABE is the second line, then a duplicate.
    ASSERT_TRUE(waitUntil([&] { return journalSize() > 0; }, kEffectDeadline)) << programState();
    ASSERT_NO_FATAL_FAILURE(typeLoggedCall("k7abe"));
    type("k7abe");

    // Found by what they are for, as a reader announces them; read by what they show.
    testing::Reader reader(*bus);
    std::optional<Accessible> status;
    ASSERT_TRUE(
        waitUntil([&] { return (status = reader.withDescription(QStringLiteral("Status"))).has_value(); },
                  kEffectDeadline))
        << "no control on the accessibility bus is described as the status line" << programState();
    EXPECT_TRUE(waitUntil([&] { return reader.text(*status, "Name") == QLatin1String("DUPLICATE"); },
                          kEffectDeadline))
        << "the status line is heard as \"" << reader.text(*status, "Name").toStdString() << '"';

    const std::optional<Accessible> count = reader.withDescription(QStringLiteral("Check-in count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(reader.text(*count, "Name"), QStringLiteral("2"));

    // The "73" button is found by its caption.
    EXPECT_TRUE(reader.find([&](const Accessible& a) {
        return reader.text(a, "Name").startsWith(QLatin1String("73"));
    })) << "no control on the accessibility bus is called \"73\"";
}

} // namespace
} // namespace corvalen
