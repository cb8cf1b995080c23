#pragma once

// A D-Bus session bus of a test's own (dbus-daemon) in a folder of its own, and on it, when asked,
// the desktop's secret store: GNOME Keyring's daemon with its login keyring made and unlocked, as a
// desktop session has it, so keeping a secret asks nobody. The programs under test are given
// environment(); the test's own process is never pointed at the bus.
#include "support/wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace corvalen::testing {

class PrivateSessionBus {
public:
    // Services::None starts nothing on demand: no secret store answers unless startKeyring() ran.
    // Services::System lets the system's services start when first asked for (the accessibility
    // bus; GNOME Keyring too, were it not started here first).
    enum class Services { None, System };

    // `folder` is the home of what runs on the bus; `display`, when given, the X display the
    // services started on it use.
    PrivateSessionBus(const QString& folder, Services services, const QString& display = {})
        : m_folder(folder) {
        const QString runtime = folder + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.insert(QStringLiteral("HOME"), folder);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        if (!display.isEmpty())
            m_env.insert(QStringLiteral("DISPLAY"), display);
        QStringList arguments{QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
        if (services == Services::System) {
            arguments.prepend(QStringLiteral("--session"));
        } else {
            const QString config = folder + QStringLiteral("/bus.conf");
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly)) {
                m_error = QStringLiteral("cannot write ") + config;
                return;
            }
            file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=" +
                       runtime.toUtf8() +
                       "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n");
            file.close();
            arguments.prepend(QStringLiteral("--config-file=") + config);
        }
        QProcessEnvironment daemonEnv = QProcessEnvironment::systemEnvironment();
        daemonEnv.insert(m_env);
        m_daemon.setProcessEnvironment(daemonEnv);
        m_daemon.start(QStringLiteral("dbus-daemon"), arguments);
        if (!m_daemon.waitForStarted(5'000) || !waitForLine(m_daemon)) {
            m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString() +
                      QString::fromLocal8Bit(m_daemon.readAllStandardError());
            return;
        }
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }
    ~PrivateSessionBus() {
        for (QProcess* p : {&m_keyring, &m_daemon}) {
            p->terminate();
            if (!p->waitForFinished(5'000))
                p->kill();
            p->waitForFinished();
        }
        QDBusConnection::disconnectFromBus(kConnection);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Starts GNOME Keyring's secret service on the bus with an unlocked login keyring; "" once it
    // answers there, else why not.
    QString startKeyring() {
        if (m_address.isEmpty())
            return m_error;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        env.remove(QStringLiteral("DISPLAY"));
        m_keyring.setProcessEnvironment(env);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5'000))
            return QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        m_keyring.write("keyring-password"); // the login keyring's own, read to its end
        m_keyring.closeWriteChannel();
        const QDBusConnection bus = QDBusConnection::connectToBus(m_address, kConnection);
        if (!waitUntil([&] {
                return bus.interface() && bus.interface()
                                              ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                                              .value();
            }))
            return QStringLiteral("the keyring did not come onto the bus: ") +
                   QString::fromLocal8Bit(m_keyring.readAllStandardError());
        return {};
    }

    // What GNOME Keyring holds under these attributes, as its own command-line tool reads it:
    // another program's reading of what the store was given.
    QString lookUp(const QStringList& attributes) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes);
        tool.waitForFinished(10'000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    const QProcessEnvironment& environment() const { return m_env; }
    const QString& address() const { return m_address; }
    const QString& error() const { return m_error; }

private:
    static inline const QString kConnection = QStringLiteral("test private session bus");
    QString m_folder;
    QProcess m_daemon;
    QProcess m_keyring;
    QString m_address;
    QString m_error;
    QProcessEnvironment m_env;
};

} // namespace corvalen::testing
