#include "platform/thread_transfer.h"

namespace corvalen::platform {

ThreadTransfer::ThreadTransfer(Work work) : m_work(std::move(work)) {
    start();
}

void ThreadTransfer::run() {
    m_worker = std::thread([this] {
        TransferOutcome outcome = m_work(*this);
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)] { finish(outcome); }, Qt::QueuedConnection);
    });
}

ThreadTransfer::~ThreadTransfer() {
    m_cancel.cancel();
    if (m_worker.joinable())
        m_worker.join();
}

void ThreadTransfer::reportProgress(qint64 done, qint64 total) {
    m_done = done;
    m_total = total;
    // Coalesced: one queued report at a time carries the latest figures, so a fast transfer
    // does not flood the window thread's queue.
    if (m_progressQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_progressQueued = false;
            emit progress(m_done, m_total);
        },
        Qt::QueuedConnection);
}

void ThreadTransfer::reportStep(const QString& operation) {
    QMetaObject::invokeMethod(
        this, [this, operation] { emit step(operation); }, Qt::QueuedConnection);
}

} // namespace corvalen::platform

#include "moc_thread_transfer.cpp"
