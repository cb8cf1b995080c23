#include "database_upload.h"

namespace corvalen::online {

DatabaseUploadTask::DatabaseUploadTask(UploadServices services, UpdateProgress& progress, bool changedThisRun,
                                       QObject* parent)
    : Task(parent), m_s(std::move(services)), m_progress(progress), m_changedThisRun(changedThisRun) {}

DatabaseUploadTask::~DatabaseUploadTask() = default;

void DatabaseUploadTask::run() {
    // A distribution in a folder has no FTP side to take the database; the flag stays for the day
    // a server with one is configured.
    if (!uploadIsDue(m_s, m_changedThisRun) || !m_s.account) {
        end(platform::Result::success());
        return;
    }
    m_progress.showCaption(kUploadCaption.toString(), QString());
    m_progress.setShown(true);
    std::vector<platform::FtpPut> puts;
    if (platform::Result prepared = prepareUploadFiles(m_s, puts); !prepared) {
        end(prepared);
        return;
    }
    m_session = startUpload(m_s, std::move(puts));
    connect(m_session.get(), &platform::Transfer::progress, this,
            [this](qint64 done, qint64 total) { m_progress.showTransfer(done, total); });
    connect(m_session.get(), &platform::Transfer::finished, this,
            [this](const platform::TransferOutcome& outcome) {
                m_progress.showTransfer(0, 0);
                if (!outcome.ok()) {
                    end(platform::Result::failure(outcome.error));
                    return;
                }
                markUploaded(m_s);
                end(platform::Result::success());
            });
}

void DatabaseUploadTask::stop(const QString& reason) {
    if (m_session)
        m_session->cancel(reason); // finishes with a failure; the upload stays pending
    else
        end(platform::Result::failure(reason));
}

void DatabaseUploadTask::end(const platform::Result& result) {
    finishWith(&DatabaseUploadTask::finished, result, result.error());
}

} // namespace corvalen::online
