/*
 * Binds both transfer interfaces to the libcurl code. CurlNetworkTransfers runs the work at once
 * on the caller's TransferWork, while CurlTransfers wraps the same call in a ThreadTransfer so it
 * runs on a thread of its own. The lambdas capture the URL, account, folder, file list and limits
 * by value, because the work runs after these calls have returned.
 */
#include "platform/curl_transfers.h"

#include "platform/curl_ftp_session.h"
#include "platform/curl_get.h"

namespace corvalen::platform {

TransferOutcome CurlNetworkTransfers::get(TransferWork& transfer, const QUrl& url,
                                          const TransferLimits& limits) {
    return runCurlGet(transfer, url, limits);
}

TransferOutcome CurlNetworkTransfers::putFiles(TransferWork& transfer, const FtpAccount& account,
                                               const QString& folder, const std::vector<FtpPut>& files,
                                               const TransferLimits& limits) {
    return runFtpSession(transfer, account, folder, files, limits);
}

std::unique_ptr<Transfer> CurlTransfers::get(const QUrl& url, const TransferLimits& limits) {
    return std::make_unique<ThreadTransfer>(
        [url, limits](TransferWork& transfer) { return runCurlGet(transfer, url, limits); });
}

std::unique_ptr<Transfer> CurlTransfers::putFiles(const FtpAccount& account, const QString& folder,
                                                  std::vector<FtpPut> files, const TransferLimits& limits) {
    return std::make_unique<ThreadTransfer>(
        [account, folder, files = std::move(files), limits](TransferWork& transfer) {
            return runFtpSession(transfer, account, folder, files, limits);
        });
}

} // namespace corvalen::platform
