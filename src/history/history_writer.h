#pragma once

#include "history_database.h"
#include "net_record.h"
#include "platform/expected.h"
#include "platform/result.h"

#include <chrono>
#include <memory>
#include <QString>

struct sqlite3;

namespace corvalen::history {

// How long a write waits for another program's write lock on the history before it gives up.
inline constexpr std::chrono::milliseconds kHistoryLockWait{10'000};

// Writes nets into the history through SQLite itself, on a connection of its own: an import writes
// tens of thousands of rows, and a row through Qt SQL's bound values costs several times SQLite's
// own work (see the import benchmark in bench/history). The database must exist in this build's
// layout (HistoryDatabase::open makes it so). One object is one connection, used from one thread.
//
// A write transaction takes the write lock first (BEGIN IMMEDIATE), so none of its statements can
// meet another writer's lock half-way: a transaction that read first and then wanted to write
// could only fail, however long it was willing to wait.
class HistoryWriter {
public:
    static platform::Expected<std::unique_ptr<HistoryWriter>> open(const QString& path);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    enum class WriteLock { Taken, HeldElsewhere };
    // Begins a write transaction without waiting: HeldElsewhere while another connection holds the
    // write lock. Everything written until commit() is one transaction.
    platform::Expected<WriteLock> tryBegin();
    // Begins a write transaction, waiting up to `lockWait` for another connection's write lock.
    platform::Result begin(std::chrono::milliseconds lockWait = kHistoryLockWait);
    platform::Result commit();
    // Ends the write transaction without writing anything of it. Nothing to show: SQLite ends the
    // transaction even when the rollback reports a failure.
    void rollback();
    bool inTransaction() const;

    // Records a net inside the write transaction: a net of the same date, net control and position
    // is kept as it is (KeepExisting) or replaced, its check-ins taking the times the earlier
    // record has of them where they have none (keepKnownTimes).
    platform::Expected<Recorded> write(const NetRecord& net, HistoryDatabase::WhenThere whenThere);

private:
    class Statement;
    explicit HistoryWriter(sqlite3* db);
    platform::Result execute(const char* sql);
    platform::Expected<std::vector<CheckInRecord>> keptTimes(qint64 netId);

    sqlite3* m_db;
    // Prepared once for the connection's life: an import writes thousands of nets through them.
    std::unique_ptr<Statement> m_find;
    std::unique_ptr<Statement> m_keptTimes;
    std::unique_ptr<Statement> m_insertNet;
    std::unique_ptr<Statement> m_updateNet;
    std::unique_ptr<Statement> m_dropCheckIns;
    std::unique_ptr<Statement> m_insertCheckIn;
};

} // namespace corvalen::history
