/*
 * Keeps a transfer's outcome alongside the once-only ending of Task, and lets a caller wait for
 * the outcome either synchronously or after it has already arrived.
 */
#include "platform/transfer.h"

#include <QEventLoop>

namespace corvalen::platform {

void Transfer::finish(const TransferOutcome& outcome) {
    Task::finish(outcome.error, [this, outcome] {
        m_outcome = outcome;
        emit finished(outcome);
    });
}

TransferOutcome waitFor(Transfer& transfer) {
    // A transfer that has already finished would never signal again, so its kept outcome is
    // returned without entering a loop.
    if (transfer.outcome())
        return *transfer.outcome();
    QEventLoop loop;
    TransferOutcome result;
    bool done = false;
    QObject::connect(&transfer, &Transfer::finished, &loop, [&](const TransferOutcome& outcome) {
        result = outcome;
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    return result;
}

} // namespace corvalen::platform

#include "moc_transfer.cpp"
