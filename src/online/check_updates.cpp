#include "check_updates.h"

#include "database_update.h"
#include "picture_update.h"
#include "program_update.h"
#include "text_update.h"

namespace corvalen::online {

UpdateReport checkForUpdates(UpdateServices& services, UpdateFetcher& fetcher, UpdateProgress& progress) {
    progress.showCaption(kCheckingCaption.toString(), kCheckingDetail.toString());
    UpdateReport report;
    if (runProgramUpdate(services, fetcher)) {
        report.installerStarted = true;
        return report;
    }
    // After an unreachable server the fetcher refuses at once, so these stages end at their first
    // download without waiting again.
    runTextUpdate(services, fetcher);
    runPictureUpdate(services, fetcher, progress);
    report.dbDate = runDatabaseUpdate(services, fetcher, progress);
    return report;
}

} // namespace corvalen::online
