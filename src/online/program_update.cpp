#include "program_update.h"

#include "build_number.h"
#include "platform/durable_file.h"
#include "platform/event_log.h"
#include "stage_files.h"
#include "validators.h"

#include <QFileInfo>

namespace corvalen::online {

namespace {

const QLatin1StringView kBuildFile("updates/build.txt");
// The installer of the new build: an executable, whatever its name on the server says.
const QLatin1StringView kInstallerFile("files/QtxBldUpdate.zip");
const QLatin1StringView kDownloadName("QtxBldUpdate.zip");
const QLatin1StringView kInstallerBaseName("QtxBldUpdate");

const QLatin1StringView kNewBuildTitle("NEW BUILD");
const QLatin1StringView kReadyText(
    "A NEW BUILD HAS BEEN DOWNLOADED. CLICK OK TO INSTALL THE NEW BUILD AND RESTART THE PROGRAM. IF "
    "THE PROGRAM DOES NOT RESTART CLOSE IT AND RESTART MANUALLY.");
const QLatin1StringView kBlockedText("ERROR! YOUR ANTIVIRUS PROGRAM MAY BE BLOCKING THE NEW BUILD DOWNLOAD");

// A copy of the program as it runs now, so the operator can go back should the new build fail.
platform::Result backUpRunningProgram(const QString& program, const QString& backupFolder) {
    const platform::Expected<QByteArray> running = readWholeFile(program);
    if (!running)
        return running.result();
    platform::Result folder = makeFolder(backupFolder);
    if (!folder)
        return folder;
    const QFileInfo info(program);
    return platform::saveWholeFile(backupFolder + info.fileName(), *running, info.permissions());
}

// Saves the download, then copies it under the name it is started by, the way the classic program
// did: a virus scanner that objects to the file removes it at one of these steps, and the copy is
// read back from the disk rather than from memory so that such a removal shows.
platform::Result saveInstaller(const QString& tempFolder, const QByteArray& body, QString& installer) {
    platform::Result result = makeFolder(tempFolder);
    const QString download = tempFolder + kDownloadName;
    if (result)
        result = platform::saveWholeFile(download, body);
    QByteArray saved;
    if (result) {
        const platform::Expected<QByteArray> read = readWholeFile(download);
        result = read.result();
        if (read)
            saved = *read;
    }
    installer = tempFolder + platform::executableFileName(kInstallerBaseName);
    if (result)
        result = platform::saveWholeFile(
            installer, saved, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (result && !QFileInfo::exists(installer))
        result = platform::Result::failure(installer + QStringLiteral(" vanished after it was written"));
    return result;
}

platform::Message message(QLatin1StringView text) {
    return {kNewBuildTitle, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None};
}

} // namespace

std::chrono::milliseconds ProgramUpdateStage::deadline() const {
    return m_services.budgets.smallFile.deadline + m_services.budgets.program.deadline;
}

void ProgramUpdateStage::runStage() {
    // Failures before the installer is in hand pass without a message: the operator can do nothing
    // about a server that is down, and the net goes on with the build that runs.
    fetch(
        kBuildFile, m_services.budgets.smallFile,
        [](const QByteArray& body) { return checkBuildNumber(body).result(); },
        [this](platform::Expected<QByteArray> build) {
            if (!build) {
                qCWarning(lcOnline).noquote() << "no update of the program:" << build.error();
                finish(build.result());
                return;
            }
            const QString number = *checkBuildNumber(*build);
            if (!isNewerBuild(number, m_services.programVersion)) {
                finish(platform::Result::success());
                return;
            }
            fetch(
                kInstallerFile, m_services.budgets.program,
                [](const QByteArray& body) { return checkExecutable(body); },
                [this](platform::Expected<QByteArray> installer) {
                    if (!installer) {
                        refuse(QStringLiteral("THE NEW BUILD ON THE SERVER IS NOT A PROGRAM - NOT INSTALLED"),
                               installer.error());
                        finish(installer.result());
                        return;
                    }
                    install(*installer);
                });
        });
}

void ProgramUpdateStage::install(const QByteArray& body) {
    // The running program is backed up only for a new build in hand that passed its check.
    if (platform::Result backedUp =
            backUpRunningProgram(m_services.runningProgram, m_services.folders.fileBackupFolder);
        !backedUp) {
        qCWarning(lcOnline).noquote()
            << "new build not installed, no backup of this one:" << backedUp.error();
        finish(backedUp);
        return;
    }
    // From here a failure is reported, in the message that names its usual cause; the technical
    // reason goes to the log.
    QString installer;
    if (platform::Result saved = saveInstaller(m_services.folders.tempFolder, body, installer); !saved) {
        qCWarning(lcOnline).noquote() << "new build not installed:" << saved.error();
        (void)ask(message(kBlockedText));
        finish(saved);
        return;
    }
    (void)ask(message(kReadyText));
    if (platform::Result started = m_services.programs.startDetached(installer, {}); !started) {
        qCWarning(lcOnline).noquote() << "new build not installed:" << started.error();
        (void)ask(message(kBlockedText));
        finish(started);
        return;
    }
    m_installerStarted = true;
    finish(platform::Result::success());
}

} // namespace corvalen::online

#include "moc_program_update.cpp"
