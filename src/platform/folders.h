#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace corvalen::platform {

// Every path the program uses, computed once at start-up. Folder paths end with "/".
struct Folders {
    QString programFolder; // $HOME/Corvalen Net/
    QString systemFolder;  // station pictures, one "<CALL>.jpg" each
    QString versionFolder; // holds qtx.dat
    QString tempFolder;    // download scratch
    QString sessionsFolder;
    QString dbBackupFolder;
    QString fileBackupFolder;
    QString transferFolder; // transfer copies
    QString dataFolder;     // per-user texts and sounds; empty when there is no such folder
    QString mediaFolder;    // the "ding" and "tada" sounds shipped with the program
    QString configFile;     // the settings store

    QString stationFile() const { return versionFolder + QStringLiteral("qtx.dat"); }
    // The running session as of its last change, while a net is not yet ended or saved.
    QString sessionJournal() const { return programFolder + QStringLiteral("session.journal"); }
    QString pictureOf(const QString& call) const { return systemFolder + call + QStringLiteral(".jpg"); }
    QString dingSound() const { return mediaFolder + QStringLiteral("ding.wav"); }
    QString tadaSound() const { return mediaFolder + QStringLiteral("tada.wav"); }

    // Computes the table from HOME and the XDG variables; mediaFolder is where the program's own
    // sounds were installed (next to the executable).
    static Folders fromEnvironment(const QProcessEnvironment& env, const QString& mediaFolder);
};

// Appends "/" unless the path already ends in "/" or "\".
QString addSlash(const QString& path);

// True when the path names an existing folder; never fails.
bool folderExists(const QString& path);

} // namespace corvalen::platform
