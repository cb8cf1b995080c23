#include "reminder_sounds.h"

#include "platform/durable_file.h"

#include <QDir>
#include <QFile>

namespace corvalen::reminders {

platform::Result installReminderSounds(const platform::Folders& folders) {
    platform::Result result = platform::Result::success();
    if (folders.dataFolder.isEmpty())
        return result; // no per-user folder: the sounds are silent, as a missing file is
    if (!QDir().mkpath(folders.dataFolder))
        return platform::Result::failure(QStringLiteral("cannot make the folder ") + folders.dataFolder);
    for (const char* name : kReminderSounds) {
        const QString target = folders.dataFolder + QLatin1String(name);
        if (QFile::exists(target))
            continue;
        QFile source(folders.mediaFolder + QLatin1String(name));
        if (!source.open(QIODevice::ReadOnly))
            continue; // a build without the sounds: nothing to install
        result.keepFirstFailure(platform::saveWholeFile(target, source.readAll()));
    }
    return result;
}

} // namespace corvalen::reminders
