#pragma once

#include "history_values.h"
#include "net_record.h"
#include "platform/expected.h"
#include "platform/result.h"

#include <functional>
#include <memory>
#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

namespace corvalen::history {

// What recording a net did.
enum class Recorded {
    Added,    // a net not there before
    Replaced, // the same net (date, net control, position) was there and now holds this record
    Kept,     // the same net was there and was left as it was (KeepExisting)
};

// The history of nets in one SQLite file. Writes are transactions in WAL mode, so a process killed
// at any moment leaves the database as it was before or after the net being written. One object
// is one connection, used from the thread that opened it.
class HistoryDatabase {
public:
    enum class WhenThere { Replace, KeepExisting };

    // Opens the database (made when missing, brought up to this build's layout when older). A
    // damaged one is set aside under a name of its own ("history.sqlite.damaged") and the failure
    // says where; the next open starts a new history in its place.
    static platform::Expected<std::unique_ptr<HistoryDatabase>> open(const QString& path);
    // Opens an existing database to read it and nothing else: nothing is made, migrated, set aside
    // or written, so a history the user may only read (its file or its folder) is read all the same.
    static platform::Expected<std::unique_ptr<HistoryDatabase>> openForReading(const QString& path);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Records a net and its check-ins in one transaction (through a HistoryWriter of its own, which
    // waits for another program's write lock up to kHistoryLockWait). An import keeps a net already
    // there (it may carry the check-in times a session file does not); the running net replaces it,
    // keeping the times it has of check-ins the new record lacks (see keepKnownTimes).
    platform::Expected<Recorded> record(const NetRecord& net, WhenThere whenThere = WhenThere::Replace);

    // The nets whose date lies in [from, to], by date, each with its check-ins in list order.
    platform::Expected<std::vector<NetRecord>> nets(const QDate& from, const QDate& to) const;

    // Runs a read-only query with `from` and `to` (ISO dates) bound to its first two placeholders and,
    // when it has four, again to the third and fourth; `row` is called with each row's values.
    platform::Result readPeriod(const QString& sql, const QDate& from, const QDate& to,
                                const std::function<void(const QVariantList& row)>& row) const;
    // Runs a read-only query with `values` bound to its placeholders in order.
    platform::Result read(const QString& sql, const QVariantList& values,
                          const std::function<void(const QVariantList& row)>& row) const;

    // The database's file.
    const QString& path() const { return m_path; }

    platform::Expected<int> netCount() const;
    platform::Expected<int> checkInCount() const;
    // "ok" when SQLite finds the file sound, otherwise what it found.
    platform::Expected<QString> integrityCheck() const;

private:
    enum class Access { ReadWrite, ReadOnly };
    HistoryDatabase(QString path, Access access);
    platform::Expected<int> count(const QString& sql) const;

    QString m_path;
    QString m_connection;
};

// The URI that opens the database at `path` for reading only, as SQLite takes it (for a
// connection of SQLite's own interface as well as Qt's).
QString readOnlyUri(const QString& path);

} // namespace corvalen::history
