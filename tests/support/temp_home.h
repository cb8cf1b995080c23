#pragma once

#include "platform/folders.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace corvalen::testing {

// A home folder of the test's own, with the XDG folders inside it and the program folders made.
class TempHome {
public:
    TempHome() {
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        folders = platform::Folders::fromEnvironment(env, dir.path() + QStringLiteral("/media"));
        for (const QString& f : {folders.programFolder, folders.systemFolder, folders.versionFolder,
                                 folders.dataFolder, folders.mediaFolder})
            QDir().mkpath(f);
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
    platform::Folders folders;
};

// Where tests leave screenshots and other things to look at: <build>/test-output.
QString testOutputFolder();

} // namespace corvalen::testing
