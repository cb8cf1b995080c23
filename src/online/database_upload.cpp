#include "database_upload.h"

#include "platform/short_date.h"
#include "settings/catalogue.h"
#include "stage_files.h"

#include <QLocale>
#include <QObject>

namespace corvalen::online {

namespace {

const QString kRemoteFolder = QStringLiteral("public_html/updates/");
const QString kDatabaseName = QStringLiteral("qtx.dat");
const QString kDateStampName = QStringLiteral("dBupdate.txt");
const QString kTimeStampName = QStringLiteral("dBupdateTime.txt");

} // namespace

platform::Result prepareUploadFiles(const UploadServices& services, std::vector<platform::FtpPut>& puts) {
    const platform::Folders& folders = services.folders;
    platform::Result done = makeFolder(folders.transferFolder);
    if (!done)
        return done;
    const platform::Expected<QByteArray> database = readWholeFile(folders.stationFile());
    if (!database)
        return database.result();

    const QDateTime now = services.clock.now();
    const QByteArray lineEnd = QByteArrayLiteral("\r\n");
    const QByteArray date = platform::shortDate(now.date()).toLatin1() + lineEnd;
    const QByteArray time =
        QLocale::c().toString(now.time(), QStringLiteral("h:mm:ss AP")).toLatin1() + lineEnd;
    const std::pair<QString, QByteArray> files[] = {
        {kDatabaseName, *database}, {kDateStampName, date}, {kTimeStampName, time}};
    for (const auto& [name, bytes] : files) {
        const QString local = folders.transferFolder + name;
        if (done = saveCheckedCopy(local, bytes); !done)
            return done;
        puts.push_back({local, name});
    }
    return platform::Result::success();
}

bool uploadIsDue(const UploadServices& services, bool changedThisRun) {
    if (changedThisRun) {
        // Should the flag not keep, this upload still goes ahead; only a failure of both would
        // lose the change for the server.
        (void)settings::write(services.settings, settings::kDatabaseUploadPending, true);
        return true;
    }
    return settings::read(services.settings, settings::kDatabaseUploadPending);
}

std::unique_ptr<platform::Transfer> startUpload(const UploadServices& services,
                                                std::vector<platform::FtpPut> puts) {
    return services.transfers.putFiles(*services.account, kRemoteFolder, std::move(puts), services.limits);
}

void markUploaded(const UploadServices& services) {
    // Not reported: the database is on the server, and a flag left set costs one more upload of
    // the same file at the next exit, whereas a failure message would be untrue.
    (void)settings::write(services.settings, settings::kDatabaseUploadPending, false);
}

} // namespace corvalen::online

#include "moc_database_upload.cpp"
