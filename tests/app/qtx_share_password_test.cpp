// The real program sharing a net on a Mosquitto broker that lets no one in without a password,
// with the desktop's secret store (GNOME Keyring on a D-Bus session of the test's own): the
// password kept where an older version kept it, in the settings file, moves into the store; the
// command line holds none; the position joins; and the password is in neither the process list,
// nor Qtx.log, nor the status line, which are read as the operator and a screen reader read them.
#include "atspi_reader.h"
#include "qtx_on_display.h"
#include "support/mosquitto_broker.h"
#include "support/private_session_bus.h"
#include "support/station_files.h"

namespace corvalen {
namespace {

using testing::Accessible;
using testing::kEffectDeadline;
using testing::member;
using testing::waitUntil;

const QByteArray kPassword = "s3cretPW";

class QtxSharePasswordTest : public testing::QtxOnDisplay {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QtxOnDisplay::SetUp());
        testing::writeStationFile(stationFile(), {member(testing::kNetControlCall, testing::kNetControlName),
                                                  member("K7ABE", "ABE"), member("N7BKR", "BAKER")});
        ASSERT_EQ(broker.start(), QString());
    }

    QByteArray contents(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray log() const { return programLog(); }

    // Starts the program on a session with the secret store and the accessibility bus, and waits for
    // its main window; the reader of that session, or none (the reason in `why`).
    std::optional<testing::Reader> startOnSession(const QStringList& arguments, QString& why) {
        why = session.error();
        if (why.isEmpty())
            why = session.startKeyring();
        std::optional<QDBusConnection> bus;
        if (why.isEmpty())
            bus = testing::accessibilityBus(session.address(), &why);
        if (!bus)
            return std::nullopt;
        QProcessEnvironment env = session.environment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        start(env, arguments);
        return testing::Reader(*bus);
    }
    // The text the control described as `description` shows, once `wanted` holds of it (or the
    // deadline passed).
    QString shown(testing::Reader& reader, const QString& description,
                  const std::function<bool(const QString&)>& wanted) {
        std::optional<Accessible> control;
        QString text;
        waitUntil(
            [&] {
                if (!control)
                    control = reader.withDescription(description);
                text = control ? reader.text(*control, "Name") : QString();
                return control && wanted(text);
            },
            kEffectDeadline);
        return text;
    }

    static testing::BrokerSecurity n0logOnly() {
        testing::BrokerSecurity security;
        security.user = QStringLiteral("N0LOG");
        security.password = QString::fromLatin1(kPassword);
        return security;
    }
    testing::MosquittoBroker broker{n0logOnly()};
    testing::PrivateSessionBus session{home.path(), testing::PrivateSessionBus::Services::System,
                                       display.name()};
};

// The report's own case: the password typed into the stored address, whose port no broker has.
// The address is refused on the status line and in the log without it, and the password has gone
// into the secret store.
TEST_F(QtxSharePasswordTest, AStoredAddressWithAPasswordIsToldWithoutItAndThePasswordMoves) {
    ASSERT_NO_FATAL_FAILURE(
        addSettings("[Share]\nBrokerURL=mqtt://N0LOG:" + kPassword + "@127.0.0.1:99999/NET\n"));
    QString why;
    std::optional<testing::Reader> reader = startOnSession({}, why);
    if (!reader)
        GTEST_SKIP() << why.toStdString()
                     << " (scripts/ensure-deps.sh --tests installs gnome-keyring and at-spi2-core)";
    ASSERT_FALSE(waitForMainWindow().isEmpty()) << programState();

    const QString status = shown(*reader, QStringLiteral("Status"), [](const QString& t) {
        return t.contains(QLatin1String("NET NOT SHARED"));
    });
    EXPECT_TRUE(status.contains(QStringLiteral("mqtt://127.0.0.1:99999/NET"))) << status.toStdString();
    EXPECT_FALSE(status.contains(QLatin1String(kPassword))) << status.toStdString();
    ASSERT_TRUE(waitUntil([&] { return log().contains("net not shared"); }, kEffectDeadline))
        << log().constData();
    EXPECT_FALSE(log().contains(kPassword)) << log().constData();

    ASSERT_TRUE(waitUntil(
        [&] {
            return session.lookUp({QStringLiteral("server"), QStringLiteral("Qtx"), QStringLiteral("user"),
                                   QStringLiteral("Share/Password")}) == QLatin1String(kPassword);
        },
        kEffectDeadline));
    ASSERT_TRUE(waitUntil([&] { return !contents(settingsFile()).contains(kPassword); }, kEffectDeadline))
        << contents(settingsFile()).constData();
    EXPECT_TRUE(contents(settingsFile()).contains("User=N0LOG")) << contents(settingsFile()).constData();
}

// --share names the broker alone: the user and password kept in the settings join it, as the
// position of that user, and the command line never held the password.
TEST_F(QtxSharePasswordTest, ShareWithTheKeptUserAndPasswordJoinsABrokerThatRequiresThem) {
    ASSERT_NO_FATAL_FAILURE(addSettings("[Share]\nUser=N0LOG\nPassword=" + kPassword + "\n"));
    QString why;
    std::optional<testing::Reader> reader = startOnSession(
        {QStringLiteral("--share"), QStringLiteral("mqtt://127.0.0.1:%1/NET").arg(broker.port())}, why);
    if (!reader)
        GTEST_SKIP() << why.toStdString()
                     << " (scripts/ensure-deps.sh --tests installs gnome-keyring and at-spi2-core)";
    ASSERT_FALSE(waitForMainWindow().isEmpty()) << programState();

    const QString indicator = shown(*reader, QStringLiteral("Shared net"), [](const QString& t) {
        return t == QLatin1String("SHARED: 1 POSITIONS");
    });
    EXPECT_EQ(indicator, QStringLiteral("SHARED: 1 POSITIONS")) << programState();
    // Its changes go under the broker user's name, which the broker's access list would ask for.
    EXPECT_TRUE(
        waitUntil([&] { return QFile::exists(programFolder() + QStringLiteral("share-NET-N0LOG.kept")); },
                  kEffectDeadline));

    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(qtx.processId()));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QByteArray arguments = commandLine.readAll();
    EXPECT_TRUE(arguments.contains("--share")) << arguments.constData();
    EXPECT_FALSE(arguments.contains(kPassword));
    const QString status = shown(*reader, QStringLiteral("Status"), [](const QString&) { return true; });
    EXPECT_FALSE(status.contains(QLatin1String(kPassword))) << status.toStdString();
    EXPECT_FALSE(log().contains(kPassword)) << log().constData();
    ASSERT_TRUE(waitUntil([&] { return !contents(settingsFile()).contains(kPassword); }, kEffectDeadline));
}

// --share names a user whose password is not kept: it is asked for once, before the net starts,
// and the position joins with what was typed.
TEST_F(QtxSharePasswordTest, ShareNamingAUserWithoutAKeptPasswordAsksForIt) {
    QString why;
    std::optional<testing::Reader> reader = startOnSession(
        {QStringLiteral("--share"), QStringLiteral("mqtt://N0LOG@127.0.0.1:%1/NET").arg(broker.port())}, why);
    if (!reader)
        GTEST_SKIP() << why.toStdString()
                     << " (scripts/ensure-deps.sh --tests installs gnome-keyring and at-spi2-core)";
    const QString asked = focusWindow(QStringLiteral("SHARE NET PASSWORD"), testing::kWindowDeadline);
    ASSERT_FALSE(asked.isEmpty());
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), testing::kTypingDelayMs,
             QLatin1String(kPassword)});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_FALSE(waitForMainWindow().isEmpty()) << programState();
    const QString indicator = shown(*reader, QStringLiteral("Shared net"), [](const QString& t) {
        return t == QLatin1String("SHARED: 1 POSITIONS");
    });
    EXPECT_EQ(indicator, QStringLiteral("SHARED: 1 POSITIONS")) << programState();
    // Asked for this run only: nothing kept.
    EXPECT_FALSE(contents(settingsFile()).contains(kPassword));
    EXPECT_EQ(session.lookUp({QStringLiteral("server"), QStringLiteral("Qtx"), QStringLiteral("user"),
                              QStringLiteral("Share/Password")}),
              QString());
}

} // namespace
} // namespace corvalen
