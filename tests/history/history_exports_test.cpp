// The exports read back by readers others wrote: the CSV by Python's csv module, the ADIF by the
// npm package adif-parser-ts.
#include "history/history_exports.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace corvalen::history {
namespace {

const QString kOracles = QStringLiteral(CORVALEN_TEST_ORACLES_DIR);

QDateTime utc(int day, int hour, int minute) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute), Qt::UTC);
}

// Names with a comma, quotes and an accent; a city without a state; a check-in without a time;
// one past midnight UTC.
NetRecord net() {
    NetRecord n;
    n.date = QDate(2024, 3, 5);
    n.netControl = QStringLiteral("K7MHL");
    n.checkIns = {
        {QStringLiteral("K7MHL"), QStringLiteral("ANN"), QStringLiteral("SALEM OR"), utc(5, 23, 58), 1},
        {QStringLiteral("W7BOB"), QStringLiteral("O'NEIL, \"BOB\""), QStringLiteral("BEND, OR"), utc(6, 0, 2),
         2},
        {QStringLiteral("N7JOS"), QStringLiteral("JOSÉ"), QStringLiteral("CORVALEN"), QDateTime(), 0},
    };
    return n;
}

QJsonDocument readBack(const QString& program, const QStringList& arguments) {
    QProcess reader;
    reader.start(program, arguments);
    EXPECT_TRUE(reader.waitForFinished(60'000)) << program.toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

TEST(HistoryExports, CsvReadsBackRowByRowWithCommasQuotesAndAccents) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nets.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeCsv({net()}));
    file.close();

    const QJsonArray rows =
        readBack(QStringLiteral("python3"), {kOracles + QStringLiteral("/read_csv.py"), path}).array();
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        ["Net date", "Net control", "Call", "Name", "City", "Time UTC"],
        ["2024-03-05", "K7MHL", "K7MHL", "ANN", "SALEM OR", "2024-03-05T23:58:00Z"],
        ["2024-03-05", "K7MHL", "W7BOB", "O'NEIL, \"BOB\"", "BEND, OR", "2024-03-06T00:02:00Z"],
        ["2024-03-05", "K7MHL", "N7JOS", "JOSÉ", "CORVALEN", ""]])")
                                    .array();
    EXPECT_EQ(rows, expected) << QJsonDocument(rows).toJson().toStdString();
}

TEST(HistoryExports, AdifReadsBackWithTheHeaderAndEveryFieldOfEachCheckIn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nets.adi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeAdif({net()}, {QStringLiteral("Corvalen Section Net"), QStringLiteral("7.238"),
                                    QStringLiteral("40M"), QStringLiteral("SSB"), utc(7, 9, 30),
                                    QStringLiteral("7.8.4")}));
    file.close();

    const QJsonObject log =
        readBack(QStringLiteral("node"), {kOracles + QStringLiteral("/read_adif.js"), path}).object();
    const QJsonObject header = log.value(QStringLiteral("header")).toObject();
    EXPECT_EQ(header.value(QStringLiteral("adif_ver")).toString(), QStringLiteral("3.1.0"));
    EXPECT_EQ(header.value(QStringLiteral("programid")).toString(), QStringLiteral("Qtx"));
    EXPECT_EQ(header.value(QStringLiteral("created_timestamp")).toString(),
              QStringLiteral("20240307 093000"));

    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"call": "K7MHL", "qso_date": "20240305", "time_on": "235800", "name": "ANN", "qth": "SALEM",
         "state": "OR", "station_callsign": "K7MHL", "comment": "Corvalen Section Net", "freq": "7.238",
         "band": "40M", "mode": "SSB"},
        {"call": "W7BOB", "qso_date": "20240306", "time_on": "000200", "name": "O'NEIL, \"BOB\"",
         "qth": "BEND", "state": "OR", "station_callsign": "K7MHL", "comment": "Corvalen Section Net",
         "freq": "7.238", "band": "40M", "mode": "SSB"},
        {"call": "N7JOS", "qso_date": "20240305", "name": "JOSE", "qth": "CORVALEN",
         "station_callsign": "K7MHL", "comment": "Corvalen Section Net", "freq": "7.238", "band": "40M",
         "mode": "SSB"}])")
                                    .array();
    EXPECT_EQ(log.value(QStringLiteral("records")).toArray(), expected)
        << QJsonDocument(log.value(QStringLiteral("records")).toArray()).toJson().toStdString();

    // Without the net's settings the fields are left out, not written empty.
    const QString bare = QString::fromLatin1(encodeAdif({net()}, {{}, {}, {}, {}, utc(7, 9, 30), {}}));
    for (const char* field : {"<FREQ", "<BAND", "<MODE", "<COMMENT"})
        EXPECT_FALSE(bare.contains(QLatin1String(field))) << field;
}

TEST(HistoryExports, AnExportCountsItsCheckInsOrSaysWhyItWasNotWritten) {
    QTemporaryDir dir;
    auto db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
    ASSERT_TRUE(db->record(net()).ok());
    const QString path = dir.filePath(QStringLiteral("nets.csv"));
    const auto written =
        exportHistory(*db, ExportFormat::Csv, QDate(2024, 3, 1), QDate(2024, 3, 31), path, {});
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_EQ(*written, 3);

    const auto refused = exportHistory(*db, ExportFormat::Adif, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                       dir.filePath(QStringLiteral("no/such/folder/nets.adi")), {});
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().isEmpty());
}

} // namespace
} // namespace corvalen::history
