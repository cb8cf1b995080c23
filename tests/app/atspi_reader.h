#pragma once

// What a screen reader reads of the programs on a D-Bus session of a test's own, through the
// accessibility bus (AT-SPI) and its registry: the programs' controls found by what they show or
// what they are for.
#include <functional>
#include <optional>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace corvalen::testing {

// The accessibility bus of the session bus at `sessionAddress`, started for it; nullopt when it
// cannot be (`error` says why).
inline std::optional<QDBusConnection> accessibilityBus(const QString& sessionAddress, QString* error) {
    static const QString sessionConnection = QStringLiteral("test session bus");
    static const QString accessibilityConnection = QStringLiteral("test accessibility bus");
    QDBusConnection::disconnectFromBus(accessibilityConnection);
    QDBusConnection::disconnectFromBus(sessionConnection);
    const QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, sessionConnection);
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = QStringLiteral("the accessibility bus did not start: ") + reply.errorMessage();
        return std::nullopt;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), accessibilityConnection);
    if (!bus.isConnected()) {
        *error = QStringLiteral("no connection to the accessibility bus: ") + bus.lastError().message();
        return std::nullopt;
    }
    return bus;
}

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

} // namespace corvalen::testing
