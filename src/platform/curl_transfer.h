#pragma once

#include "platform/curl_handles.h"
#include "platform/transfer.h"

#include <atomic>
#include <functional>
#include <thread>

namespace corvalen::platform {

// One transfer whose work runs on a thread of its own. The work reports through the methods
// below, which queue the signals to the thread that made the transfer; it never touches widgets.
class CurlTransfer final : public Transfer {
    Q_OBJECT
public:
    using Work = std::function<TransferOutcome(CurlTransfer&)>;

    // Starts `work` at once on a new thread.
    explicit CurlTransfer(Work work);
    // Cancels unfinished work and waits for its thread; queued signals not yet delivered are dropped.
    ~CurlTransfer() override;

    void cancel() override { m_cancel.cancel(); }

    // For the work, on its thread.
    CancelSignal& cancelSignal() { return m_cancel; }
    void reportProgress(qint64 done, qint64 total);
    void reportStep(const QString& operation);

private:
    CancelSignal m_cancel;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{-1};
    std::atomic_bool m_progressQueued{false};
    std::thread m_worker; // last: the thread starts once everything above exists
};

} // namespace corvalen::platform
