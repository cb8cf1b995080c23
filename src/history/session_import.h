#pragma once

#include "history_values.h"
#include "history_writer.h"
#include "platform/task.h"

#include <chrono>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

namespace corvalen::history {

// Reads every session file ("*.txt") of a folder into the history, a few files per turn of the
// event loop so the window keeps painting. The nets are written in batches, each one transaction
// over many files, so the database's pages (its indexes' above all) are written once a batch
// rather than once a net. A cancel, a deadline or a killed process leaves every batch before it
// recorded, each net whole, and the database sound; importing again adds only what is missing.
// Each batch takes the write lock first and, while another connection holds it, tries again
// until `lockWait` has passed. A task: `progress` after each batch written (the files read in the
// batches written so far), `finished` exactly once.
class SessionImportTask : public platform::Task {
    Q_OBJECT
public:
    // The files of one batch: enough that a batch's own writes cost little beside its nets, few
    // enough that a killed import loses little and another writer waits a fraction of a second.
    static constexpr int kBatchFiles = 1024;

    // `databasePath`: a history in this build's layout (HistoryDatabase::open makes it so). The
    // import writes through a connection of its own, its transaction open across turns.
    SessionImportTask(QString databasePath, QString folder,
                      std::chrono::milliseconds deadline = std::chrono::minutes(30),
                      std::chrono::milliseconds lockWait = kHistoryLockWait, QObject* parent = nullptr);
    ~SessionImportTask() override;

    using Task::cancel;
    // Stops the import; the nets read so far are kept, and `finished` says it was cancelled.
    void cancel() { cancel(QStringLiteral("IMPORT CANCELLED")); }

signals:
    // Another connection holds the write lock: the import waits for it (once per wait).
    void waiting();
    void finished(const corvalen::history::ImportResult& result);

protected:
    void run() override;
    void stop(const QString& reason) override;
    void timedOut() override;

private:
    void importSome();
    bool takeWriteLock();
    void importFile(const QString& name);
    bool endBatch();
    bool inBatch() const;
    void end(QString failure = {});

    QString m_databasePath;
    std::unique_ptr<HistoryWriter> m_history;
    QString m_folder;
    std::chrono::milliseconds m_lockWait;
    QElapsedTimer m_waitingForLock; // valid while the write lock is held elsewhere
    QStringList m_files;
    int m_next = 0;
    int m_batchFiles = 0;
    ImportResult m_result; // the batches written
    ImportResult m_batch;  // the batch being written
};

} // namespace corvalen::history
