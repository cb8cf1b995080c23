// The exports read back by readers others wrote (the CSV by Python's csv module, the ADIF by the
// npm package adif-parser-ts), the targets they refuse, and the memory a long one takes.
#include "history/history_exports.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <tuple>

namespace corvalen::history {
namespace {

const QString kOracles = QStringLiteral(CORVALEN_TEST_ORACLES_DIR);
// Folder of the reader scripts, fixed at build time; read_csv.py is run with python3 and
// read_adif.js with node, and each prints what it read as JSON on stdout.
const QDate kFrom(2024, 3, 1);
// The range covers all of March 2024, so the one net that SetUp records (5 March) falls inside it,
// along with its check-ins logged after midnight on 6 March.
const QDate kTo(2024, 3, 31);

// For example, utc(5, 23, 58) is 2024-03-05T23:58:00Z, the time the CSV expects for the first
// check-in.
QDateTime utc(int day, int hour, int minute) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute), Qt::UTC);
}

// Names with a comma, quotes and an accent; a city without a state; a check-in without a time;
// one past midnight UTC; NULs in a name and a city (a session file imported before the importer
// refused them).
NetRecord net() {
    NetRecord n;
    n.date = QDate(2024, 3, 5);
    n.netControl = QStringLiteral("K7MHL");
    // The explicit lengths 5 and 9 keep the embedded NUL, which would otherwise end the string
    // there. Both exports expect it dropped: "NULL" and "SALEM OR".
    n.checkIns = {
        {QStringLiteral("K7MHL"), QStringLiteral("ANN"), QStringLiteral("SALEM OR"), utc(5, 23, 58), 1},
        {QStringLiteral("W7BOB"), QStringLiteral("O'NEIL, \"BOB\""), QStringLiteral("BEND, OR"), utc(6, 0, 2),
         2},
        {QStringLiteral("N7JOS"), QStringLiteral("JOSÉ"), QStringLiteral("CORVALEN"), QDateTime(), 0},
        {QStringLiteral("K7NUL"), QString::fromUtf8("NU\0LL", 5), QString::fromUtf8("SALEM\0 OR", 9),
         utc(6, 0, 5), 4},
    };
    return n;
}

// The first four fields come back in every ADIF record as comment, freq, band and mode. utc(7, 9,
// 30) comes back as the header's created_timestamp "20240307 093000".
const AdifNet kAbout{QStringLiteral("Corvalen Section Net"),
                     QStringLiteral("7.238"),
                     QStringLiteral("40M"),
                     QStringLiteral("SSB"),
                     utc(7, 9, 30),
                     QStringLiteral("7.8.4")};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing export fails the comparison
    // instead of the test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a reader for up to 60 s and parses its stdout. A failed run is reported but still returns,
// and unparsable output gives a null document whose array() or object() is empty, so the
// comparison that follows fails as well.
QJsonDocument readBack(const QString& program, const QStringList& arguments) {
    QProcess reader;
    reader.start(program, arguments);
    EXPECT_TRUE(reader.waitForFinished(60'000)) << program.toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

class HistoryExportsTest : public ::testing::Test {
protected:
    // Each test gets a fresh history in its own temporary folder holding exactly the net from
    // net(). value() assumes the open succeeds.
    void SetUp() override {
        db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
        ASSERT_TRUE(db->record(net()).ok());
    }

    // Writes the export to a file named by its format. The returned count must equal the four
    // check-ins (a failure counts as -1), and no NUL byte may reach the file.
    QString exported(ExportFormat format, const AdifNet& about = kAbout) {
        const QString path = dir.filePath(format == ExportFormat::Csv ? QStringLiteral("nets.csv")
                                                                      : QStringLiteral("nets.adi"));
        const auto written = exportHistory(*db, format, kFrom, kTo, path, about);
        EXPECT_TRUE(written.ok()) << written.error().toStdString();
        EXPECT_EQ(written.value_or(-1), static_cast<int>(net().checkIns.size()));
        EXPECT_FALSE(bytesOf(path).contains('\0')) << "a NUL in the export";
        return path;
    }

    // Declared before db, so db is destroyed first and the database is closed before the folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<HistoryDatabase> db;
};

TEST_F(HistoryExportsTest, CsvReadsBackRowByRowWithCommasQuotesAndAccents) {
    const QJsonArray rows = readBack(QStringLiteral("python3"),
                                     {kOracles + QStringLiteral("/read_csv.py"), exported(ExportFormat::Csv)})
                                .array();
    // Every row keeps the net's date, even for check-ins logged on 6 March UTC. A check-in without
    // a time has an empty Time UTC, and the quoted name and comma city come back as single fields.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        ["Net date", "Net control", "Call", "Name", "City", "Time UTC"],
        ["2024-03-05", "K7MHL", "K7MHL", "ANN", "SALEM OR", "2024-03-05T23:58:00Z"],
        ["2024-03-05", "K7MHL", "W7BOB", "O'NEIL, \"BOB\"", "BEND, OR", "2024-03-06T00:02:00Z"],
        ["2024-03-05", "K7MHL", "N7JOS", "JOSÉ", "CORVALEN", ""],
        ["2024-03-05", "K7MHL", "K7NUL", "NULL", "SALEM OR", "2024-03-06T00:05:00Z"]])")
                                    .array();
    EXPECT_EQ(rows, expected) << QJsonDocument(rows).toJson().toStdString();
}

TEST_F(HistoryExportsTest, AdifReadsBackWithTheHeaderAndEveryFieldOfEachCheckIn) {
    const QJsonObject log = readBack(QStringLiteral("node"), {kOracles + QStringLiteral("/read_adif.js"),
                                                              exported(ExportFormat::Adif)})
                                .object();
    const QJsonObject header = log.value(QStringLiteral("header")).toObject();
    EXPECT_EQ(header.value(QStringLiteral("adif_ver")).toString(), QStringLiteral("3.1.0"));
    EXPECT_EQ(header.value(QStringLiteral("programid")).toString(), QStringLiteral("Qtx"));
    EXPECT_EQ(header.value(QStringLiteral("created_timestamp")).toString(),
              QStringLiteral("20240307 093000"));

    // Unlike the CSV, qso_date follows each check-in's own UTC date (20240306 after midnight). The
    // city is split into qth and state, "JOSÉ" comes back as "JOSE", and a check-in without a time
    // has no time_on at all. station_callsign is the net control.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"call": "K7MHL", "qso_date": "20240305", "time_on": "235800", "name": "ANN", "qth": "SALEM",
         "state": "OR", "station_callsign": "K7MHL", "comment": "Corvalen Section Net", "freq": "7.238",
         "band": "40M", "mode": "SSB"},
        {"call": "W7BOB", "qso_date": "20240306", "time_on": "000200", "name": "O'NEIL, \"BOB\"",
         "qth": "BEND", "state": "OR", "station_callsign": "K7MHL", "comment": "Corvalen Section Net",
         "freq": "7.238", "band": "40M", "mode": "SSB"},
        {"call": "N7JOS", "qso_date": "20240305", "name": "JOSE", "qth": "CORVALEN",
         "station_callsign": "K7MHL", "comment": "Corvalen Section Net", "freq": "7.238", "band": "40M",
         "mode": "SSB"},
        {"call": "K7NUL", "qso_date": "20240306", "time_on": "000500", "name": "NULL", "qth": "SALEM",
         "state": "OR", "station_callsign": "K7MHL", "comment": "Corvalen Section Net", "freq": "7.238",
         "band": "40M", "mode": "SSB"}])")
                                    .array();
    EXPECT_EQ(log.value(QStringLiteral("records")).toArray(), expected)
        << QJsonDocument(log.value(QStringLiteral("records")).toArray()).toJson().toStdString();

    // Without the net's settings the fields are left out, not written empty.
    const QByteArray bare = bytesOf(exported(ExportFormat::Adif, {{}, {}, {}, {}, utc(7, 9, 30), {}}));
    // contains() is case-sensitive, so this checks for the tags in upper case.
    for (const char* field : {"<FREQ", "<BAND", "<MODE", "<COMMENT"})
        EXPECT_FALSE(bare.contains(field)) << field;
}

// The town and state as the rest of the program splits a city ("SPRINGFIELD MA"), whether the
// city is plain ASCII (split where it lies) or not.
TEST_F(HistoryExportsTest, AdifSplitsEachCityAsTheProgramDoes) {
    // Extra spaces and a lower-case state, a comma, a state alone, a non-letter code, an accent, a
    // tab and three words.
    const QStringList cities = {QStringLiteral("  SPRINGFIELD  ma "),
                                QStringLiteral("ST. PAUL, MN"),
                                QStringLiteral("OR"),
                                QStringLiteral("KLAMATH FALLS O1"),
                                QStringLiteral("COEUR D'ALÈNE ID"),
                                QStringLiteral("SALEM\tOR"),
                                QStringLiteral("X Y Z")};
    NetRecord many = net();
    // On 9 March, so an export of that one day holds these seven check-ins and not SetUp's net.
    many.date = QDate(2024, 3, 9);
    many.checkIns.clear();
    for (int i = 0; i < cities.size(); ++i)
        many.checkIns.push_back(
            {QStringLiteral("K7C%1").arg(i), QStringLiteral("N"), cities[i], QDateTime(), i});
    ASSERT_TRUE(db->record(many).ok());
    const QString path = dir.filePath(QStringLiteral("cities.adi"));
    // Exported with empty net settings; only the places are compared.
    ASSERT_TRUE(exportHistory(*db, ExportFormat::Adif, many.date, many.date, path, {}).ok());
    const QJsonArray records =
        readBack(QStringLiteral("node"), {kOracles + QStringLiteral("/read_adif.js"), path})
            .object()
            .value(QStringLiteral("records"))
            .toArray();
    // Records must come back in check-in order, so record i is compared with cities[i].
    ASSERT_EQ(records.size(), cities.size());
    for (int i = 0; i < cities.size(); ++i) {
        const Place place = placeOf(cities[i]);
        const QJsonObject r = records[i].toObject();
        // The expected qth is placeOf's town with È folded to E and a tab turned to a space. What
        // the ADIF adds on top of placeOf is only that folding.
        EXPECT_EQ(r.value(QStringLiteral("qth")).toString(),
                  QString(place.town).replace(QStringLiteral("È"), QStringLiteral("E")).replace(u'\t', u' '))
            << cities[i].toStdString();
        EXPECT_EQ(r.value(QStringLiteral("state")).toString(), place.state) << cities[i].toStdString();
    }
}

// Only a file or a new name takes an export: a pipe, a folder, the history itself and a link to
// nothing are refused and left as they are. A link to a file is written through, and the file it
// replaces keeps its permissions; no part of an export is left behind.
TEST_F(HistoryExportsTest, OnlyAFileOrANewNameTakesAnExport) {
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString dangling = dir.filePath(QStringLiteral("dangling.csv"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    const QByteArray history = bytesOf(db->path());
    // The folder, the pipe, the dangling link and the database file itself. Each must be refused,
    // with an error naming the path in native separators, and left the same kind of thing it was.
    for (const QString& target : {folder, pipe, dangling, db->path()}) {
        const QFileInfo before(target);
        const auto refused = exportHistory(*db, ExportFormat::Csv, kFrom, kTo, target, {});
        EXPECT_FALSE(refused.ok()) << target.toStdString();
        EXPECT_TRUE(refused.error().contains(QDir::toNativeSeparators(target)))
            << refused.error().toStdString();
        const QFileInfo after(target);
        EXPECT_EQ(std::tuple(after.isDir(), after.isFile(), after.isSymLink(), after.exists()),
                  std::tuple(before.isDir(), before.isFile(), before.isSymLink(), before.exists()))
            << target.toStdString();
    }
    // Compared after every refusal, so the history's bytes are checked untouched by all four
    // attempts.
    EXPECT_EQ(bytesOf(db->path()), history);

    const QString file = dir.filePath(QStringLiteral("old.csv"));
    QFile old(file);
    // Three bytes of "old", so the header check below shows the content was replaced.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // Owner read and write, group read. The export through the link must leave exactly these.
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, kept));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(file, link));
    const auto written = exportHistory(*db, ExportFormat::Csv, kFrom, kTo, link, {});
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // The link is written through, not replaced by a file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(bytesOf(file).startsWith("Net date,")) << bytesOf(file).toStdString();
    // QFile::permissions also reports the current user's bits (ReadUser and the like). Masking to
    // owner, group and other compares only the file's mode.
    const QFile::Permissions unix = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & unix, kept);
    // Any leftover partial file, hidden or not, would match here.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// Returns the first number after key in /proc/self/status, in kB. For example, "VmHWM:   123456
// kB" gives 123456. Returns -1 if the file cannot be read or no line starts with key.
long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Fifty years of weekly nets of 25 check-ins (65,000 rows, an ADIF file of about 15 MB): the
// rows go to the file as they are read, so the export's peak memory stays far under the file's
// size (holding the file, or an object per net, took twice its size).
TEST_F(HistoryExportsTest, ALongExportStreamsItsRowsToTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back (its quarantine), so the peak says nothing of what
    // the export keeps: measured in the normal build only.
    GTEST_SKIP() << "peak memory is not the program's own under AddressSanitizer";
#endif
    // Writing "5" to clear_refs resets the process's peak resident size (VmHWM). Without either
    // file there is no peak to measure.
    QFile resetPeak(QStringLiteral("/proc/self/clear_refs"));
    if (statusKb("VmHWM:") < 0 || !resetPeak.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the peak memory is read from Linux's /proc";
    {
        // A separate connection named "fill" to the same file, for the bulk insert. The scope ends
        // the connection and query before removeDatabase, which needs no live handles on it.
        QSqlDatabase fill = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        fill.setDatabaseName(db->path());
        ASSERT_TRUE(fill.open());
        QSqlQuery q(fill);
        ASSERT_TRUE(fill.transaction());
        // 2600 weekly nets, ids 1001 to 3600, dated from 1976-01-11 (i = 1 adds 7 days to
        // 1976-01-04). The check-in insert picks these nets by id > 1000.
        ASSERT_TRUE(q.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600)"
                           " INSERT INTO net (id, net_date, net_control) SELECT 1000 + i,"
                           " date('1976-01-04', '+' || (i * 7) || ' days'), 'W7NCS' FROM n")))
            << q.lastError().text().toStdString();
        // 25 check-ins per net, 65,000 in all, logged at 15:11 to 15:35 with cities cycling TOWN0
        // OR to TOWN6 OR.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 25)"
            " INSERT INTO checkin (net_id, seq, call, name, city, logged_utc, slot) SELECT n.id, k.j,"
            " 'K' || (k.j % 10) || 'ABC', 'NAME' || k.j, 'TOWN' || (k.j % 7) || ' OR',"
            " n.net_date || 'T15:' || (10 + k.j) || ':00Z', k.j FROM net n, k WHERE n.id > 1000")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(fill.commit());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    const QString path = dir.filePath(QStringLiteral("fifty years.adi"));
    const long before = statusKb("VmRSS:");
    // The peak is reset just before the export, so VmHWM afterwards less the RSS before is what
    // the export itself added.
    resetPeak.write("5");
    resetPeak.close();
    const auto written =
        exportHistory(*db, ExportFormat::Adif, QDate(1976, 1, 1), QDate(2026, 12, 31), path, kAbout);
    const long peakRiseKb = statusKb("VmHWM:") - before;
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    // The 65,000 filled rows plus the four from SetUp's net, which also falls within 1976 to 2026.
    EXPECT_EQ(*written, 2600 * 25 + static_cast<int>(net().checkIns.size()));
    const qint64 size = QFileInfo(path).size();
    EXPECT_GT(size, 10'000'000);
    // The rise in bytes must stay under half the file's size.
    EXPECT_LT(peakRiseKb * 1024, size / 2) << "peak rose " << peakRiseKb << " kB for a file of " << size;
}

} // namespace
} // namespace corvalen::history
