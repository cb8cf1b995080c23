#include "picture_update.h"

#include "platform/event_log.h"
#include "settings/catalogue.h"
#include "sfx/engine/exit_status.h"
#include "stage_files.h"
#include "validators.h"

#include <QDir>

namespace corvalen::online {

namespace {

const QString kBundlePath = QStringLiteral("files/Snapcrate.exe");
const QString kDateFilePath = QStringLiteral("updates/PictureUpdate.txt");
const QString kMarkerName = QStringLiteral("PixDate.txt");
const QString kPictureUpdateTitle = QStringLiteral("PICTURE UPDATE");
const char* const kAllowedNames[] = {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.gif", "PixDate.txt"};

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

} // namespace

QStringList confinedBundleArguments(const QString& systemFolder, const QString& bundle) {
    QStringList arguments{QStringLiteral("--force-destination=") + QDir::toNativeSeparators(systemFolder)};
    for (const char* pattern : kAllowedNames)
        arguments.append(QStringLiteral("--allow=") + QLatin1String(pattern));
    arguments.append(QStringLiteral("--no-command"));
    arguments.append(bundle);
    return arguments;
}

QString PictureUpdateStage::caption() const {
    return kCheckingCaption.toString();
}

std::chrono::milliseconds PictureUpdateStage::deadline() const {
    return m_services.budgets.smallFile.deadline + m_services.budgets.bundle.deadline +
           m_services.budgets.bundleRun;
}

void PictureUpdateStage::runStage() {
    if (!settings::read(m_services.settings, settings::kEnablePictureUpdate)) {
        finish(platform::Result::success());
        return;
    }
    // A date the server cannot give, or one that is no date, skips the stage without a message:
    // the pictures are a nicety and the start must go on.
    fetchServerDate(
        kDateFilePath, QStringLiteral("picture"), [this](QDate serverDay, const QByteArray& dateFile) {
            // Without a marker the pictures were never installed here, so any bundle is news.
            const QString marker = m_services.folders.systemFolder + kMarkerName;
            if (const std::optional<QDate> installedDay = fileDate(marker);
                installedDay && installedDay->daysTo(serverDay) < 1) {
                finish(platform::Result::success());
                return;
            }
            m_serverDateFile = dateFile.trimmed();
            fetch(
                kBundlePath, m_services.budgets.bundle,
                [](const QByteArray&) {
                    return platform::Result::success(); // read as an archive by the self-extractor
                },
                [this](platform::Expected<QByteArray> bundle) {
                    if (!bundle) {
                        qCWarning(lcOnline).noquote() << "no picture update:" << bundle.error();
                        finish(bundle.result());
                        return;
                    }
                    install(*bundle);
                });
        });
}

// The download is only ever read as an archive, never run, so a forged bundle cannot run code
// here; the self-extractor writes only pictures and the picture date, and only to the system folder.
void PictureUpdateStage::install(const QByteArray& bundle) {
    const QString tempFolder = m_services.folders.tempFolder;
    platform::Result saved = makeFolder(tempFolder);
    const QString bundleFile = tempFolder + QStringLiteral("Snapcrate.exe");
    if (saved)
        saved = saveCheckedCopy(bundleFile, bundle);
    if (!saved) {
        qCWarning(lcOnline).noquote() << "no picture update:" << saved.error();
        finish(saved);
        return;
    }
    runProgram(m_services.snapcrateProgram,
               confinedBundleArguments(m_services.folders.systemFolder, bundleFile),
               m_services.budgets.bundleRun, [this](platform::Expected<int> status) { installed(status); });
}

void PictureUpdateStage::installed(const platform::Expected<int>& status) {
    // A bundle still open elsewhere keeps its folder; the orderly exit removes it then.
    (void)QDir(m_services.folders.tempFolder).removeRecursively();
    QString failure;
    if (!status)
        failure = status.error();
    else if (*status != static_cast<int>(sfx::ExitStatus::Extracted))
        failure = exitStatusInWords(*status);
    if (failure.isEmpty()) {
        // Rewritten rather than touched: its time, now, is what the next start compares.
        const platform::Result renewed = saveCheckedCopy(m_services.folders.systemFolder + kMarkerName,
                                                         m_serverDateFile + QByteArrayLiteral("\r\n"));
        if (renewed) {
            (void)ask({kPictureUpdateTitle,
                       QStringLiteral(
                           "YOUR SYSTEM FOLDER HAS BEEN UPDATED WITH NEW PICTURES. CLICK OK TO CONTINUE "),
                       platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
            finish(platform::Result::success());
            return;
        }
        failure = QStringLiteral("The new pictures are in place, but ") + renewed.error() +
                  QStringLiteral(", so they will be installed again.");
    }
    refuse(QStringLiteral("THE PICTURE UPDATE FAILED"), failure);
    (void)ask({kPictureUpdateTitle, QStringLiteral("THE PICTURE UPDATE FAILED.\r\n") + failure,
               platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
    finish(platform::Result::failure(failure));
}

} // namespace corvalen::online

#include "moc_picture_update.cpp"
