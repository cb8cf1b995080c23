// Opening the history: for keeping nets (made, migrated, a damaged one set aside) or for reading
// only (nothing written, so a history the user may only read still exports).
#include "history_database.h"
#include "history_schema.h"
#include "history_sql.h"

#include <atomic>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace corvalen::history {

namespace {

using Opened = platform::Expected<std::unique_ptr<HistoryDatabase>>;

// Qt keeps connections by name for the whole process, and a process may hold two copies of this
// code (the program's history module and a test's own), each with its own serial: the address of
// the object that owns the connection keeps names apart between the copies.
QString connectionNameFor(const void* owner) {
    static std::atomic<int> serial{0};
    return QStringLiteral("qtx-history-%1-%2").arg(reinterpret_cast<quintptr>(owner), 0, 16).arg(++serial);
}

// A free name beside the file: "<path>.damaged", else "<path>.damaged.2", ...
QString asideName(const QString& path) {
    const QString first = path + QStringLiteral(".damaged");
    QString name = first;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = first + QLatin1Char('.') + QString::number(n);
    return name;
}

// Moves the closed database aside with the journal SQLite may have left beside it (which belongs
// to it under its new name too); nothing is deleted.
platform::Expected<QString> setAside(const QString& path) {
    const QString aside = asideName(path);
    if (!QFile::rename(path, aside))
        return platform::Expected<QString>::failure(QStringLiteral("it could not be moved aside"));
    for (const QLatin1String journal : {QLatin1String("-wal"), QLatin1String("-shm")})
        if (QFileInfo::exists(path + journal))
            QFile::rename(path + journal, aside + journal); // when it stays, a new history ignores it
    return aside;
}

// Opens the connection and reads what its tables say of their layout; nothing of it is kept open
// here, so the caller may close the connection.
platform::Expected<Layout> openedLayout(const QString& connection, const QString& path) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.open())
        return platform::Expected<Layout>::failure(
            sqlFailure(QStringLiteral("cannot open ") + path, db.lastError()));
    return layoutOf(db);
}

} // namespace

QString readOnlyUri(const QString& path) {
    // In a folder the user may not write, SQLite cannot make the shared memory file a database in
    // WAL mode wants, and reads the file as it stands (immutable) instead.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QFileInfo(QFileInfo(path).absolutePath()).isWritable() ? QStringLiteral("mode=ro")
                                                                        : QStringLiteral("immutable=1"));
    return uri.toString(QUrl::FullyEncoded);
}

HistoryDatabase::HistoryDatabase(QString path, Access access)
    : m_path(std::move(path)), m_connection(connectionNameFor(this)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // The busy timeout: another process (a second Qtx, an import from the command line) may hold
    // the write lock for one net's transaction; wait for it rather than fail.
    if (access == Access::ReadWrite) {
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        // Read through a URI: in a folder the user may not write, SQLite cannot make the shared
        // memory file a database in WAL mode wants, and reads the file as it stands
        // (immutable) instead.
        QUrl uri = QUrl::fromLocalFile(m_path);
        uri.setQuery(QFileInfo(QFileInfo(m_path).absolutePath()).isWritable()
                         ? QStringLiteral("mode=ro")
                         : QStringLiteral("immutable=1"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    }
}

Opened HistoryDatabase::open(const QString& path) {
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(path, Access::ReadWrite));
    const platform::Expected<Layout> layout = openedLayout(history->m_connection, path);
    if (!layout)
        return Opened::failure(layout.error());
    if (layout->state == Layout::State::Damaged) {
        history.reset(); // closed before it is moved
        const platform::Expected<QString> aside = setAside(path);
        return Opened::failure(
            aside ? QStringLiteral(
                        "THE HISTORY %1 IS DAMAGED (%2). IT WAS KEPT AS %3; A NEW HISTORY IS STARTED "
                        "AT ITS NEXT USE.")
                        .arg(path, layout->damage, *aside)
                  : QStringLiteral("THE HISTORY %1 IS DAMAGED (%2), AND %3.")
                        .arg(path, layout->damage, aside.error()));
    }
    if (layout->state == Layout::State::Later)
        return Opened::failure(
            QStringLiteral("HISTORY DATABASE: %1 WAS WRITTEN BY A LATER QTX (LAYOUT %2, THIS ONE KNOWS %3)")
                .arg(path)
                .arg(layout->version)
                .arg(kSchemaVersion));
    QSqlDatabase db = QSqlDatabase::database(history->m_connection, false);
    QSqlQuery q(db);
    // WAL: a kill mid-write leaves the last committed state; NORMAL sync is durable against a
    // killed process (only a power cut may lose the last nets, never the file's soundness).
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL")})
        if (!q.exec(pragma))
            return Opened::failure(sqlFailure(pragma, q.lastError()));
    if (layout->state == Layout::State::Empty)
        if (platform::Result made = createFirstLayout(db); !made)
            return Opened::failure(made);
    if (platform::Result migrated = migrate(db); !migrated)
        return Opened::failure(migrated);
    return Opened(std::move(history));
}

Opened HistoryDatabase::openForReading(const QString& path) {
    if (!QFileInfo(path).isFile())
        return Opened::failure(
            QStringLiteral("HISTORY DATABASE: NO HISTORY AT %1 (NO NET KEPT YET)").arg(path));
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(path, Access::ReadOnly));
    const platform::Expected<Layout> layout = openedLayout(history->m_connection, path);
    if (!layout)
        return Opened::failure(layout.error());
    switch (layout->state) {
    case Layout::State::Known:
        return Opened(std::move(history));
    case Layout::State::Empty:
        return Opened::failure(QStringLiteral("HISTORY DATABASE: %1 HOLDS NO HISTORY").arg(path));
    case Layout::State::Later:
        return Opened::failure(QStringLiteral("HISTORY DATABASE: %1 WAS WRITTEN BY A LATER QTX (LAYOUT %2)")
                                   .arg(path)
                                   .arg(layout->version));
    case Layout::State::Damaged:
        break;
    }
    return Opened::failure(QStringLiteral("THE HISTORY %1 IS DAMAGED (%2)").arg(path, layout->damage));
}

} // namespace corvalen::history
