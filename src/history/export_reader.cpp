/*
 * Streams the export's check-ins straight from SQLite. It opens a read-only URI connection,
 * prepares one query, binds the two ISO dates, and hands each row to the callback as views into
 * SQLite's column text. The two unique_ptr deleters close the connection and finalize the
 * statement on every return path. Because the statement is declared after the connection, it is
 * finalized before the connection closes.
 */
#include "export_reader.h"

#include "history_database.h"

#include <memory>
#include <sqlite3.h>

namespace corvalen::history {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinishStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Ordering by date, net id and line number gives each net's own list order. The dates compare as
// text, which for yyyy-mm-dd is also date order.
const char kExportSql[] =
    "SELECT n.net_date, n.net_control, c.call, c.name, c.city, c.logged_utc FROM net n"
    " JOIN checkin c ON c.net_id = n.id WHERE n.net_date BETWEEN ? AND ? ORDER BY n.net_date, n.id, c.seq";

platform::Result failure(const char* what, sqlite3* db) {
    return platform::Result::failure(QStringLiteral("HISTORY DATABASE: %1: %2")
                                         .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// An SQL NULL gives a null pointer and becomes an empty view. The byte count is read after the
// text, so it is the length of that UTF-8 text.
QByteArrayView column(sqlite3_stmt* statement, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    return text ? QByteArrayView(text, sqlite3_column_bytes(statement, i)) : QByteArrayView();
}

} // namespace

platform::Result readExportRows(const QString& path, const QDate& from, const QDate& to,
                                const std::function<bool(const ExportRow& row)>& row) {
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(readOnlyUri(path).toUtf8().constData(), &opened,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Takes the handle even when opening failed, so it is closed on that path too.
    const std::unique_ptr<sqlite3, CloseDatabase> db(opened);
    if (status != SQLITE_OK)
        return failure("cannot open the history", db.get());
    // Waits up to ten seconds on a locked database instead of failing at once.
    sqlite3_busy_timeout(db.get(), 10'000); // a writer's commit, or its checkpoint
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), kExportSql, -1, &prepared, nullptr) != SQLITE_OK)
        return failure("cannot read the nets", db.get());
    const std::unique_ptr<sqlite3_stmt, FinishStatement> statement(prepared);
    // SQLITE_STATIC binds without copying, so these buffers must stay alive through every step;
    // they do, until return.
    const QByteArray first = from.toString(Qt::ISODate).toLatin1();
    const QByteArray last = to.toString(Qt::ISODate).toLatin1();
    sqlite3_bind_text(statement.get(), 1, first.constData(), static_cast<int>(first.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement.get(), 2, last.constData(), static_cast<int>(last.size()), SQLITE_STATIC);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        // The views are valid only until the next step. A false return from the callback ends the
        // read as a success.
        if (!row({column(s, 0), column(s, 1), column(s, 2), column(s, 3), column(s, 4), column(s, 5)}))
            return platform::Result::success();
    }
    // Any step result other than DONE is a failure, including a database still busy after the
    // timeout.
    return step == SQLITE_DONE ? platform::Result::success() : failure("cannot read the nets", db.get());
}

} // namespace corvalen::history
