// The CSV and ADIF exports of 1 and 50 years of weekly nets against the sqlite3 program writing the
// same rows (`sqlite3 -csv -header` of the export's query, into a file in the same folder): the
// median of several rounds, taken in turns so that a busy machine falls on all of them alike, and
// the ratio ours / sqlite3. With each, how much the export raised the process's peak memory.
//
//   ./build/bin/export_bench [rounds]
#include "history/history_exports.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

using namespace corvalen;
using Clock = std::chrono::steady_clock;

constexpr int kCheckInsPerNet = 25; // 50 years: 2,609 nets, 65,225 check-ins

// `years` of weekly nets up to the end of 2025, written the way the program keeps a net.
void fill(history::HistoryDatabase& db, int years) {
    const QDate last(2025, 12, 28);
    for (QDate day = last.addYears(-years).addDays(7); day <= last; day = day.addDays(7)) {
        history::NetRecord net;
        net.date = day;
        net.netControl = QStringLiteral("W7NCS");
        net.netControlName = QStringLiteral("NORA");
        net.traffic = day.day() % 3;
        QDateTime at(day, QTime(15, 0), Qt::UTC);
        for (int k = 0; k < kCheckInsPerNet; ++k) {
            at = at.addSecs(37);
            net.checkIns.push_back(
                {QStringLiteral("K%1AB%2").arg(k % 10).arg(QChar(u'A' + (k + day.day()) % 26)),
                 QStringLiteral("NAME%1").arg(k), QStringLiteral("TOWN%1 OR").arg(k % 7), at, k + 1});
        }
        if (!db.record(net, history::HistoryDatabase::WhenThere::KeepExisting))
            qFatal("cannot fill the history");
    }
}

// The process's peak resident memory in kB since the last reset, and the reset (Linux 4.0 on).
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Measured {
    std::vector<double> ours;
    std::vector<double> sqlite;
    long peakRiseKb = 0;
    int rows = 0;
};

// One export through the history, opened as the command opens it; seconds.
double exportOnce(const QString& database, history::ExportFormat format, const QString& file, Measured& m) {
    const long before = residentKb();
    resetPeak();
    const Clock::time_point start = Clock::now();
    {
        auto db = history::HistoryDatabase::openForReading(database);
        if (!db)
            qFatal("%s", qPrintable(db.error()));
        const auto written = history::exportHistory(
            **db, format, QDate(1900, 1, 1), QDate(2100, 1, 1), file,
            {QStringLiteral("Corvalen Section Net"), QStringLiteral("7.238"), QStringLiteral("40M"),
             QStringLiteral("SSB"), QDateTime::currentDateTimeUtc(), QStringLiteral("7.8.4")});
        if (!written)
            qFatal("%s", qPrintable(written.error()));
        m.rows = *written;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.peakRiseKb = std::max(m.peakRiseKb, peakKb() - before);
    return seconds;
}

double sqliteOnce(const QString& database, const QString& file) {
    QProcess sqlite;
    sqlite.setStandardOutputFile(file);
    const Clock::time_point start = Clock::now();
    sqlite.start(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-csv"), QStringLiteral("-header"), database,
         QStringLiteral("SELECT n.net_date AS \"Net date\", n.net_control AS \"Net control\", c.call AS "
                        "\"Call\", c.name AS \"Name\", c.city AS \"City\", c.logged_utc AS \"Time UTC\" "
                        "FROM net n JOIN checkin c ON c.net_id = n.id WHERE n.net_date BETWEEN "
                        "'1900-01-01' AND '2100-01-01' ORDER BY n.net_date, n.id, c.seq")});
    if (!sqlite.waitForFinished(120'000) || sqlite.exitCode() != 0)
        qFatal("sqlite3 failed: %s", sqlite.readAllStandardError().constData());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    std::printf("%d rounds, medians in ms; ratio = ours / sqlite3; peak = the export's rise of the peak "
                "resident memory\n",
                rounds);
    std::printf("%-8s %-5s %8s %9s %9s %7s %9s\n", "years", "what", "rows", "ours", "sqlite3", "ratio",
                "peak MB");
    for (const int years : {1, 50}) {
        const QString database = dir.filePath(QStringLiteral("history-%1.sqlite").arg(years));
        {
            auto db = history::HistoryDatabase::open(database);
            if (!db)
                qFatal("%s", qPrintable(db.error()));
            fill(**db, years);
        }
        for (const history::ExportFormat format : {history::ExportFormat::Csv, history::ExportFormat::Adif}) {
            Measured m;
            const QString ours = dir.filePath(QStringLiteral("ours"));
            const QString theirs = dir.filePath(QStringLiteral("sqlite3.csv"));
            exportOnce(database, format, ours, m); // the first round warms the caches of both
            sqliteOnce(database, theirs);
            for (int round = 0; round < rounds; ++round) {
                m.ours.push_back(exportOnce(database, format, ours, m));
                m.sqlite.push_back(sqliteOnce(database, theirs));
            }
            const double a = median(m.ours) * 1e3;
            const double b = median(m.sqlite) * 1e3;
            std::printf("%-8d %-5s %8d %9.2f %9.2f %7.2f %9.2f\n", years,
                        format == history::ExportFormat::Csv ? "CSV" : "ADIF", m.rows, a, b, a / b,
                        static_cast<double>(m.peakRiseKb) / 1024);
        }
    }
    return 0;
}
