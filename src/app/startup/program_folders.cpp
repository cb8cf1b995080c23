#include "program_folders.h"

#include <QDir>

namespace corvalen::app {

platform::Result createProgramFolders(const platform::Folders& folders) {
    for (const QString& folder :
         {folders.programFolder, folders.systemFolder, folders.versionFolder, folders.dataFolder}) {
        // An empty data folder means there is no per-user place for it; nothing to make then.
        if (folder.isEmpty() || platform::folderExists(folder))
            continue;
        if (!QDir().mkpath(folder))
            return platform::Result::failure(QStringLiteral("cannot make the folder %1").arg(folder));
    }
    return platform::Result::success();
}

} // namespace corvalen::app
