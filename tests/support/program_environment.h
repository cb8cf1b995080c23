#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace corvalen::testing {

// The environment a program under test is started with on `display`, with `home` for its home and
// settings: Qt's own widgets and file dialog, whatever desktop the run is started from.
inline QProcessEnvironment programEnvironment(const QString& display, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    for (const char* name : {"QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                             "QT_SCALE_FACTOR", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        env.remove(QLatin1String(name));
    return env;
}

} // namespace corvalen::testing
