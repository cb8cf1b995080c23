// The import of session files against a plain script doing the same: weekly nets of 25 check-ins
// over 1, 10 and 50 years, imported into a new history by the import task, and by
// plain_import.py (Python's sqlite3, one transaction) into a new history of the same layout.
// Each round times both, one after the other in alternating order, so the machine's load falls on
// both alike; the rows both wrote are compared once. At the end: the medians, their ratio, the
// cost per net at each size against the cost per net at 10 years, and the bytes each wrote.
// Run by hand: ./build/bin/import_ratio_bench [--benchmark_filter=...]
#include "history/history_database.h"
#include "history/session_import.h"
#include "session/session_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

using namespace corvalen;

constexpr int kCheckIns = 25;

struct Figures {
    std::vector<double> ours;      // seconds
    std::vector<double> script;    // seconds
    std::vector<double> oursCpu;   // processor seconds
    std::vector<double> scriptCpu; // processor seconds
    double oursBytes = 0;          // written to the storage by one import
    double scriptBytes = 0;
    int nets = 0;
};
std::map<int, Figures> figures; // by years

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The processor time this process has used so far, in seconds.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What this process has caused to be written to the storage so far (Linux), in bytes.
double bytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toDouble();
    return 0;
}

// Weekly nets from 1 January 1976 on, 25 check-ins each: calls, names and towns repeat as a
// real net's members do.
int writeWeeklyFolder(const QString& folder, int years) {
    QDir().mkpath(folder);
    const QDate first(1976, 1, 3);
    const QDate end = first.addYears(years);
    int nets = 0;
    for (QDate day = first; day < end; day = day.addDays(7), ++nets) {
        session::SessionState s;
        s.traffic = nets % 5;
        for (int k = 0; k < kCheckIns; ++k) {
            const int member = (k * 7 + nets * 3) % 120;
            session::CheckInLine line;
            line.call = QStringLiteral("K%1A%2%3")
                            .arg(member % 10)
                            .arg(QChar(u'A' + member / 10 % 26))
                            .arg(QChar(u'A' + member % 26));
            line.name = QStringLiteral("NAME%1").arg(member);
            line.birthday = QStringLiteral("%1-%2").arg(member % 12 + 1).arg(member % 28 + 1);
            line.status = QStringLiteral("MEMBER");
            line.city = QStringLiteral("TOWN%1 OR").arg(member % 17);
            s.lines.push_back(line);
        }
        QFile file(folder + QLatin1Char('/') + session::sessionFileNameOf(day));
        if (!file.open(QIODevice::WriteOnly) || file.write(session::encodeSessionFile(s, day)) < 0)
            qFatal("cannot write the session folder");
    }
    return nets;
}

std::unique_ptr<history::HistoryDatabase> newHistory(const QString& path) {
    auto opened = history::HistoryDatabase::open(path);
    if (!opened)
        qFatal("%s", qPrintable(opened.error()));
    return std::move(*opened);
}

// The import task on a new history, run to its end on this thread's event loop: its seconds
// from start to finish.
double importOnce(const QString& folder, const QString& database, double& bytes, std::vector<double>& cpu) {
    auto db = newHistory(database);
    history::SessionImportTask task(database, folder, std::chrono::hours(1));
    history::ImportResult result;
    QEventLoop loop; // the benchmark's own thread: no window waits on it
    QObject::connect(&task, &history::SessionImportTask::finished, [&](const history::ImportResult& r) {
        result = r;
        loop.quit();
    });
    const double before = bytesWritten();
    const double cpuBefore = processorSeconds();
    QElapsedTimer timer;
    timer.start();
    task.start();
    loop.exec();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    cpu.push_back(processorSeconds() - cpuBefore);
    db.reset(); // the last checkpoint belongs to the import's writes
    bytes = bytesWritten() - before;
    if (!result.complete())
        qFatal("the import failed: %s", qPrintable(result.failure));
    return seconds;
}

// The script on a new history of the same layout: the seconds it reports.
double scriptOnce(const QString& folder, const QString& database, double& bytes, std::vector<double>& cpu) {
    newHistory(database).reset();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(CORVALEN_PLAIN_IMPORT_SCRIPT), folder, database});
    if (!python.waitForFinished(600'000) || python.exitCode() != 0)
        qFatal("the script failed: %s", python.readAllStandardError().constData());
    const QList<QByteArray> words = python.readAllStandardOutput().trimmed().split(' ');
    if (words.size() < 5)
        qFatal("the script said nothing");
    bytes = words.at(3).toDouble();
    cpu.push_back(words.at(4).toDouble());
    return words.at(0).toDouble();
}

// A digest of every net and check-in: both imports must have written the same rows.
QByteArray rowsDigest(const QString& database) {
    auto db = newHistory(database);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QVariantList& row) {
        for (const QVariant& v : row)
            hash.addData(QByteArray((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '\t'));
        hash.addData("\n");
    };
    const platform::Result read = db->read(
        QStringLiteral("SELECT n.net_date, n.net_control, n.net_control_name, n.manager, n.traffic,"
                       " n.first_utc, n.last_utc, n.position, c.seq, c.call, c.name, c.city, c.logged_utc,"
                       " c.slot FROM net n JOIN checkin c ON c.net_id = n.id ORDER BY n.net_date, c.seq"),
        {}, add);
    if (!read)
        qFatal("%s", qPrintable(read.error()));
    return hash.result().toHex();
}

void BM_ImportAgainstPlainScript(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    Figures& f = figures[years];
    f.nets = writeWeeklyFolder(folder, years);
    int round = 0;
    for (auto _ : state) {
        const QString ours = dir.filePath(QStringLiteral("ours%1.sqlite").arg(round));
        const QString theirs = dir.filePath(QStringLiteral("script%1.sqlite").arg(round));
        double oursSeconds = 0;
        double scriptSeconds = 0;
        if (round % 2 == 0) {
            oursSeconds = importOnce(folder, ours, f.oursBytes, f.oursCpu);
            scriptSeconds = scriptOnce(folder, theirs, f.scriptBytes, f.scriptCpu);
        } else {
            scriptSeconds = scriptOnce(folder, theirs, f.scriptBytes, f.scriptCpu);
            oursSeconds = importOnce(folder, ours, f.oursBytes, f.oursCpu);
        }
        state.SetIterationTime(oursSeconds);
        f.ours.push_back(oursSeconds);
        f.script.push_back(scriptSeconds);
        if (round == 0 && rowsDigest(ours) != rowsDigest(theirs))
            qFatal("the import and the script wrote different rows");
        ++round;
    }
    state.counters["nets"] = f.nets;
    state.counters["script_ms"] = median(f.script) * 1e3;
    state.counters["ratio"] = median(f.ours) / median(f.script);
    state.counters["ms_per_net"] = median(f.ours) * 1e3 / f.nets;
}
// More rounds where one takes a few milliseconds: a busy machine's noise is larger beside them.
BENCHMARK(BM_ImportAgainstPlainScript)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
BENCHMARK(BM_ImportAgainstPlainScript)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
BENCHMARK(BM_ImportAgainstPlainScript)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

void printSummary() {
    if (figures.empty())
        return;
    const auto perNet = [](const std::vector<double>& seconds, const Figures& f) {
        return median(seconds) * 1e3 / f.nets;
    };
    const bool has10 = figures.count(10) > 0;
    const double wallAt10 = has10 ? perNet(figures[10].ours, figures[10]) : 0;
    const double cpuAt10 = has10 ? perNet(figures[10].oursCpu, figures[10]) : 0;
    std::printf("\n            |        wall time (median)                  |      processor time (median)\n"
                "years  nets | import ms script ms ratio  ms/net  vs 10 y | import ms script ms ratio  "
                "ms/net  vs 10 y"
                " | MB written import/script\n");
    for (const auto& [years, f] : figures) {
        const double wall = perNet(f.ours, f);
        const double cpu = perNet(f.oursCpu, f);
        std::printf(
            "%5d %5d | %9.1f %9.1f %5.2f %7.3f %7.2f | %9.1f %9.1f %5.2f %7.3f %7.2f | %6.1f / %.1f\n", years,
            f.nets, median(f.ours) * 1e3, median(f.script) * 1e3, median(f.ours) / median(f.script), wall,
            has10 ? wall / wallAt10 : 0, median(f.oursCpu) * 1e3, median(f.scriptCpu) * 1e3,
            median(f.oursCpu) / median(f.scriptCpu), cpu, has10 ? cpu / cpuAt10 : 0, f.oursBytes / 1e6,
            f.scriptBytes / 1e6);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
