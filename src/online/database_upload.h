#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "platform/task.h"
#include "platform/transfer.h"
#include "update_progress.h"

#include <memory>
#include <optional>
#include <QObject>
#include <QStringView>
#include <vector>

namespace corvalen::online {

// What the maintainer's upload works with; made by the orderly exit (or a test).
struct UploadServices {
    platform::SettingsStore& settings;
    platform::Transfers& transfers;
    const platform::Clock& clock;
    platform::Folders folders;
    // The server's FTP side; nothing when it has none (a distribution in a folder), and the upload
    // is then skipped.
    std::optional<platform::FtpAccount> account;
    platform::TransferLimits limits = {};
};

// Whether an upload is due: this run changed the database (the pending flag is stored at once,
// so a run that ends badly from here on still uploads at the next orderly exit), or an earlier
// upload did not go through.
bool uploadIsDue(const UploadServices& services, bool changedThisRun);

// The copy of the database and the stamps that date it, in the transfer folder, in the order
// they are sent.
platform::Result prepareUploadFiles(const UploadServices& services, std::vector<platform::FtpPut>& puts);

// The session that sends them (it stops at its first failed step: the stamps follow only once
// qtx.dat arrived, so the server never dates a database it does not have).
std::unique_ptr<platform::Transfer> startUpload(const UploadServices& services,
                                                std::vector<platform::FtpPut> puts);

// The upload arrived: nothing is pending any more.
void markUploaded(const UploadServices& services);

inline constexpr QStringView kUploadCaption = u"UPLOADING dB TO SERVER";

// The maintainer's station database to the distribution server, with the stamps that date it:
// when this run changed it, or an earlier upload did not go through. A failure keeps the upload
// pending for the next orderly exit and returns the reason, to be shown under "DATABASE UPLOAD
// FAILED". Whether the user is the maintainer is the caller's to decide. A task driven by the event
// loop: progress to `progress`, one `finished` with the result (success when nothing was due),
// `cancel` to end it soon (the session under way stops at once; the upload stays pending).
class DatabaseUploadTask : public platform::Task {
    Q_OBJECT
public:
    DatabaseUploadTask(UploadServices services, UpdateProgress& progress, bool changedThisRun,
                       QObject* parent = nullptr);
    ~DatabaseUploadTask() override;

signals:
    void finished(const corvalen::platform::Result& result);

protected:
    void run() override;
    void stop(const QString& reason) override;

private:
    void end(const platform::Result& result);

    UploadServices m_s;
    UpdateProgress& m_progress;
    bool m_changedThisRun;
    std::unique_ptr<platform::Transfer> m_session;
};

} // namespace corvalen::online
