#include "platform/lazy_transfers.h"

#include "platform/local_file_get.h"
#include "platform/password_mask.h"
#include "platform/program_module.h"

#include <QLoggingCategory>

namespace corvalen::platform {

namespace {

Q_LOGGING_CATEGORY(lcTransfers, "qtx.transfers")

// A failure in the words the network transfers use for one that failed as it started.
TransferOutcome notStarted(const QString& failedStart, const QString& why) {
    TransferOutcome outcome;
    outcome.error =
        failedStart + QStringLiteral(": the network transfers cannot be loaded (") + why + QLatin1Char(')');
    return outcome;
}

} // namespace

LazyTransfers::LazyTransfers(QStringList moduleFiles) : m_moduleFiles(std::move(moduleFiles)) {}

LazyTransfers::~LazyTransfers() = default;

std::unique_ptr<NetworkTransfers> LazyTransfers::loadModule(const QStringList& moduleFiles, QString* error) {
    NetworkTransfersPart* part = loadPart<NetworkTransfersPart>(moduleFiles, error);
    return part ? part->makeTransfers() : nullptr;
}

NetworkTransfers* LazyTransfers::network(QString* error) {
    std::lock_guard lock(m_loading);
    if (!m_tried) {
        m_tried = true;
        m_network = loadModule(m_moduleFiles, &m_loadError);
        if (!m_network)
            qCWarning(lcTransfers).noquote() << "no network transfers module:" << m_loadError;
    }
    *error = m_loadError;
    return m_network.get();
}

std::unique_ptr<Transfer> LazyTransfers::get(const QUrl& url, const TransferLimits& limits) {
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return std::make_unique<ThreadTransfer>(
            [url, limits](TransferWork& transfer) { return getLocalFile(transfer, url, limits); });
    return std::make_unique<ThreadTransfer>([this, url, limits](TransferWork& transfer) {
        QString why;
        if (NetworkTransfers* network = this->network(&why))
            return network->get(transfer, url, limits);
        return notStarted(QStringLiteral("cannot get ") + shownAddress(url), why);
    });
}

std::unique_ptr<Transfer> LazyTransfers::putFiles(const FtpAccount& account, const QString& folder,
                                                  std::vector<FtpPut> files, const TransferLimits& limits) {
    return std::make_unique<ThreadTransfer>([this, account, folder, files = std::move(files),
                                             limits](TransferWork& transfer) {
        QString why;
        if (NetworkTransfers* network = this->network(&why))
            return network->putFiles(transfer, account, folder, files, limits);
        const QString changeFolder = QStringLiteral("CD  ") + folder;
        transfer.reportStep(changeFolder);
        return notStarted(changeFolder + QStringLiteral(" failed on ") + shownAddress(account.server), why);
    });
}

} // namespace corvalen::platform
