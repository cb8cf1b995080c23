// The desktop's secret store through the program's module, against a real GNOME Keyring on a D-Bus
// session bus of the test's own, and where no store answers. Each request runs in a process of its
// own (secret_store_probe) with that session's environment.
#include "support/private_session_bus.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace corvalen::testing {
namespace {

struct Answer {
    QString kind;
    QString text; // the value read, or the reason
};

Answer ask(const QProcessEnvironment& session, const QStringList& request) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP",
          "DESKTOP_SESSION", "KDE_SESSION_VERSION", "KDE_FULL_SESSION"})
        env.remove(QLatin1String(name));
    env.insert(session);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(CORVALEN_SECRET_STORE_PROBE),
                QStringList{QStringLiteral(CORVALEN_KEYCHAIN_MODULE)} + request);
    EXPECT_TRUE(probe.waitForFinished(60'000)) << "the probe never answered";
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    return {lines.value(0), lines.value(1)};
}

TEST(KeychainStore, KeepsReadsAndRemovesASecretInGnomeKeyring) {
    QTemporaryDir dir;
    PrivateSessionBus session(dir.path(), PrivateSessionBus::Services::None);
    ASSERT_EQ(session.error(), QString());
    const QString started = session.startKeyring();
    if (!started.isEmpty())
        GTEST_SKIP() << started.toStdString() << " (scripts/ensure-deps.sh --tests installs gnome-keyring)";
    const QProcessEnvironment& env = session.environment();
    const QString name = QStringLiteral("Share/Password");

    EXPECT_EQ(ask(env, {QStringLiteral("read"), name}).kind, QStringLiteral("NotFound"));
    const Answer written = ask(env, {QStringLiteral("write"), name, QStringLiteral("s3cret PW;#")});
    ASSERT_EQ(written.kind, QStringLiteral("Done")) << written.text.toStdString();
    // In the keyring, as its own tool reads it, under the program's name and the secret's.
    EXPECT_EQ(session.lookUp({QStringLiteral("server"), QStringLiteral("Qtx"), QStringLiteral("user"), name}),
              QStringLiteral("s3cret PW;#"));
    const Answer read = ask(env, {QStringLiteral("read"), name});
    EXPECT_EQ(read.kind, QStringLiteral("Done")) << read.text.toStdString();
    EXPECT_EQ(read.text, QStringLiteral("s3cret PW;#"));

    EXPECT_EQ(ask(env, {QStringLiteral("remove"), name}).kind, QStringLiteral("Done"));
    EXPECT_EQ(ask(env, {QStringLiteral("read"), name}).kind, QStringLiteral("NotFound"));
    EXPECT_EQ(session.lookUp({QStringLiteral("server"), QStringLiteral("Qtx"), QStringLiteral("user"), name}),
              QString());
}

// Where no store answers, every request says so with the reason, promptly: the program keeps its
// passwords in its settings file then.
TEST(KeychainStore, WithoutAStoreEveryRequestAnswersThatNoneAnswers) {
    QTemporaryDir dir;
    PrivateSessionBus session(dir.path(), PrivateSessionBus::Services::None);
    ASSERT_EQ(session.error(), QString());
    QProcessEnvironment noBus;
    noBus.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // no bus socket in it
    for (const QProcessEnvironment& env : {session.environment(), noBus}) {
        for (const QStringList& request :
             {QStringList{QStringLiteral("read"), QStringLiteral("Share/Password")},
              QStringList{QStringLiteral("write"), QStringLiteral("Share/Password"), QStringLiteral("pw")}}) {
            const Answer a = ask(env, request);
            EXPECT_EQ(a.kind, QStringLiteral("NoStore"))
                << request.join(u' ').toStdString() << ": " << a.text.toStdString();
            EXPECT_FALSE(a.text.isEmpty());
        }
    }
}

// A module that cannot be loaded is a store that does not answer, with the reason.
TEST(KeychainStore, WithoutTheModuleEveryRequestAnswersThatNoneAnswers) {
    QProcess probe;
    probe.start(QStringLiteral(CORVALEN_SECRET_STORE_PROBE),
                {QStringLiteral("/nonexistent/libcorvalen_keychain.so"), QStringLiteral("read"),
                 QStringLiteral("x")});
    ASSERT_TRUE(probe.waitForFinished(30'000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("NoStore\nthe secret store's module cannot be loaded")))
        << out.toStdString();
}

} // namespace
} // namespace corvalen::testing
