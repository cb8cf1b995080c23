#include "program_update.h"

#include "build_number.h"
#include "platform/durable_file.h"
#include "platform/text_codec.h"
#include "stage_files.h"

#include <QFile>
#include <QFileInfo>

namespace corvalen::online {

namespace {

const QLatin1StringView kBuildFile("updates/build.txt");
// The installer of the new build: an executable, whatever its name on the server says.
const QLatin1StringView kInstallerFile("files/QtxBldUpdate.zip");
const QLatin1StringView kDownloadName("QtxBldUpdate.zip");
const QLatin1StringView kInstallerBaseName("QtxBldUpdate");

const QLatin1StringView kTitle("NEW BUILD");
const QLatin1StringView kReadyText(
    "A NEW BUILD HAS BEEN DOWNLOADED. CLICK OK TO INSTALL THE NEW BUILD AND RESTART THE PROGRAM. IF "
    "THE PROGRAM DOES NOT RESTART CLOSE IT AND RESTART MANUALLY.");
const QLatin1StringView kBlockedText("ERROR! YOUR ANTIVIRUS PROGRAM MAY BE BLOCKING THE NEW BUILD DOWNLOAD");

// A copy of the program as it runs now, so the operator can go back should the new build fail.
platform::Result backUpRunningProgram(const QString& program, const QString& backupFolder) {
    const FileBytes running = readWholeFile(program);
    if (!running.ok())
        return platform::Result::failure(running.error);
    platform::Result folder = makeFolder(backupFolder);
    if (!folder)
        return folder;
    const QFileInfo info(program);
    return platform::saveWholeFile(backupFolder + info.fileName(), running.bytes, info.permissions());
}

// Saves the download, then copies it under the name it is started by, the way the classic program
// did: a virus scanner that objects to the file removes it at one of these steps, and the copy is
// read back from the disk rather than from memory so that such a removal shows.
platform::Result saveInstaller(const QString& tempFolder, const QByteArray& body, QString& installer) {
    platform::Result result = makeFolder(tempFolder);
    const QString download = tempFolder + kDownloadName;
    if (result)
        result = platform::saveWholeFile(download, body);
    FileBytes saved;
    if (result) {
        saved = readWholeFile(download);
        if (!saved.ok())
            result = platform::Result::failure(saved.error);
    }
    installer = tempFolder + platform::executableFileName(kInstallerBaseName);
    if (result)
        result = platform::saveWholeFile(
            installer, saved.bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (result && !QFileInfo::exists(installer))
        result = platform::Result::failure(installer + QStringLiteral(" vanished after it was written"));
    return result;
}

void tell(platform::Prompts& prompts, const QLatin1StringView text) {
    prompts.ask({kTitle, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
}

} // namespace

bool runProgramUpdate(UpdateServices& services, UpdateFetcher& fetcher) {
    // Failures before the installer is in hand pass without a message: the operator can do nothing
    // about a server that is down or a build that cannot be backed up, and the net goes on with the
    // build that runs.
    const Fetched build = fetcher.get(kBuildFile);
    if (!build.ok() || !isNewerBuild(platform::fromWindows1252(build.body), services.programVersion))
        return false;
    if (!backUpRunningProgram(services.runningProgram, services.folders.fileBackupFolder))
        return false;
    const Fetched download = fetcher.get(kInstallerFile);
    if (!download.ok())
        return false;

    // From here a failure is reported, in the message that names its usual cause; the technical
    // reason would not help the operator any further.
    QString installer;
    if (!saveInstaller(services.folders.tempFolder, download.body, installer)) {
        tell(services.prompts, kBlockedText);
        return false;
    }
    tell(services.prompts, kReadyText);
    if (!services.programs.startDetached(installer, {})) {
        tell(services.prompts, kBlockedText);
        return false;
    }
    return true;
}

} // namespace corvalen::online
