#include "database_update.h"

#include "roster/roster.h"
#include "server_date.h"
#include "settings/catalogue.h"
#include "stage_files.h"

namespace corvalen::online {

namespace {

const QString kDateFilePath = QStringLiteral("updates/dBupdate.txt");
const QString kDatabasePath = QStringLiteral("updates/qtx.dat");
const QString kDatabaseName = QStringLiteral("qtx.dat");
// An error page or a stump that slipped through is never taken for a station database.
constexpr qsizetype kSmallestDatabase = 1000;

QString comparedForm(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yy"));
}

bool userIsMaintainer(const platform::SettingsStore& settings) {
    return settings::read(settings, settings::kUserName) == roster::maintainer().name;
}

// Whether the operator is offered the server's database; `localDate` is nothing without a local
// file, which is then offered so the program gets one at all.
bool offered(const platform::SettingsStore& settings, const std::optional<QDate>& localDate,
             const QDate& serverDate) {
    if (!localDate)
        return true;
    const qint64 days = localDate->daysTo(serverDate);
    if (days < 0)
        return false;
    // The maintainer uploaded today's copy himself.
    if (days == 0)
        return !userIsMaintainer(settings);
    return true;
}

bool operatorWantsIt(platform::Prompts& prompts, UpdateProgress& progress) {
    progress.setShown(false);
    const platform::Answer answer =
        prompts.ask({QStringLiteral("DATABASE UPDATE"),
                     QStringLiteral("THE PROGRAM HAS DETERMINED THAT YOUR DATABASE IS  \r\nOUTDATED. "
                                    "WOULD YOU LIKE THE PROGRAM TO UPDATE YOUR DATABASE?"),
                     platform::Buttons::YesNo, platform::Answer::No, platform::Icon::Exclamation});
    if (answer != platform::Answer::Yes)
        return false;
    progress.setShown(true); // the download that follows shows how far it is
    return true;
}

// Puts the downloaded database in place of the local one: a size-checked transfer copy first, then
// a backup of the old file, then one atomic rename, so whatever fails leaves a whole database.
platform::Result replaceDatabase(const platform::Folders& folders, const QByteArray& body) {
    const QString transferCopy = folders.transferFolder + kDatabaseName;
    platform::Result done = makeFolder(folders.transferFolder);
    if (done)
        done = saveCheckedCopy(transferCopy, body);
    if (!done)
        return done;

    const FileBytes old = readWholeFile(folders.stationFile());
    if (old.ok()) {
        done = makeFolder(folders.dbBackupFolder);
        if (done)
            done = saveCheckedCopy(folders.dbBackupFolder + kDatabaseName, old.bytes);
        if (!done)
            return done;
    }
    // A database that cannot be read has nothing worth backing up; the new one replaces it.
    return saveCheckedCopy(folders.stationFile(), body);
}

} // namespace

QString runDatabaseUpdate(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress) {
    // Without the server's date the stage has nothing to compare, and the caption says so.
    const Fetched dateFile = fetcher.get(kDateFilePath);
    if (!dateFile.ok())
        return {};
    const std::optional<QDate> serverDate = online::serverDate(dateFile.body, services.clock.today());
    if (!serverDate)
        return {};
    const QString dbDate = comparedForm(*serverDate);

    const std::optional<QDate> localDate = fileDate(services.folders.stationFile());
    if (!offered(services.settings, localDate, *serverDate) || !operatorWantsIt(services.prompts, progress))
        return dbDate;

    // No database, an error page or a stump: the local database stays, and the operator is not
    // troubled, since there is nothing he could do about it.
    const Fetched database = fetcher.get(kDatabasePath);
    if (!database.ok() || database.body.size() < kSmallestDatabase)
        return dbDate;

    const platform::Result replaced = replaceDatabase(services.folders, database.body);
    if (replaced) {
        (void)services.prompts.ask({QStringLiteral("DATABASE UPDATE"),
                                    QStringLiteral("THE DATABASE UPDATED SUCCESSFULY"), platform::Buttons::Ok,
                                    platform::Answer::Ok, platform::Icon::None});
        return dbDate;
    }
    // The net's words for this stay as they are, without the reason: the operator's part is to tell
    // the maintainer, who finds the old database whole and the new one in the transfer folder.
    (void)services.prompts.ask({QStringLiteral("DATABASE UPDATE"),
                                QStringLiteral("THE DATABASE UPDATE WAS UNSUCCESSFUL NOTIFY OREN K0OXN"),
                                platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
    return localDate ? comparedForm(*localDate) : QString();
}

} // namespace corvalen::online
