#pragma once

#include "history_values.h"
#include "history_writer.h"
#include "net_record.h"

#include <chrono>
#include <memory>
#include <QElapsedTimer>
#include <QObject>

namespace corvalen::history {

// Keeps one net in the history (replacing the same net kept before) without making its thread
// wait: the write lock is tried at once and, while another connection holds it, again every
// 20 ms until `lockWait` has passed. The nets set aside before (unkept_nets.h) are written in the
// same transaction, ahead of this one. A net that cannot be kept is set aside in their place, so
// the next keeping writes it; the outcome says so.
class NetKeepTask : public QObject {
    Q_OBJECT
public:
    NetKeepTask(QString databasePath, NetRecord net, std::chrono::milliseconds lockWait = kHistoryLockWait,
                QObject* parent = nullptr);
    // A keeping destroyed before its end sets its net aside, without a word.
    ~NetKeepTask() override;

    // Tries at once: without another writer, `finished` comes before start() returns.
    void start();
    bool isFinished() const { return m_finished; }

signals:
    // Another connection holds the write lock: the keeping waits for it.
    void waiting();
    // Exactly once.
    void finished(const corvalen::history::KeepOutcome& outcome);

private:
    void tryToKeep();
    KeepOutcome keepNow();
    // The net set aside for the next keeping, and the outcome that says why and whether it was.
    KeepOutcome setAsideBecause(const QString& why) const;
    void finish(KeepOutcome outcome);

    QString m_databasePath;
    NetRecord m_net;
    std::chrono::milliseconds m_lockWait;
    std::unique_ptr<HistoryWriter> m_writer;
    QElapsedTimer m_waiting;
    bool m_finished = false;
};

} // namespace corvalen::history
