// The real program read through the accessibility bus (AT-SPI), as a screen reader reads it: the
// program runs on a virtual X display with a D-Bus session bus of its own, which starts the
// accessibility bus and its registry; the test asks the registry for the program's controls and
// reads their names and descriptions over D-Bus.
#include "qtx_on_display.h"
#include "support/station_files.h"

#include <functional>
#include <optional>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace corvalen {
namespace {

using testing::kEffectDeadline;
using testing::member;
using testing::waitUntil;

// A D-Bus session bus for one test (dbus-daemon), in the test's own home and runtime folder. Its
// services are the system's: the accessibility bus launcher is started on the first call for it.
class SessionBus {
public:
    SessionBus(const QString& home, const QString& display) : m_runtime(home + QStringLiteral("/runtime")) {
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.insert(QStringLiteral("HOME"), home);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        m_env.insert(QStringLiteral("DISPLAY"), display);
        QProcessEnvironment daemonEnv = QProcessEnvironment::systemEnvironment();
        daemonEnv.insert(m_env);
        m_daemon.setProcessEnvironment(daemonEnv);
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5'000) || !testing::waitForLine(m_daemon)) {
            m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString() +
                      QString::fromLocal8Bit(m_daemon.readAllStandardError());
            return;
        }
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }
    ~SessionBus() {
        QDBusConnection::disconnectFromBus(kAccessibilityConnection);
        QDBusConnection::disconnectFromBus(kSessionConnection);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5'000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The connection to the accessibility bus, which is started for it; nullopt when it cannot be
    // (error() says why).
    std::optional<QDBusConnection> accessibilityBus() {
        if (m_address.isEmpty())
            return std::nullopt;
        const QDBusConnection session = QDBusConnection::connectToBus(m_address, kSessionConnection);
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            m_error = QStringLiteral("the accessibility bus did not start: ") + reply.errorMessage();
            return std::nullopt;
        }
        QDBusConnection bus = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(),
                                                            kAccessibilityConnection);
        if (!bus.isConnected()) {
            m_error = QStringLiteral("no connection to the accessibility bus: ") + bus.lastError().message();
            return std::nullopt;
        }
        return bus;
    }

    // What a program on this bus is given: the bus, and the runtime folder the accessibility bus is in.
    const QProcessEnvironment& environment() const { return m_env; }
    const QString& error() const { return m_error; }

private:
    static inline const QString kSessionConnection = QStringLiteral("test session bus");
    static inline const QString kAccessibilityConnection = QStringLiteral("test accessibility bus");
    QString m_runtime;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QProcessEnvironment m_env;
};

// One object of an application on the accessibility bus.
struct Accessible {
    QString service;
    QString path;
};

// What a screen reader reads of the programs on the accessibility bus, through its registry.
class Reader {
public:
    explicit Reader(QDBusConnection bus) : m_bus(std::move(bus)) {}

    // The first object, anywhere in any program, of which `wanted` holds.
    std::optional<Accessible> find(const std::function<bool(const Accessible&)>& wanted) {
        const Accessible registry{QStringLiteral("org.a11y.atspi.Registry"),
                                  QStringLiteral("/org/a11y/atspi/accessible/root")};
        for (const Accessible& program : children(registry))
            if (std::optional<Accessible> found = findBelow(program, wanted, 0))
                return found;
        return std::nullopt;
    }
    std::optional<Accessible> withDescription(const QString& description) {
        return find([&](const Accessible& a) { return text(a, "Description") == description; });
    }
    QString text(const Accessible& a, const char* property) {
        const QDBusMessage reply =
            call(a, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), QLatin1String(property)});
        return reply.arguments().isEmpty()
                   ? QString()
                   : reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    }

private:
    std::optional<Accessible> findBelow(const Accessible& a,
                                        const std::function<bool(const Accessible&)>& wanted, int depth) {
        if (wanted(a))
            return a;
        if (depth > 40) // no window nests this deep; a cycle would
            return std::nullopt;
        for (const Accessible& child : children(a))
            if (std::optional<Accessible> found = findBelow(child, wanted, depth + 1))
                return found;
        return std::nullopt;
    }
    QList<Accessible> children(const Accessible& a) {
        QList<Accessible> out;
        const QDBusMessage reply =
            call(a, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            out.append({service, path.path()});
        }
        list.endArray();
        return out;
    }
    QDBusMessage call(const Accessible& a, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(a.service, a.path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, 5'000);
    }

    QDBusConnection m_bus;
};

class QtxScreenReaderTest : public testing::QtxOnDisplay {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QtxOnDisplay::SetUp());
        testing::writeStationFile(stationFile(), {member(testing::kNetControlCall, testing::kNetControlName),
                                                  member("K7ABE", "ABE"), member("N7BKR", "BAKER")});
    }
};

TEST_F(QtxScreenReaderTest, TheStatusLineAndTheCountsAreReadAsTheWindowShowsThem) {
    SessionBus session(home.path(), display.name());
    std::optional<QDBusConnection> bus = session.accessibilityBus();
    if (!bus)
        GTEST_SKIP() << session.error().toStdString()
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
    Reader reader(*bus);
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
