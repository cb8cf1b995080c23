#pragma once

#include "platform/transfer.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace corvalen::platform {

// The cancel request of one transfer. Set from any thread; wakes whatever the work waits on (it
// attaches a wake-up while it waits), so a cancel takes effect at once rather than at the next
// time-out.
class CancelSignal {
public:
    void cancel() {
        m_cancelled = true;
        std::lock_guard lock(m_mutex);
        if (m_wake)
            m_wake();
    }
    bool cancelled() const { return m_cancelled; }

    // The work's wake-up while it can be called; empty before what it wakes is released.
    void attach(std::function<void()> wake) {
        std::lock_guard lock(m_mutex);
        m_wake = std::move(wake);
    }

private:
    std::atomic_bool m_cancelled{false};
    std::mutex m_mutex;
    std::function<void()> m_wake;
};

// What a transfer's work sees of its transfer, on the work's thread. A plain interface, so that
// work compiled into a module (the network transfers) reports through it without sharing the
// transfer's class.
class TransferWork {
public:
    virtual ~TransferWork() = default;
    virtual CancelSignal& cancelSignal() = 0;
    virtual void reportProgress(qint64 done, qint64 total) = 0; // total -1 while unknown
    virtual void reportStep(const QString& operation) = 0;
};

// One transfer whose work runs on a thread of its own. The work reports through TransferWork,
// whose methods queue the signals to the thread that made the transfer; it never touches widgets.
class ThreadTransfer final : public Transfer, private TransferWork {
    Q_OBJECT
public:
    using Work = std::function<TransferOutcome(TransferWork&)>;

    // Starts `work` at once on a new thread.
    explicit ThreadTransfer(Work work);
    // Cancels unfinished work and waits for its thread; queued signals not yet delivered are dropped.
    ~ThreadTransfer() override;

private:
    void run() override;
    // The work sees the cancel and finishes with its own failure ("cancelled").
    void stop(const QString&) override { m_cancel.cancel(); }

    CancelSignal& cancelSignal() override { return m_cancel; }
    void reportProgress(qint64 done, qint64 total) override;
    void reportStep(const QString& operation) override;

    CancelSignal m_cancel;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{-1};
    std::atomic_bool m_progressQueued{false};
    Work m_work;
    std::thread m_worker; // last: the thread starts once everything above exists
};

} // namespace corvalen::platform
