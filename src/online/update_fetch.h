#pragma once

#include "platform/transfer.h"

#include <chrono>
#include <memory>
#include <QString>
#include <QUrl>

namespace corvalen::online {

// How much a file of the distribution server may be and how long its download may take in all,
// besides the connect and stall time-outs every transfer has.
struct FetchBudget {
    qint64 maxBytes = 0;
    std::chrono::milliseconds deadline{0};
};

// The downloads' budgets by what is fetched. The figures let a good server on a slow line (about
// 1 Mbit/s, 100 KB a second) finish with room to spare; the README lists them.
struct UpdateBudgets {
    FetchBudget smallFile{4 * 1024, std::chrono::seconds(20)};         // build number, dates
    FetchBudget text{1024 * 1024 + 1, std::chrono::seconds(60)};       // preamble, instructions
    FetchBudget database{1024 * 1024, std::chrono::seconds(60)};       // qtx.dat
    FetchBudget bundle{qint64(64) << 20, std::chrono::seconds(300)};   // the picture bundle
    FetchBudget program{qint64(128) << 20, std::chrono::seconds(600)}; // a new build
    std::chrono::milliseconds bundleRun = std::chrono::seconds(120);   // the self-extractor
};

// Starts the downloads of the start-up updates from the distribution server. Once the server could
// not be reached, went silent or ran out of time, every later download of this start is refused at
// once without asking it again, so a dead or dripping server costs one wait per start, not one per
// file.
class UpdateFetcher {
public:
    UpdateFetcher(platform::Transfers& transfers, QUrl baseUrl,
                  platform::TransferLimits limits = startupLimits());

    // Starts the download of `path` (relative to the base URL, "updates/build.txt") with the
    // budget's size cap; nothing when the server is already known to be gone.
    std::unique_ptr<platform::Transfer> start(const QString& path, const FetchBudget& budget);

    // Told how each download ended, so that a dead server is not asked again.
    void note(const platform::TransferOutcome& outcome);
    void noteGone(const QString& reason);

    bool serverGone() const { return !m_goneReason.isEmpty(); }
    const QString& goneReason() const { return m_goneReason; }

    // Time-outs for the start: a silent server is given up well before an operator would.
    static platform::TransferLimits startupLimits();

private:
    platform::Transfers& m_transfers;
    QUrl m_baseUrl;
    platform::TransferLimits m_limits;
    QString m_goneReason;
};

} // namespace corvalen::online
