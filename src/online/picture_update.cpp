#include "picture_update.h"

#include "server_date.h"
#include "settings/catalogue.h"
#include "sfx/engine/exit_status.h"
#include "stage_files.h"

#include <QDir>

namespace corvalen::online {

namespace {

const QString kBundlePath = QStringLiteral("files/Snapcrate.exe");
const QString kDateFilePath = QStringLiteral("updates/PictureUpdate.txt");
const QString kMarkerName = QStringLiteral("PixDate.txt");
const QString kTitle = QStringLiteral("PICTURE UPDATE");

QString exitStatusInWords(int status) {
    switch (static_cast<sfx::ExitStatus>(status)) {
    case sfx::ExitStatus::NoArchive:
        return QStringLiteral("the download holds no picture bundle");
    case sfx::ExitStatus::Failed:
        return QStringLiteral("the bundle is damaged or its pictures could not be written");
    case sfx::ExitStatus::Cancelled:
        return QStringLiteral("the installation was cancelled");
    case sfx::ExitStatus::Extracted:
        break;
    }
    return QStringLiteral("the self-extractor ended with exit status %1").arg(status);
}

void tell(platform::Prompts& prompts, const QString& text) {
    (void)prompts.ask({kTitle, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
}

void tellFailure(platform::Prompts& prompts, const QString& reason) {
    tell(prompts, QStringLiteral("THE PICTURE UPDATE FAILED.\r\n") + reason);
}

// Unpacks the downloaded bundle with the self-extractor installed with this program: the download
// is only ever read as an archive, never run, so a forged bundle cannot run code here.
// Returns "" when every picture was written, otherwise why not.
QString installBundle(UpdateServices& services, UpdateProgress& progress, const QByteArray& bundle) {
    const QString tempFolder = services.folders.tempFolder;
    if (platform::Result made = makeFolder(tempFolder); !made)
        return made.error();
    const QString bundleFile = tempFolder + QStringLiteral("Snapcrate.exe");
    if (platform::Result saved = saveCheckedCopy(bundleFile, bundle); !saved)
        return saved.error();

    progress.showCaption(QStringLiteral("INSTALLING NEW PICTURES"), QString());
    const platform::ProgramEnd end = services.programs.runAndWait(services.snapcrateProgram, {bundleFile});
    progress.showCaption(kCheckingCaption.toString(), kCheckingDetail.toString());
    if (!end.ok())
        return end.error;
    if (end.exitStatus != static_cast<int>(sfx::ExitStatus::Extracted))
        return exitStatusInWords(end.exitStatus);
    return {};
}

} // namespace

void runPictureUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress) {
    if (!settings::read(services.settings, settings::kEnablePictureUpdate))
        return;
    // A date the server cannot give, or one that is no date, skips the stage without a message:
    // the pictures are a nicety and the start must go on.
    const Fetched dateFile = fetcher.get(kDateFilePath);
    if (!dateFile.ok())
        return;
    const std::optional<QDate> serverDate = online::serverDate(dateFile.body, services.clock.today());
    if (!serverDate)
        return;
    const QString marker = services.folders.systemFolder + kMarkerName;
    // Without a marker the pictures were never installed here, so any bundle is news.
    if (const std::optional<QDate> installed = fileDate(marker);
        installed && installed->daysTo(*serverDate) < 1)
        return;

    const Fetched bundle = fetcher.get(kBundlePath);
    if (!bundle.ok())
        return;
    const QString failure = installBundle(services, progress, bundle.body);
    if (failure.isEmpty()) {
        // Rewritten rather than touched: its time, now, is what the next start compares.
        const platform::Result renewed =
            saveCheckedCopy(marker, dateFile.body.trimmed() + QByteArrayLiteral("\r\n"));
        if (renewed)
            tell(services.prompts,
                 QStringLiteral(
                     "YOUR SYSTEM FOLDER HAS BEEN UPDATED WITH NEW PICTURES. CLICK OK TO CONTINUE "));
        else
            tellFailure(services.prompts, QStringLiteral("The new pictures are in place, but ") +
                                              renewed.error() +
                                              QStringLiteral(", so they will be installed again."));
    } else {
        tellFailure(services.prompts, failure);
    }
    // A bundle still open elsewhere keeps its folder; the orderly exit removes it then.
    (void)QDir(services.folders.tempFolder).removeRecursively();
}

} // namespace corvalen::online
