#include "update_fetch.h"

#include <QObject>

namespace corvalen::online {

using namespace std::chrono_literals;

UpdateFetcher::UpdateFetcher(platform::Transfers& transfers, QUrl baseUrl, UpdateProgress& progress,
                             platform::TransferLimits limits)
    : m_transfers(transfers), m_baseUrl(std::move(baseUrl)), m_progress(progress), m_limits(limits) {}

platform::TransferLimits UpdateFetcher::startupLimits() {
    platform::TransferLimits limits;
    limits.connectTimeout = 10s;
    limits.stallTimeout = 15s;
    return limits;
}

Fetched UpdateFetcher::get(const QString& path) {
    if (m_serverGone)
        return {{}, m_goneReason};
    const QUrl url = m_baseUrl.resolved(QUrl(path));
    std::unique_ptr<platform::Transfer> transfer = m_transfers.get(url, m_limits);
    m_progress.showTransfer(0, -1);
    QObject::connect(transfer.get(), &platform::Transfer::progress, transfer.get(),
                     [this](qint64 done, qint64 total) { m_progress.showTransfer(done, total); });
    const platform::TransferOutcome outcome = platform::waitFor(*transfer);
    m_progress.showTransfer(0, 0);
    if (!outcome.ok()) {
        if (outcome.serverUnreachable) {
            m_serverGone = true;
            m_goneReason = outcome.error;
        }
        return {{}, outcome.error};
    }
    if (outcome.body.isEmpty())
        return {{}, QStringLiteral("the server sent an empty ") + path};
    return {outcome.body, {}};
}

} // namespace corvalen::online
