/*
 * Writes nets into the history through the SQLite C API. open() opens an existing file read-write,
 * sets the connection's sync level and prepares six statements that live as long as the writer. A
 * caller begins a write transaction with begin() or tryBegin(), calls write() for each net, then
 * commit(); write() refuses to run outside a transaction. write() looks a net up by date, net
 * control and position, then inserts it or rewrites it with all its check-ins.
 * HistoryDatabase::record wraps one such transaction around a single net.
 */
#include "history_writer.h"

#include <array>
#include <QFile>
#include <sqlite3.h>

namespace corvalen::history {

namespace {

// Reads the connection's latest SQLite message, so it must be called before another call on the
// connection replaces it.
QString failure(sqlite3* db, const QString& what) {
    return QStringLiteral("HISTORY DATABASE: %1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db)));
}

// Empty or unparsable text gives an invalid QDateTime, which the rest of the code takes as a time
// not known.
QDateTime utcOf(const QString& text) {
    if (text.isEmpty())
        return {};
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid() ? at.toUTC() : QDateTime();
}

} // namespace

// One prepared statement: values bound by position from 1, stepped, then reset for the next use.
class HistoryWriter::Statement {
public:
    // A failed prepare is kept in m_rc and reported through prepared(); PERSISTENT tells SQLite
    // the statement will be reused many times.
    Statement(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_rc == SQLITE_OK; }

    Statement& text(int at, const QString& value) {
        // A null text is "", never NULL: the columns hold "". The bytes stay here until the next
        // bind of that value, so SQLite need not copy them.
        QByteArray& utf8 = m_texts[std::size_t(at)];
        // Each position has its own buffer because SQLITE_STATIC binds the pointer itself;
        // position 8 uses the ninth slot.
        utf8 = value.toUtf8();
        sqlite3_bind_text(m_stmt, at, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
        return *this;
    }
    // UTC in ISO 8601 ("2024-03-05T02:00:00Z"), NULL when not known.
    Statement& time(int at, const QDateTime& value) {
        if (!value.isValid()) {
            sqlite3_bind_null(m_stmt, at);
            return *this;
        }
        return text(at, value.toUTC().toString(Qt::ISODate));
    }
    Statement& integer(int at, qint64 value) {
        sqlite3_bind_int64(m_stmt, at, value);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or the failure's code.
    int step() { return sqlite3_step(m_stmt); }
    // Runs a statement that returns no rows; false on a failure (its message is the connection's).
    bool run() {
        // Reset even after a failure, so the statement can be stepped again for the next net.
        const int rc = step();
        reset();
        return rc == SQLITE_DONE;
    }
    void reset() { sqlite3_reset(m_stmt); }

    qint64 integerAt(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString textAt(int column) const {
        // Text before length: sqlite3_column_text may convert the value, and sqlite3_column_bytes
        // then gives the converted length.
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(utf8, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    std::array<QByteArray, 9> m_texts; // by position; no statement has more than eight values
    int m_rc = SQLITE_ERROR;
};

platform::Expected<std::unique_ptr<HistoryWriter>> HistoryWriter::open(const QString& path) {
    using Opened = platform::Expected<std::unique_ptr<HistoryWriter>>;
    sqlite3* db = nullptr;
    // Never made here: a missing file is a history this build did not lay out.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before the open result is checked, because sqlite3_open_v2 can hand back a handle
    // even when it fails; the destructor closes it and failure() reads its message.
    std::unique_ptr<HistoryWriter> writer(new HistoryWriter(db)); // closes it on every way out
    if (rc != SQLITE_OK)
        return Opened::failure(failure(db, QStringLiteral("cannot open ") + path));
    // WAL is the file's own (HistoryDatabase::open set it); the sync level is each connection's.
    if (platform::Result set = writer->execute("PRAGMA synchronous = NORMAL"); !set)
        return Opened::failure(set);
    // Each member is paired with its SQL. A failed prepare stops the open, and the destructor
    // closes whatever was made so far.
    const std::pair<std::unique_ptr<Statement>*, const char*> statements[] = {
        {&writer->m_find, "SELECT id FROM net WHERE net_date = ? AND net_control = ? AND position = ?"},
        {&writer->m_keptTimes, "SELECT call, logged_utc FROM checkin WHERE net_id = ? ORDER BY seq"},
        {&writer->m_insertNet,
         "INSERT INTO net (net_control_name, manager, traffic, first_utc, last_utc, net_date,"
         " net_control, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"},
        {&writer->m_updateNet, "UPDATE net SET net_control_name = ?, manager = ?, traffic = ?, first_utc = ?,"
                               " last_utc = ? WHERE id = ?"},
        {&writer->m_dropCheckIns, "DELETE FROM checkin WHERE net_id = ?"},
        {&writer->m_insertCheckIn, "INSERT INTO checkin (net_id, seq, call, name, city, logged_utc, slot)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?)"},
    };
    for (const auto& [statement, sql] : statements) {
        *statement = std::make_unique<Statement>(db, sql);
        if (!(*statement)->prepared())
            return Opened::failure(failure(db, QStringLiteral("cannot prepare its writes")));
    }
    return Opened(std::move(writer));
}

HistoryWriter::HistoryWriter(sqlite3* db) : m_db(db) {}

HistoryWriter::~HistoryWriter() {
    // A transaction left open, such as one whose write failed before commit, is rolled back here;
    // record() counts on this.
    if (m_db && inTransaction())
        rollback();
    // The statements before their connection.
    m_find.reset();
    m_keptTimes.reset();
    m_insertNet.reset();
    m_updateNet.reset();
    m_dropCheckIns.reset();
    m_insertCheckIn.reset();
    sqlite3_close(m_db);
}

platform::Result HistoryWriter::execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::Result::failure(failure(m_db, QString::fromLatin1(sql)));
    return platform::Result::success();
}

platform::Expected<HistoryWriter::WriteLock> HistoryWriter::tryBegin() {
    using Lock = platform::Expected<WriteLock>;
    // With no busy timeout, BEGIN IMMEDIATE returns SQLITE_BUSY at once instead of waiting.
    sqlite3_busy_timeout(m_db, 0);
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return WriteLock::Taken;
    // The low byte is the primary code, so extended busy codes also mean another connection holds
    // the lock.
    if ((rc & 0xff) == SQLITE_BUSY)
        return WriteLock::HeldElsewhere;
    return Lock::failure(failure(m_db, QStringLiteral("cannot begin")));
}

platform::Result HistoryWriter::begin(std::chrono::milliseconds lockWait) {
    // The wait applies to this BEGIN only; the timeout goes back to 0 whether or not it succeeded.
    sqlite3_busy_timeout(m_db, static_cast<int>(lockWait.count()));
    const platform::Result begun = execute("BEGIN IMMEDIATE");
    sqlite3_busy_timeout(m_db, 0);
    return begun;
}

platform::Result HistoryWriter::commit() {
    // A failed COMMIT can leave the transaction open, so rollback() ends it if it still is.
    if (platform::Result committed = execute("COMMIT"); !committed) {
        rollback();
        return committed;
    }
    return platform::Result::success();
}

void HistoryWriter::rollback() {
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool HistoryWriter::inTransaction() const {
    // SQLite is in autocommit mode exactly when no transaction is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

platform::Expected<std::vector<CheckInRecord>> HistoryWriter::keptTimes(qint64 netId) {
    std::vector<CheckInRecord> kept;
    m_keptTimes->integer(1, netId);
    int rc = SQLITE_ROW;
    // rc keeps the result that ended the loop: SQLITE_DONE after the last row, anything else a
    // failure.
    while ((rc = m_keptTimes->step()) == SQLITE_ROW)
        kept.push_back({m_keptTimes->textAt(0), {}, {}, utcOf(m_keptTimes->textAt(1)), 0});
    // Reset before the result is judged, so the statement is free for the next net even after a
    // failure.
    m_keptTimes->reset();
    if (rc != SQLITE_DONE)
        return platform::Expected<std::vector<CheckInRecord>>::failure(
            failure(m_db, QStringLiteral("cannot read the net's times")));
    return kept;
}

platform::Expected<Recorded> HistoryWriter::write(const NetRecord& given,
                                                  HistoryDatabase::WhenThere whenThere) {
    using Outcome = platform::Expected<Recorded>;
    if (!inTransaction())
        return Outcome::failure(QStringLiteral("HISTORY DATABASE: A NET WRITTEN OUTSIDE A TRANSACTION"));
    const QString date = given.date.toString(Qt::ISODate);
    // Every position is bound again, replacing the previous net's values.
    m_find->text(1, date).text(2, given.netControl).text(3, given.position);
    const int found = m_find->step();
    const bool there = found == SQLITE_ROW;
    qint64 id = there ? m_find->integerAt(0) : 0;
    // The id is read before reset, which discards the row.
    m_find->reset();
    if (found != SQLITE_ROW && found != SQLITE_DONE)
        return Outcome::failure(failure(m_db, QStringLiteral("cannot look the net up")));
    // KeepExisting writes nothing: the stored net and its check-ins stay as they are.
    if (there && whenThere == HistoryDatabase::WhenThere::KeepExisting)
        return Recorded::Kept;

    // net points at the given record, or at a copy that took the stored times, so the caller's
    // record is never changed.
    const NetRecord* net = &given;
    NetRecord timed;
    if (there) {
        const platform::Expected<std::vector<CheckInRecord>> kept = keptTimes(id);
        if (!kept)
            return Outcome::failure(kept.error());
        timed = given;
        keepKnownTimes(timed, *kept);
        net = &timed;
    }
    // Both statements share positions 1 to 5; the update then binds the id, the insert the three
    // key columns, which the update leaves as they matched.
    Statement& row = there ? *m_updateNet : *m_insertNet;
    row.text(1, net->netControlName).text(2, net->manager).integer(3, net->traffic);
    row.time(4, net->firstCheckIn).time(5, net->lastCheckIn);
    if (there)
        row.integer(6, id);
    else
        row.text(6, date).text(7, net->netControl).text(8, net->position);
    if (!row.run())
        return Outcome::failure(failure(m_db, QStringLiteral("cannot write the net")));
    // A replaced net keeps its id, while its check-ins are deleted and written again in full.
    if (there && !m_dropCheckIns->integer(1, id).run())
        return Outcome::failure(failure(m_db, QStringLiteral("cannot replace the check-ins")));
    if (!there)
        id = sqlite3_last_insert_rowid(m_db);
    // seq numbers the check-ins 1, 2, 3 in the record's order, the order keptTimes reads them back
    // in.
    int seq = 0;
    for (const CheckInRecord& c : net->checkIns) {
        m_insertCheckIn->integer(1, id).integer(2, ++seq).text(3, c.call).text(4, c.name).text(5, c.city);
        m_insertCheckIn->time(6, c.loggedAt).integer(7, c.slot);
        if (!m_insertCheckIn->run())
            return Outcome::failure(failure(m_db, QStringLiteral("cannot write a check-in")));
    }
    return there ? Recorded::Replaced : Recorded::Added;
}

platform::Expected<Recorded> HistoryDatabase::record(const NetRecord& net, WhenThere whenThere) {
    using Outcome = platform::Expected<Recorded>;
    // Each record opens a connection of its own, which closes when the function returns.
    auto writer = HistoryWriter::open(m_path);
    if (!writer)
        return Outcome::failure(writer.error());
    if (platform::Result begun = (*writer)->begin(); !begun)
        return Outcome::failure(begun);
    const Outcome written = (*writer)->write(net, whenThere);
    if (!written)
        return written; // the writer rolls back as it closes
    // commit() has already rolled back when it fails.
    if (platform::Result committed = (*writer)->commit(); !committed)
        return Outcome::failure(committed);
    return written;
}

} // namespace corvalen::history
