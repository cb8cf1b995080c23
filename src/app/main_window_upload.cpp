// The maintainer's upload of the station database at the orderly end of a run.
#include "main_window.h"
#include "online/database_upload.h"
#include "roster/roster.h"
#include "server_location.h"
#include "settings/catalogue.h"
#include "startup/ui/update_window.h"

namespace corvalen::app {

namespace {

bool isMaintainer(const platform::SettingsStore& settings) {
    const roster::RosterPost maintainer = roster::maintainer();
    return settings::read(settings, settings::kUserName)
                   .trimmed()
                   .compare(maintainer.name, Qt::CaseInsensitive) == 0 &&
           settings::read(settings, settings::kUserCall)
                   .trimmed()
                   .compare(maintainer.call, Qt::CaseInsensitive) == 0;
}

} // namespace

void MainWindow::uploadDatabaseIfMaintainer() {
    if (!isMaintainer(m_s.settings))
        return;
    const FtpChoice ftp = ftpAccount(m_s.settings, m_s.serverBaseUrl);
    std::optional<platform::FtpAccount> account;
    if (ftp.ok()) {
        account = ftp.account;
    } else if (!m_s.serverBaseUrl.isLocalFile() ||
               !settings::read(m_s.settings, settings::kServerFtpUrl).trimmed().isEmpty()) {
        // A server address that names no FTP side by mistake is told; a distribution in a folder
        // (the sample one) simply has none, and the upload waits for a server that has.
        if (m_editor.databaseChanged() || settings::read(m_s.settings, settings::kDatabaseUploadPending))
            m_s.prompts.ask({QStringLiteral("DATABASE UPLOAD FAILED"), ftp.error, platform::Buttons::Ok,
                             platform::Answer::Ok, platform::Icon::Exclamation});
        return;
    }
    hide();
    UpdateWindow progress(m_s.screenPx);
    const online::UploadServices services{m_s.settings, m_s.transfers, m_s.clock, m_s.folders, account};
    if (const platform::Result uploaded =
            online::uploadDatabase(services, progress, m_editor.databaseChanged());
        !uploaded) {
        progress.setShown(false);
        m_s.prompts.ask({QStringLiteral("DATABASE UPLOAD FAILED"),
                         uploaded.error() + QStringLiteral("\r\nTHE UPLOAD IS TRIED AGAIN AT THE NEXT EXIT."),
                         platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
    }
}

} // namespace corvalen::app
