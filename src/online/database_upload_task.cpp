#include "database_upload.h"

#include <QTimer>

namespace corvalen::online {

DatabaseUploadTask::DatabaseUploadTask(UploadServices services, UpdateProgress& progress, bool changedThisRun,
                                       QObject* parent)
    : QObject(parent), m_s(std::move(services)), m_progress(progress), m_changedThisRun(changedThisRun) {}

DatabaseUploadTask::~DatabaseUploadTask() = default;

void DatabaseUploadTask::start() {
    // A distribution in a folder has no FTP side to take the database; the flag stays for the day
    // a server with one is configured.
    if (!uploadIsDue(m_s, m_changedThisRun) || !m_s.account) {
        finish(platform::Result::success());
        return;
    }
    m_progress.showCaption(kUploadCaption.toString(), QString());
    m_progress.setShown(true);
    std::vector<platform::FtpPut> puts;
    if (platform::Result prepared = prepareUploadFiles(m_s, puts); !prepared) {
        finish(std::move(prepared));
        return;
    }
    m_session = startUpload(m_s, std::move(puts));
    connect(m_session.get(), &platform::Transfer::progress, this,
            [this](qint64 done, qint64 total) { m_progress.showTransfer(done, total); });
    connect(m_session.get(), &platform::Transfer::finished, this,
            [this](const platform::TransferOutcome& outcome) {
                m_progress.showTransfer(0, 0);
                if (!outcome.ok()) {
                    finish(platform::Result::failure(outcome.error));
                    return;
                }
                markUploaded(m_s);
                finish(platform::Result::success());
            });
}

void DatabaseUploadTask::cancel() {
    if (m_session)
        m_session->cancel(); // finishes with a failure; the upload stays pending
    else
        finish(platform::Result::failure(QStringLiteral("cancelled")));
}

void DatabaseUploadTask::finish(platform::Result result) {
    if (m_finished)
        return;
    m_finished = true;
    // Always from the event loop, so whoever started the task has returned from start() first.
    QTimer::singleShot(0, this, [this, result = std::move(result)] { emit finished(result); });
}

} // namespace corvalen::online
