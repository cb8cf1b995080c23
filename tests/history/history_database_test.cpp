// The history database: one row per net however often it is recorded, its times kept in UTC,
// and databases of the first layout brought up to date with their nets.
#include "history/history_database.h"
#include "history/history_schema.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace corvalen::history {
namespace {

QDateTime utc(int day, int hour, int minute) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute), Qt::UTC);
}

NetRecord netWith(int checkIns, const QString& position = {}) {
    NetRecord net;
    net.date = QDate(2024, 3, 5);
    net.netControl = QStringLiteral("K7MHL");
    net.netControlName = QStringLiteral("ANN");
    net.manager = QStringLiteral("BOB W7BOB");
    net.traffic = 2;
    net.position = position;
    for (int k = 0; k < checkIns; ++k)
        net.checkIns.push_back({QStringLiteral("W%1XY").arg(k), QStringLiteral("O'NEIL, \"JR\""),
                                QStringLiteral("SALEM OR"), utc(5, 2, k), k + 1});
    net.firstCheckIn = net.checkIns.front().loggedAt;
    net.lastCheckIn = net.checkIns.back().loggedAt;
    return net;
}

std::unique_ptr<HistoryDatabase> openAt(const QString& path) {
    auto opened = HistoryDatabase::open(path);
    EXPECT_TRUE(opened.ok()) << opened.error().toStdString();
    return opened.ok() ? std::move(*opened) : nullptr;
}

TEST(HistoryDatabase, RecordingTheSameNetAgainReplacesItAndAnImportKeepsIt) {
    QTemporaryDir dir;
    auto db = openAt(dir.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(db);

    const auto added = db->record(netWith(3));
    ASSERT_TRUE(added.ok()) << added.error().toStdString();
    EXPECT_EQ(*added, Recorded::Added);
    EXPECT_EQ(db->record(netWith(5)).value_or(Recorded::Kept), Recorded::Replaced);
    EXPECT_EQ(db->record(netWith(1), HistoryDatabase::WhenThere::KeepExisting).value_or(Recorded::Added),
              Recorded::Kept);
    EXPECT_EQ(db->record(netWith(2, QStringLiteral("B"))).value_or(Recorded::Kept), Recorded::Added)
        << "another position's net is another net";

    EXPECT_EQ(db->netCount().value_or(-1), 2);
    EXPECT_EQ(db->checkInCount().value_or(-1), 5 + 2);
    const auto nets = db->nets(QDate(2024, 3, 5), QDate(2024, 3, 5));
    ASSERT_TRUE(nets.ok()) << nets.error().toStdString();
    ASSERT_EQ(nets->size(), 2u);
    EXPECT_EQ(nets->front(), netWith(5)) << "every field and time read back as written";
    EXPECT_TRUE(db->nets(QDate(2024, 3, 6), QDate(2025, 1, 1))->empty());
}

TEST(HistoryDatabase, ANetPastMidnightUtcIsOneNetOnTheLocalDateOfItsFirstCheckIn) {
    session::SessionState s;
    for (const QDateTime& at : {utc(5, 23, 50), utc(6, 0, 10), utc(6, 0, 40)}) {
        session::CheckInLine line;
        line.call = QStringLiteral("K7A") + QString::number(s.lineCount());
        line.loggedAt = at.toLocalTime(); // the running net keeps local times
        s.lines.push_back(line);
    }
    const NetRecord net =
        netOfSession(s, {QStringLiteral("ANN"), QStringLiteral("K7MHL")}, {}, QDate(2030, 1, 1));
    EXPECT_EQ(net.date, utc(5, 23, 50).toLocalTime().date());
    EXPECT_EQ(net.firstCheckIn, utc(5, 23, 50));
    EXPECT_EQ(net.lastCheckIn, utc(6, 0, 40));
    EXPECT_EQ(net.firstCheckIn.timeSpec(), Qt::UTC);
    EXPECT_EQ(net.checkIns.size(), 3u);
    EXPECT_EQ(net.netControl, QStringLiteral("K7MHL"));
}

// File > Open, one more check-in, Save: the lines read back from the session file carry no times,
// yet the net stays on its file's date and keeps every time the history has of its check-ins.
TEST(HistoryDatabase, ANetReadBackFromItsFileAndSavedAgainKeepsItsDateAndTheTimesTheHistoryHas) {
    QTemporaryDir dir;
    auto db = openAt(dir.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(db);
    const NetRecord saved = netWith(3); // 5 March, 02:00 to 02:02 UTC
    ASSERT_TRUE(db->record(saved).ok());

    session::SessionState reopened;
    for (const CheckInRecord& c : saved.checkIns) {
        session::CheckInLine line;
        line.call = c.call;
        line.name = c.name;
        line.city = c.city;
        reopened.lines.push_back(line); // no time: read from the file
    }
    session::CheckInLine late;
    late.call = QStringLiteral("K9NEW");
    late.loggedAt = utc(6, 1, 30).toLocalTime(); // the next day
    reopened.lines.push_back(late);
    reopened.traffic = saved.traffic;
    const NetRecord again =
        netOfSession(reopened, {saved.netControlName, saved.netControl}, {}, saved.date, saved.position);
    EXPECT_EQ(again.date, saved.date) << "the day of the file, not of the late check-in";
    EXPECT_EQ(db->record(again).value_or(Recorded::Kept), Recorded::Replaced);

    const auto nets = db->nets(saved.date, saved.date);
    ASSERT_EQ(nets->size(), 1u);
    const NetRecord& kept = nets->front();
    ASSERT_EQ(kept.checkIns.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(kept.checkIns.at(k).loggedAt, saved.checkIns.at(k).loggedAt) << k;
    EXPECT_EQ(kept.checkIns.at(3).loggedAt, utc(6, 1, 30));
    EXPECT_EQ(kept.firstCheckIn, saved.firstCheckIn);
    EXPECT_EQ(kept.lastCheckIn, utc(6, 1, 30));
}

// A database as the first layout wrote it, with one net of two check-ins.
void writeFirstLayoutDatabase(const QString& path) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql :
             {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
              "INSERT INTO schema_version VALUES (1)",
              "CREATE TABLE net (id INTEGER PRIMARY KEY, net_date TEXT NOT NULL, net_control TEXT NOT NULL,"
              " net_control_name TEXT NOT NULL DEFAULT '', manager TEXT NOT NULL DEFAULT '',"
              " traffic INTEGER NOT NULL DEFAULT 0, first_utc TEXT, last_utc TEXT, UNIQUE (net_date, "
              "net_control))",
              "CREATE TABLE checkin (net_id INTEGER NOT NULL REFERENCES net (id) ON DELETE CASCADE,"
              " seq INTEGER NOT NULL, call TEXT NOT NULL, name TEXT NOT NULL DEFAULT '',"
              " city TEXT NOT NULL DEFAULT '', logged_utc TEXT, slot INTEGER NOT NULL DEFAULT 0,"
              " PRIMARY KEY (net_id, seq))",
              "INSERT INTO net VALUES (7, '2019-06-01', 'K7MHL', 'ANN', '', 3, '2019-06-01T14:00:00Z',"
              " '2019-06-01T14:05:00Z')",
              "INSERT INTO checkin VALUES (7, 1, 'K7MHL', 'ANN', 'SALEM OR', '2019-06-01T14:00:00Z', 4)",
              "INSERT INTO checkin VALUES (7, 2, 'W7BOB', 'BOB', 'BEND OR', '2019-06-01T14:05:00Z', 9)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
}

TEST(HistoryDatabase, AFirstLayoutDatabaseIsMigratedWithItsNets) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    writeFirstLayoutDatabase(path);
    auto db = openAt(path);
    ASSERT_TRUE(db);

    const auto nets = db->nets(QDate(2019, 6, 1), QDate(2019, 6, 1));
    ASSERT_TRUE(nets.ok()) << nets.error().toStdString();
    ASSERT_EQ(nets->size(), 1u);
    const NetRecord& net = nets->front();
    EXPECT_EQ(net.traffic, 3);
    EXPECT_EQ(net.position, QString());
    ASSERT_EQ(net.checkIns.size(), 2u) << "the rebuilt net table keeps its check-ins";
    EXPECT_EQ(net.checkIns.at(1).call, QStringLiteral("W7BOB"));
    EXPECT_EQ(net.checkIns.at(1).loggedAt, QDateTime(QDate(2019, 6, 1), QTime(14, 5), Qt::UTC));
    EXPECT_EQ(db->integrityCheck().value_or(QString()), QStringLiteral("ok"));

    // The migrated key holds: the same net replaces, its check-ins go with it (foreign keys back on).
    NetRecord again = net;
    again.checkIns.pop_back();
    EXPECT_EQ(db->record(again).value_or(Recorded::Kept), Recorded::Replaced);
    EXPECT_EQ(db->checkInCount().value_or(-1), 1);
    db.reset();
    auto reopened = openAt(path); // a second open finds nothing to migrate
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->netCount().value_or(-1), 1);
}

TEST(HistoryDatabase, ALaterLayoutIsRefusedAndLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        auto db = openAt(path);
        ASSERT_TRUE(db && db->record(netWith(2)).ok());
    }
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        ASSERT_TRUE(QSqlQuery(raw).exec(
            QStringLiteral("UPDATE schema_version SET version = %1").arg(kSchemaVersion + 1)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    const auto refused = HistoryDatabase::open(path);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("LATER QTX"))) << refused.error().toStdString();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `sql` on the database through a connection of its own, as another program would.
void runOn(const QString& path, const QStringList& sql) {
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        for (const QString& statement : sql)
            ASSERT_TRUE(QSqlQuery(raw).exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// A history whose tables do not hold the layout they claim (it used to answer "table net already
// exists"), or a file that is not a database at all: reading it says it is damaged and leaves it
// where it is; opening it to keep nets sets it aside whole, says where, and the next open starts
// a new history.
TEST(HistoryDatabase, ADamagedHistoryIsSaidToBeDamagedAndKeptAside) {
    struct Case {
        const char* what;
        QStringList sql;       // run on a history of one net
        QByteArray replacedBy; // or the file's bytes instead
    };
    const Case cases[] = {
        {"no layout version", {QStringLiteral("DROP TABLE schema_version")}, {}},
        {"an empty layout version", {QStringLiteral("DELETE FROM schema_version")}, {}},
        {"no net table", {QStringLiteral("DROP TABLE net")}, {}},
        {"not a database", {}, QByteArray(4096, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        {
            auto db = openAt(path);
            ASSERT_TRUE(db && db->record(netWith(2)).ok());
        }
        if (!c.sql.isEmpty())
            runOn(path, c.sql);
        if (!c.replacedBy.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.replacedBy) == c.replacedBy.size());
        }
        const QByteArray damaged = bytesOf(path);

        const auto read = HistoryDatabase::openForReading(path);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().contains(QStringLiteral("IS DAMAGED"))) << read.error().toStdString();
        EXPECT_EQ(bytesOf(path), damaged);

        const auto opened = HistoryDatabase::open(path);
        ASSERT_FALSE(opened.ok());
        const QString aside = path + QStringLiteral(".damaged");
        EXPECT_TRUE(opened.error().contains(QStringLiteral("IS DAMAGED"))) << opened.error().toStdString();
        EXPECT_TRUE(opened.error().contains(aside)) << opened.error().toStdString();
        EXPECT_EQ(bytesOf(aside), damaged);

        auto fresh = openAt(path);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->netCount().value_or(-1), 0);
        EXPECT_TRUE(fresh->record(netWith(1)).ok());
    }
}

} // namespace
} // namespace corvalen::history
