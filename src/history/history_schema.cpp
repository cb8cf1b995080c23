/*
 * Creates, inspects and upgrades the history database's layout through Qt SQL. A new file gets the
 * first layout. migrate() then runs the step for the recorded version, one transaction per step,
 * and reads the version again after each until it reaches kSchemaVersion. layoutOf judges a file
 * by its own tables before anything is written, and tells damage apart from a read that could not
 * be made at all. Failures are returned as Results carrying the database's message.
 */
#include "history_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace corvalen::history {

namespace {

// Stops at the first statement that fails, and the statements before it stay run. The message
// carries the error and the first 60 characters of the failing statement.
platform::Result run(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& sql : statements)
        if (!q.exec(sql))
            return platform::Result::failure(
                QStringLiteral("HISTORY DATABASE: %1 (%2)").arg(q.lastError().text(), sql.left(60)));
    return platform::Result::success();
}

// A failing statement rolls the whole list back before its message is returned, so a step is never
// left half applied.
platform::Result inTransaction(QSqlDatabase& db, const QStringList& statements) {
    if (!db.transaction())
        return platform::Result::failure(QStringLiteral("HISTORY DATABASE: ") + db.lastError().text());
    if (platform::Result done = run(db, statements); !done) {
        db.rollback();
        return done;
    }
    if (!db.commit())
        return platform::Result::failure(QStringLiteral("HISTORY DATABASE: ") + db.lastError().text());
    return platform::Result::success();
}

// The version row is written in the same transaction as the tables, so a file made here never has
// these tables without its version.
const QStringList kFirstLayout = {
    QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
    QStringLiteral("INSERT INTO schema_version (version) VALUES (1)"),
    QStringLiteral(
        "CREATE TABLE net (id INTEGER PRIMARY KEY, net_date TEXT NOT NULL, net_control TEXT NOT NULL,"
        " net_control_name TEXT NOT NULL DEFAULT '', manager TEXT NOT NULL DEFAULT '',"
        " traffic INTEGER NOT NULL DEFAULT 0, first_utc TEXT, last_utc TEXT,"
        " UNIQUE (net_date, net_control))"),
    QStringLiteral("CREATE TABLE checkin (net_id INTEGER NOT NULL REFERENCES net (id) ON DELETE CASCADE,"
                   " seq INTEGER NOT NULL, call TEXT NOT NULL, name TEXT NOT NULL DEFAULT '',"
                   " city TEXT NOT NULL DEFAULT '', logged_utc TEXT, slot INTEGER NOT NULL DEFAULT 0,"
                   " PRIMARY KEY (net_id, seq))"),
};

// Version 2: the position that logged a net (a shared net has several) joins the net's key, and
// the reports' searches by date and by call get their indexes. SQLite cannot change a table's key
// in place, so the net table is rebuilt with its ids kept; the check-ins keep pointing at them.
const QStringList kToVersion2 = {
    QStringLiteral("CREATE TABLE net_v2 (id INTEGER PRIMARY KEY, net_date TEXT NOT NULL,"
                   " net_control TEXT NOT NULL, net_control_name TEXT NOT NULL DEFAULT '',"
                   " manager TEXT NOT NULL DEFAULT '', traffic INTEGER NOT NULL DEFAULT 0, first_utc TEXT,"
                   " last_utc TEXT, position TEXT NOT NULL DEFAULT '',"
                   " UNIQUE (net_date, net_control, position))"),
    QStringLiteral("INSERT INTO net_v2 (id, net_date, net_control, net_control_name, manager, traffic,"
                   " first_utc, last_utc) SELECT id, net_date, net_control, net_control_name, manager,"
                   " traffic, first_utc, last_utc FROM net"),
    QStringLiteral("DROP TABLE net"),
    QStringLiteral("ALTER TABLE net_v2 RENAME TO net"),
    QStringLiteral("CREATE INDEX net_by_date ON net (net_date)"),
    QStringLiteral("CREATE INDEX checkin_by_call ON checkin (call)"),
    QStringLiteral("UPDATE schema_version SET version = 2"),
};

} // namespace

platform::Result createFirstLayout(QSqlDatabase& db) {
    return inTransaction(db, kFirstLayout);
}

// A missing schema_version table and an unreadable version both count as 0, which migrate()
// refuses.
int schemaVersionOf(QSqlDatabase& db) {
    if (!db.tables().contains(QStringLiteral("schema_version")))
        return 0;
    QSqlQuery q(db);
    // MAX allows several rows in schema_version; the highest counts.
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

platform::Expected<Layout> layoutOf(QSqlDatabase& db) {
    using Read = platform::Expected<Layout>;
    // SQLite's primary result codes: the file is not a database, or its pages are damaged.
    const auto damaged = [](const QSqlError& error) {
        return error.nativeErrorCode() == QLatin1String("26") ||
               error.nativeErrorCode() == QLatin1String("11");
    };
    const auto damage = [](const QString& how) { return Layout{Layout::State::Damaged, 0, how}; };
    QSqlQuery q(db);
    QStringList tables;
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return damaged(q.lastError())
                   ? Read(damage(q.lastError().databaseText()))
                   : Read::failure(QStringLiteral("HISTORY DATABASE: ") + q.lastError().text());
    while (q.next())
        tables.append(q.value(0).toString());
    // A read can fail after some rows came back, so the error is checked again once the loop ends,
    // not only after exec.
    if (q.lastError().isValid())
        return damaged(q.lastError())
                   ? Read(damage(q.lastError().databaseText()))
                   : Read::failure(QStringLiteral("HISTORY DATABASE: ") + q.lastError().text());
    // A file without tables is a new one: the default layout, Empty.
    if (tables.isEmpty())
        return Layout{};
    if (!tables.contains(QStringLiteral("schema_version")))
        return damage(QStringLiteral("tables without a layout version"));
    // The version query failing counts as damage when SQLite calls it damage, or when no error is
    // reported at all because no row came back. Any other error is a failed read, not damage.
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next())
        return damaged(q.lastError()) || q.lastError().type() == QSqlError::NoError
                   ? Read(damage(QStringLiteral("its layout version cannot be read")))
                   : Read::failure(QStringLiteral("HISTORY DATABASE: ") + q.lastError().text());
    bool number = false;
    const int version = q.value(0).toInt(&number);
    // A value that is not a number, or a version below 1, is damage.
    if (!number || version < 1)
        return damage(QStringLiteral("no layout version"));
    // Checked before the tables, which are only required of layouts this build knows.
    if (version > kSchemaVersion)
        return Layout{Layout::State::Later, version, {}};
    for (const QString& table : {QStringLiteral("net"), QStringLiteral("checkin")})
        if (!tables.contains(table))
            return damage(QStringLiteral("no table %1").arg(table));
    return Layout{Layout::State::Known, version, {}};
}

platform::Result migrate(QSqlDatabase& db) {
    // Indexed by the version a database is at; slot 0 is never used because the loop returns first
    // for versions below 1.
    const QStringList* steps[] = {nullptr, &kToVersion2}; // steps[v]: from version v to v + 1
    // The rebuild drops the old net table; with foreign keys on, that would take the check-ins with
    // it. The switch only takes effect outside a transaction.
    if (platform::Result off = run(db, {QStringLiteral("PRAGMA foreign_keys = OFF")}); !off)
        return off;
    // The version is read from the database after each step, so the loop moves on by what the step
    // itself recorded.
    for (int version = schemaVersionOf(db); version < kSchemaVersion; version = schemaVersionOf(db)) {
        if (version < 1)
            return platform::Result::failure(QStringLiteral("HISTORY DATABASE: IT HAS NO SCHEMA VERSION"));
        if (platform::Result stepped = inTransaction(db, *steps[version]); !stepped)
            return stepped;
    }
    // Reached only when every step succeeded.
    return run(db, {QStringLiteral("PRAGMA foreign_keys = ON")});
}

} // namespace corvalen::history
