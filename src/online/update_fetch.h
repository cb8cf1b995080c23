#pragma once

#include "platform/transfer.h"
#include "update_progress.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace corvalen::online {

// One download of a start-up update: the body, or why there is none.
struct Fetched {
    QByteArray body;
    QString error; // "" on success
    bool ok() const { return error.isEmpty(); }
};

// Gets files of the distribution server for the start-up updates, one at a time, each showing its
// progress. A reply other than 2xx and an empty body are failures, never content. Once a server
// could not be reached or went silent, every later get of this run fails at once without asking it
// again, so a dead server costs one time-out per start, not one per file.
class UpdateFetcher {
public:
    UpdateFetcher(platform::Transfers& transfers, QUrl baseUrl, UpdateProgress& progress,
                  platform::TransferLimits limits = startupLimits());

    // `path` is relative to the base URL ("updates/build.txt").
    Fetched get(const QString& path);

    // True after a get found the server unreachable.
    bool serverGone() const { return m_serverGone; }

    // Time-outs for the start: a silent server is given up well before an operator would.
    static platform::TransferLimits startupLimits();

private:
    platform::Transfers& m_transfers;
    QUrl m_baseUrl;
    UpdateProgress& m_progress;
    platform::TransferLimits m_limits;
    bool m_serverGone = false;
    QString m_goneReason;
};

} // namespace corvalen::online
