#pragma once

#include <QProcess>
#include <QString>

namespace corvalen::testing {

// An X display of its own (Xvfb) for the length of one test. Xvfb picks a free number itself and
// names it on its standard output, so tests running side by side never share one. No reset when
// the last client leaves: a program is killed and started again on the same display.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x1024x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N"; "" when Xvfb did not start (error() says why).
    const QString& name() const { return m_name; }
    const QString& error() const { return m_error; }

    // Runs a window manager (Openbox, as an operator's desktop runs one: it gives a new window the
    // keyboard and stacks the windows) and waits until it manages the display. "" when it does,
    // otherwise why not.
    QString startWindowManager();

private:
    QProcess m_windowManager;
    QProcess m_server;
    QString m_name;
    QString m_error;
};

} // namespace corvalen::testing
