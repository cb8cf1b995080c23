/*
 * Builds the table of program paths from the environment: the program's folders all hang under
 * HOME, the data folder and the settings file follow the XDG variables with their usual fallbacks
 * under HOME, and addSlash gives each folder path its trailing separator.
 */
#include "folders.h"

#include <QDir>
#include <QFileInfo>

namespace corvalen::platform {

// Either separator is accepted as it stands; an empty path becomes "/".
QString addSlash(const QString& path) {
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

// An empty path never names a folder.
bool folderExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

Folders Folders::fromEnvironment(const QProcessEnvironment& env, const QString& mediaFolder) {
    // The default is used only when HOME is unset; a HOME that is set but empty becomes "/".
    const QString home = addSlash(env.value(QStringLiteral("HOME"), QDir::homePath()));
    auto xdg = [&](const char* name, const char* fallback) {
        // An XDG variable that is set but empty counts as unset: with HOME=/home/a and no
        // XDG_DATA_HOME the data folder is "/home/a/.local/share/Brenlow Software/".
        const QString v = env.value(QLatin1String(name));
        return addSlash(v.isEmpty() ? home + QLatin1String(fallback) : v);
    };

    Folders f;
    f.programFolder = home + QStringLiteral("Corvalen Net/");
    f.systemFolder = f.programFolder + QStringLiteral("System/");
    f.versionFolder = f.programFolder + QStringLiteral("Version 5/");
    f.tempFolder = f.programFolder + QStringLiteral("Temp/");
    f.sessionsFolder = f.programFolder + QStringLiteral("Sessions/");
    f.dbBackupFolder = f.programFolder + QStringLiteral("dBBackup/");
    f.fileBackupFolder = f.programFolder + QStringLiteral("FileBackup/");
    f.transferFolder = f.programFolder + QStringLiteral("Transfer/");
    f.dataFolder = xdg("XDG_DATA_HOME", ".local/share") + QStringLiteral("Brenlow Software/");
    f.mediaFolder = addSlash(mediaFolder);
    f.configFile = xdg("XDG_CONFIG_HOME", ".config") + QStringLiteral("Velnix/Velnix.ini");
    return f;
}

} // namespace corvalen::platform
