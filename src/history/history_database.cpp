/*
 * Reads the history's SQLite file through the named Qt connection each HistoryDatabase holds.
 * nets() joins nets with their check-ins into NetRecords, read and readPeriod run a caller's query
 * and hand each row to a callback, and the count and integrity queries answer single questions.
 * Every query looks the connection up by m_connection without opening it, so it relies on that
 * connection being open already. Stored times are ISO text and come back as UTC, and failures come
 * back as sqlFailure messages carrying the SQL error.
 */
#include "history_database.h"

#include "history_sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace corvalen::history {

namespace {

// An SQL NULL and text that is not an ISO date-time both give an invalid QDateTime, so a missing
// time and an unreadable one look the same to the caller; a valid time is converted to UTC.
QDateTime utcOf(const QVariant& text) {
    if (text.isNull())
        return {};
    QDateTime at = QDateTime::fromString(text.toString(), Qt::ISODate);
    return at.isValid() ? at.toUTC() : QDateTime();
}

} // namespace

HistoryDatabase::~HistoryDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

platform::Expected<std::vector<NetRecord>> HistoryDatabase::nets(const QDate& from, const QDate& to) const {
    using Nets = platform::Expected<std::vector<NetRecord>>;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT n.id, n.net_date, n.net_control, n.net_control_name, n.manager, n.traffic, n.first_utc,"
        " n.last_utc, n.position, c.call, c.name, c.city, c.logged_utc, c.slot FROM net n"
        " LEFT JOIN checkin c ON c.net_id = n.id WHERE n.net_date BETWEEN ? AND ?"
        " ORDER BY n.net_date, n.id, c.seq"));
    q.addBindValue(from.toString(Qt::ISODate));
    q.addBindValue(to.toString(Qt::ISODate));
    if (!q.exec())
        return Nets::failure(sqlFailure(QStringLiteral("cannot read the nets"), q.lastError()));
    std::vector<NetRecord> nets;
    qint64 current = -1;
    while (q.next()) {
        // The LEFT JOIN gives one row per check-in with the net's columns repeated, ordered so
        // that a net's rows are adjacent, and a new net starts when the id changes. For example,
        // net 7 with two check-ins gives two rows with id 7: the first makes its NetRecord, and
        // both add a check-in to it.
        if (const qint64 id = q.value(0).toLongLong(); id != current) {
            current = id;
            NetRecord net;
            net.date = QDate::fromString(q.value(1).toString(), Qt::ISODate);
            net.netControl = q.value(2).toString();
            net.netControlName = q.value(3).toString();
            net.manager = q.value(4).toString();
            net.traffic = q.value(5).toInt();
            net.firstCheckIn = utcOf(q.value(6));
            net.lastCheckIn = utcOf(q.value(7));
            net.position = q.value(8).toString();
            nets.push_back(std::move(net));
        }
        if (q.value(9).isNull())
            continue; // a net without check-ins
        nets.back().checkIns.push_back({q.value(9).toString(), q.value(10).toString(), q.value(11).toString(),
                                        utcOf(q.value(12)), q.value(13).toInt()});
    }
    return nets;
}

platform::Result HistoryDatabase::readPeriod(const QString& sql, const QDate& from, const QDate& to,
                                             const std::function<void(const QVariantList& row)>& row) const {
    QVariantList values;
    // Every '?' gets a date, alternating from and to: four placeholders bind from, to, from, to,
    // and an odd count ends on from.
    const int placeholders = static_cast<int>(sql.count(QLatin1Char('?')));
    for (int i = 0; i < placeholders; ++i)
        values.append((i % 2 == 0 ? from : to).toString(Qt::ISODate));
    return read(sql, values, row);
}

platform::Result HistoryDatabase::read(const QString& sql, const QVariantList& values,
                                       const std::function<void(const QVariantList& row)>& row) const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return platform::Result::failure(sqlFailure(QStringLiteral("cannot read"), q.lastError()));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return platform::Result::failure(sqlFailure(QStringLiteral("cannot read"), q.lastError()));
    const int columns = q.record().count();
    QVariantList fields;
    while (q.next()) {
        // The same list is cleared and refilled for each row, so the callback sees a row's values
        // only during its own call.
        fields.clear();
        for (int c = 0; c < columns; ++c)
            fields.append(q.value(c));
        row(fields);
    }
    // The rows end where the file is damaged as well as at their end.
    if (q.lastError().isValid())
        return platform::Result::failure(sqlFailure(QStringLiteral("cannot read"), q.lastError()));
    return platform::Result::success();
}

platform::Expected<int> HistoryDatabase::count(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A query that returns no row counts as a failure, the same as one that cannot run.
    if (!q.exec(sql) || !q.next())
        return platform::Expected<int>::failure(sqlFailure(QStringLiteral("cannot count"), q.lastError()));
    return q.value(0).toInt();
}

platform::Expected<int> HistoryDatabase::netCount() const {
    return count(QStringLiteral("SELECT COUNT(*) FROM net"));
}

platform::Expected<int> HistoryDatabase::checkInCount() const {
    return count(QStringLiteral("SELECT COUNT(*) FROM checkin"));
}

platform::Expected<QString> HistoryDatabase::integrityCheck() const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return platform::Expected<QString>::failure(
            sqlFailure(QStringLiteral("cannot check"), q.lastError()));
    // SQLite gives one row per problem found, or a single "ok"; the rows are joined by line ends.
    QStringList found;
    while (q.next())
        found.append(q.value(0).toString());
    return found.join(QLatin1Char('\n'));
}

} // namespace corvalen::history
