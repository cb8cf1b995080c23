/*
 * Imports a folder's session files in turns of at most kTurnMs and batches of at most kBatchFiles
 * files, each batch one transaction on the task's own HistoryWriter. run lists the files and
 * schedules importSome. importSome takes the write lock when no batch is open, imports files,
 * commits full or final batches, and reschedules itself with a zero timer. m_batch counts the open
 * batch and is added to m_result only after its commit, so a rollback or a failed commit drops its
 * counts. Every path ends through end, which passes m_result and the failure text to finishWith.
 */
#include "session_import.h"

#include "history_sql.h"

#include <QDir>
#include <QTimer>

namespace corvalen::history {

namespace {
// How long one turn of the event loop may import before the window gets to paint again.
constexpr qint64 kTurnMs = 15;

// files is not summed here: run sets m_result.files once, from the listed files.
void addCounts(ImportResult& to, const ImportResult& from) {
    to.added += from.added;
    to.alreadyThere += from.alreadyThere;
    to.empty += from.empty;
    to.damaged.append(from.damaged);
}
} // namespace

SessionImportTask::SessionImportTask(QString databasePath, QString folder, std::chrono::milliseconds deadline,
                                     std::chrono::milliseconds lockWait, QObject* parent)
    : Task(parent), m_databasePath(std::move(databasePath)), m_folder(std::move(folder)),
      m_lockWait(lockWait) {
    setDeadline(deadline);
}

// Destroyed before its end without a cancel, the writer rolls the batch back: nothing half-written.
SessionImportTask::~SessionImportTask() = default;

void SessionImportTask::run() {
    const QDir dir(m_folder);
    // The folder is checked before any writer is opened, so a missing folder ends with the history
    // untouched.
    if (!dir.exists())
        return end(QStringLiteral("NO SESSIONS FOLDER %1").arg(m_folder));
    auto writer = HistoryWriter::open(m_databasePath);
    if (!writer)
        return end(writer.error());
    m_history = std::move(*writer);
    // Files are imported in name order. m_result.files counts every listed file, even when the
    // import stops early.
    m_files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    m_result.files = static_cast<int>(m_files.size());
    // The work starts on a later turn of the loop rather than inside run.
    QTimer::singleShot(0, this, &SessionImportTask::importSome);
}

void SessionImportTask::stop(const QString& reason) {
    // The nets read so far are whole: they are kept.
    if (inBatch() && !endBatch())
        return;
    end(reason);
}

void SessionImportTask::timedOut() {
    // With a 30-minute limit, the message reads "1800 S". m_next counts the files taken so far.
    cancel(QStringLiteral("IMPORT STOPPED: IT TOOK LONGER THAN %1 S, %2 OF %3 FILES READ")
               .arg(timeLimit()->count() / 1000)
               .arg(m_next)
               .arg(m_files.size()));
}

void SessionImportTask::importSome() {
    // A zero or retry timer can still fire after the task has ended.
    if (isFinished())
        return;
    // The lock is taken only at the start of a batch. With an empty folder, no transaction is
    // opened and the task ends with 0 files.
    if (!inBatch() && m_next < m_files.size() && !takeWriteLock())
        return; // tried again later, or finished
    QElapsedTimer turn;
    turn.start();
    // The time check comes after each file, so every turn reads at least one file even when a
    // single file takes longer than kTurnMs.
    while (m_next < m_files.size() && m_batchFiles < kBatchFiles && turn.elapsed() < kTurnMs) {
        importFile(m_files.at(m_next++));
        ++m_batchFiles;
        if (isFinished())
            return;
    }
    const bool last = m_next >= m_files.size();
    // A batch stopped only by the turn's time stays open across turns; it is committed once it is
    // full or the files run out.
    if (inBatch() && (last || m_batchFiles >= kBatchFiles) && !endBatch())
        return;
    if (last)
        return end();
    QTimer::singleShot(0, this, &SessionImportTask::importSome);
}

// True when the batch's transaction is open; otherwise the next try is set, or the import ended.
bool SessionImportTask::takeWriteLock() {
    const platform::Expected<HistoryWriter::WriteLock> lock = m_history->tryBegin();
    if (!lock) {
        end(lock.error());
        return false;
    }
    if (*lock == HistoryWriter::WriteLock::Taken) {
        // Invalidated so that a later wait emits waiting again and measures its own lockWait.
        m_waitingForLock.invalidate();
        // The batch count restarts only when a new transaction begins.
        m_batchFiles = 0;
        return true;
    }
    if (!m_waitingForLock.isValid()) {
        m_waitingForLock.start();
        emit waiting();
    }
    // The limit is shown in seconds with decimals: a lockWait of 2500 ms prints 2.5.
    if (std::chrono::milliseconds(m_waitingForLock.elapsed()) >= m_lockWait) {
        end(QStringLiteral("THE HISTORY IS LOCKED BY ANOTHER PROGRAM: IT DID NOT LET GO WITHIN %1 S, "
                           "%2 OF %3 FILES IMPORTED")
                .arg(m_lockWait.count() / 1000.0)
                .arg(m_next)
                .arg(m_files.size()));
        return false;
    }
    // The retry goes through importSome, which calls this again because no batch is open.
    QTimer::singleShot(kLockRetryMs, this, &SessionImportTask::importSome);
    return false;
}

void SessionImportTask::importFile(const QString& name) {
    const platform::Expected<QByteArray> bytes = session::readSessionFileBytes(QDir(m_folder).filePath(name));
    // An unreadable or refused file is listed as damaged and the import goes on.
    if (!bytes) {
        m_batch.damaged.append({name, bytes.error()});
        return;
    }
    const platform::Expected<NetRecord> net = netOfSessionFile(name, *bytes);
    if (!net) {
        m_batch.damaged.append({name, net.error()}); // the caller logs or prints them
        return;
    }
    if (net->checkIns.empty()) {
        ++m_batch.empty;
        return;
    }
    const platform::Expected<Recorded> recorded =
        m_history->write(*net, HistoryDatabase::WhenThere::KeepExisting);
    if (!recorded) {
        // The rollback discards the whole open batch, including its earlier files, while m_result
        // keeps the batches committed before it.
        m_history->rollback();
        m_batch = {};
        return end(recorded.error());
    }
    ++(*recorded == Recorded::Kept ? m_batch.alreadyThere : m_batch.added);
}

// Writes the batch; false when it could not be written (the import then ended with the reason).
bool SessionImportTask::endBatch() {
    if (platform::Result committed = m_history->commit(); !committed) {
        m_batch = {};
        end(committed.error());
        return false;
    }
    addCounts(m_result, m_batch);
    m_batch = {};
    // m_next includes the empty and damaged files read so far.
    emit progress(m_next, static_cast<int>(m_files.size()));
    return true;
}

bool SessionImportTask::inBatch() const {
    // m_history is null until run opens it, so no batch is open before that.
    return m_history && m_history->inTransaction();
}

void SessionImportTask::end(QString failure) {
    ImportResult result = m_result;
    result.failure = failure;
    finishWith(&SessionImportTask::finished, std::move(result), failure);
}

} // namespace corvalen::history

#include "moc_session_import.cpp"
