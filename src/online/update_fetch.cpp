/*
 * Guards the downloads from one base URL. Each start copies the default limits, narrows the body
 * cap to the budget and resolves the path against the base. Once note or noteGone has recorded a
 * reason, every later start returns nothing.
 */
#include "update_fetch.h"

namespace corvalen::online {

using namespace std::chrono_literals;

UpdateFetcher::UpdateFetcher(platform::Transfers& transfers, QUrl baseUrl, platform::TransferLimits limits)
    : m_transfers(transfers), m_baseUrl(std::move(baseUrl)), m_limits(limits) {}

platform::TransferLimits UpdateFetcher::startupLimits() {
    platform::TransferLimits limits;
    limits.connectTimeout = 10s;
    limits.stallTimeout = 15s;
    return limits;
}

std::unique_ptr<platform::Transfer> UpdateFetcher::start(const QString& path, const FetchBudget& budget) {
    if (serverGone())
        return nullptr;
    platform::TransferLimits limits = m_limits;
    // A maxBytes of 0 keeps the default cap from m_limits.
    if (budget.maxBytes > 0)
        limits.maxBodyBytes = budget.maxBytes;
    // A relative path such as "updates/build.txt" is resolved against the base URL.
    return m_transfers.get(m_baseUrl.resolved(QUrl(path)), limits);
}

void UpdateFetcher::note(const platform::TransferOutcome& outcome) {
    if (!outcome.ok() && outcome.serverUnreachable)
        noteGone(outcome.error);
}

void UpdateFetcher::noteGone(const QString& reason) {
    // Only the first reason is kept. An empty reason is replaced, so that serverGone still becomes
    // true.
    if (m_goneReason.isEmpty())
        m_goneReason = reason.isEmpty() ? QStringLiteral("the server is gone") : reason;
}

} // namespace corvalen::online
