#include "orderly_end.h"

#include "options.h"
#include "print_font.h"
#include "roster/roster.h"
#include "server_location.h"
#include "settings/catalogue.h"
#include "startup/ui/update_window.h"

#include <QDir>

namespace corvalen::app {

bool isMaintainer(const platform::SettingsStore& settings) {
    const roster::RosterPost maintainer = roster::maintainer();
    return settings::read(settings, settings::kUserName)
                   .trimmed()
                   .compare(maintainer.name, Qt::CaseInsensitive) == 0 &&
           settings::read(settings, settings::kUserCall)
                   .trimmed()
                   .compare(maintainer.call, Qt::CaseInsensitive) == 0;
}

OrderlyEnd::OrderlyEnd(OrderlyEndServices services, QObject* parent)
    : Task(parent), m_s(std::move(services)) {}

OrderlyEnd::~OrderlyEnd() = default;

void OrderlyEnd::tell(const QString& title, const QString& text) {
    m_s.prompts.ask({title, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
}

void OrderlyEnd::run() {
    runLocalSteps();
    if (!startUploadIfMaintainer())
        end();
}

void OrderlyEnd::stop(const QString& reason) {
    if (m_upload)
        m_upload->cancel(reason); // its end ends this one
    else
        end();
}

void OrderlyEnd::runLocalSteps() {
    // From the next start on, the stored options are read back.
    if (isFirstRun(m_s.settings)) {
        if (const platform::Result marked = markFirstRunOver(m_s.settings); !marked)
            tell(QStringLiteral("SETTINGS NOT SAVED"), marked.error());
    }
    if (m_s.printers.count() > 0) {
        if (const platform::Result kept = storePrintFont(m_s.settings, m_s.printFont); !kept)
            tell(QStringLiteral("SETTINGS NOT SAVED"), kept.error());
    }
    // The download scratch folder goes; a link inside it is removed, never what it points to.
    if (QDir(m_s.folders.tempFolder).exists() && !QDir(m_s.folders.tempFolder).removeRecursively())
        tell(QStringLiteral("TEMPORARY FOLDER NOT REMOVED"), m_s.folders.tempFolder);
}

bool OrderlyEnd::startUploadIfMaintainer() {
    if (!isMaintainer(m_s.settings))
        return false;
    // The account's password may be in the secret store, which answers later.
    m_s.passwords.fetch({settings::kServerFtpPassword}, this, [this] {
        if (isRunning() && !startUpload())
            end();
    });
    return true;
}

bool OrderlyEnd::startUpload() {
    const FtpChoice ftp =
        ftpAccount(m_s.settings, m_s.passwords.value(settings::kServerFtpPassword), m_s.serverBaseUrl);
    std::optional<platform::FtpAccount> account;
    if (ftp.ok()) {
        account = *ftp;
    } else if (!m_s.serverBaseUrl.isLocalFile() ||
               !settings::read(m_s.settings, settings::kServerFtpUrl).trimmed().isEmpty()) {
        // A server address that names no FTP side by mistake is told; a distribution in a folder
        // (the sample one) simply has none, and the upload waits for a server that has.
        if (m_s.databaseChanged || settings::read(m_s.settings, settings::kDatabaseUploadPending))
            tell(QStringLiteral("DATABASE UPLOAD FAILED"), ftp.error());
        return false;
    }
    m_progress = std::make_unique<UpdateWindow>(m_s.screenPx);
    m_upload = std::make_unique<online::DatabaseUploadTask>(
        online::UploadServices{m_s.settings, m_s.transfers, m_s.clock, m_s.folders, account}, *m_progress,
        m_s.databaseChanged);
    connect(m_upload.get(), &online::DatabaseUploadTask::finished, this,
            [this](const platform::Result& uploaded) {
                m_progress->setShown(false);
                if (!uploaded)
                    tell(QStringLiteral("DATABASE UPLOAD FAILED"),
                         uploaded.error() +
                             QStringLiteral("\r\nTHE UPLOAD IS TRIED AGAIN AT THE NEXT EXIT."));
                end();
            });
    m_upload->start();
    return true;
}

} // namespace corvalen::app

#include "moc_orderly_end.cpp"
