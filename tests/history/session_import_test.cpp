// The import of past session files: every readable file becomes a net, damaged files are named with
// their reason, and importing again adds nothing.
#include "history/history_exports.h"
#include "history/session_import.h"
#include "session_folders.h"
#include "support/history_lock_holder.h"
#include "support/wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::history {
namespace {

struct ImportRun {
    std::optional<ImportResult> result;
    int finishedSignals = 0;
    int lastProgress = -1;
    int waits = 0;
};

// The import into the history `db` (its layout made by its opening); `onWaiting` is called when it
// waits for another's write lock.
ImportRun importFolder(const QString& db, const QString& folder, bool cancelAtOnce = false,
                       std::chrono::milliseconds lockWait = kHistoryLockWait,
                       const std::function<void()>& onWaiting = {}) {
    ImportRun run;
    SessionImportTask task(db, folder, std::chrono::minutes(30), lockWait);
    QObject::connect(&task, &SessionImportTask::progress,
                     [&run](qint64 done, qint64) { run.lastProgress = static_cast<int>(done); });
    QObject::connect(&task, &SessionImportTask::waiting, [&run, &onWaiting] {
        ++run.waits;
        if (onWaiting)
            onWaiting();
    });
    QObject::connect(&task, &SessionImportTask::finished, [&run](const ImportResult& r) {
        run.result = r;
        ++run.finishedSignals;
    });
    task.start();
    if (cancelAtOnce)
        task.cancel();
    EXPECT_TRUE(testing::waitUntil([&run] { return run.result.has_value(); }));
    QCoreApplication::processEvents(); // a second finished would come from a queued turn
    return run;
}

TEST(SessionImport, AFolderWithADamagedFileGivesTheOtherNetsAndASecondImportAddsNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    testing::writeSessionFolder(folder, QDate(2023, 12, 30), 6, 4);
    QFile damaged(folder + QStringLiteral("/240102.txt")); // cut short: 4 check-ins announced, 1 there
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("4\r\n0\r\n1/2/2024\r\n K7MHL ANN   SALEM OR\r\n");
    damaged.close();
    QFile empty(folder + QStringLiteral("/240201.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("0\r\n0\r\n2/1/2024\r\n");
    empty.close();

    auto db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
    const ImportRun first = importFolder(dir.filePath(QStringLiteral("h.sqlite")), folder);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.finishedSignals, 1);
    EXPECT_EQ(first.lastProgress, 7);
    EXPECT_EQ(first.result->files, 7);
    EXPECT_EQ(first.result->added, 5);
    EXPECT_EQ(first.result->empty, 1);
    ASSERT_EQ(first.result->damaged.size(), 1);
    EXPECT_EQ(first.result->damaged.front().file, QStringLiteral("240102.txt"));
    EXPECT_TRUE(first.result->damaged.front().reason.contains(QStringLiteral("CUT SHORT")));
    EXPECT_FALSE(first.result->complete());
    EXPECT_EQ(db->netCount().value_or(-1), 5);
    EXPECT_EQ(db->checkInCount().value_or(-1), 5 * 4);

    // The net of 31 December 2023 as its file gave it: the date from its date line, the first station
    // the net control, the lines in order, no times.
    const auto nets = db->nets(QDate(2023, 12, 31), QDate(2023, 12, 31));
    ASSERT_EQ(nets->size(), 1u);
    const session::SessionState written = testing::generatedSession(1, 4);
    EXPECT_EQ(nets->front().netControl, written.lines.front().call);
    EXPECT_EQ(nets->front().traffic, written.traffic);
    EXPECT_EQ(nets->front().checkIns.at(3).city, written.lines.at(3).city);
    EXPECT_FALSE(nets->front().checkIns.at(3).loggedAt.isValid());

    const ImportRun second = importFolder(dir.filePath(QStringLiteral("h.sqlite")), folder);
    ASSERT_TRUE(second.result);
    EXPECT_EQ(second.result->added, 0);
    EXPECT_EQ(second.result->alreadyThere, 5);
    EXPECT_EQ(db->netCount().value_or(-1), 5);
    EXPECT_EQ(db->checkInCount().value_or(-1), 5 * 4);
}

// The date line is the net's record of its date; the name can only confirm it, having two digits of
// the year (a name alone put the nets of 1999 in 2099).
TEST(SessionImport, TheDateLineGivesTheNetsDateAndAFileNameOfTheProgramsMustAgreeWithIt) {
    struct Case {
        const char* name;
        const char* dateLine;
        QDate date; // invalid: refused
        const char* refusal = "";
    };
    const Case cases[] = {
        {"991226.txt", "12/26/1999", QDate(1999, 12, 26)},
        {"761231.txt", "12/31/1976", QDate(1976, 12, 31)},
        {"240305-2.txt", "3/5/2024", QDate(2024, 3, 5)},     // an earlier file kept beside a later one
        {"net of march.txt", "3/5/2024", QDate(2024, 3, 5)}, // not a name the program gives
        {"240305.txt", "3/6/2024", {}, "DOES NOT AGREE"},
        {"991226.txt", "12/26/1998", {}, "DOES NOT AGREE"},
        {"240305.txt", "March 5", {}, "IS NOT A DATE"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = "1\r\n0\r\n" + QByteArray(c.dateLine) + "\r\n K7MHL ANN   SALEM OR\r\n";
        const platform::Expected<NetRecord> net = netOfSessionFile(QLatin1String(c.name), bytes);
        if (c.date.isValid()) {
            ASSERT_TRUE(net.ok()) << c.name << ": " << net.error().toStdString();
            EXPECT_EQ(net->date, c.date) << c.name;
        } else {
            ASSERT_FALSE(net.ok()) << c.name << " " << c.dateLine;
            EXPECT_TRUE(net.error().contains(QLatin1String(c.refusal))) << net.error().toStdString();
            EXPECT_TRUE(c.refusal != std::string_view("DOES NOT AGREE") ||
                        net.error().contains(QLatin1String(c.name)))
                << "the disagreeing name is named: " << net.error().toStdString();
        }
    }
}

// Files that are not what their names claim are named and skipped by the session reader's rules:
// a 3 GB file (sparse) is refused by its size without being read, and NUL bytes or a line of a
// megabyte never reach the history, so never an export.
TEST(SessionImport, FilesThatAreNoSessionsAreNamedAndSkippedWithoutBeingReadWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 1, 1), 2, 3);
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    write("240103.txt", QByteArray("1\r\n0\r\n1/3/2024\r\n K7M\0HL ANN   SALEM OR\r\n", 37));
    write("240104.txt", "1\r\n0\r\n1/4/2024\r\n K7MHL " + QByteArray(1 << 20, 'A') + "\r\n");
    write("240106.txt", "1\r\n0\r\n1/6/2024\r\n K7MHL " + QByteArray(2048, 'A') + "\r\n");
    QFile huge(folder + QStringLiteral("/240105.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(3LL << 30));
    huge.close();

    auto db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();
    QElapsedTimer timer;
    timer.start();
    const ImportRun run = importFolder(dir.filePath(QStringLiteral("h.sqlite")), folder);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->added, 2);
    QStringList named;
    for (const ImportResult::Skipped& skipped : run.result->damaged)
        named.append(skipped.file + QStringLiteral(": ") + skipped.reason);
    const QString all = named.join(QLatin1Char('\n'));
    ASSERT_EQ(named.size(), 4) << all.toStdString();
    EXPECT_TRUE(named.at(0).startsWith(QStringLiteral("240103.txt: ")) &&
                named.at(0).contains(QStringLiteral("NUL")))
        << all.toStdString();
    EXPECT_TRUE(named.at(1).contains(QStringLiteral("240104.txt HOLDS 1.0 MB"))) << all.toStdString();
    EXPECT_TRUE(named.at(2).contains(QStringLiteral("240105.txt HOLDS 3.0 GB"))) << all.toStdString();
    EXPECT_TRUE(named.at(3).startsWith(QStringLiteral("240106.txt: LINE 4"))) << all.toStdString();

    const QString csv = dir.filePath(QStringLiteral("nets.csv"));
    ASSERT_TRUE(exportHistory(*db, ExportFormat::Csv, QDate(2024, 1, 1), QDate(2024, 1, 31), csv, {}).ok());
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 1 + 2 * 3);
    EXPECT_FALSE(bytes.contains('\0'));
}

// Another program's write lock: the import waits for it and goes on when it is let go, and gives
// up only once its wait has passed, having written nothing.
TEST(SessionImport, AnImportWaitsForAnotherProgramsWriteLockAndGivesUpOnlyAfterItsWait) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 1, 1), 3, 2);
    const QString path = dir.filePath(QStringLiteral("h.sqlite"));
    auto db = HistoryDatabase::open(path).value();

    testing::HistoryLockHolder heldPastTheWait(path);
    ASSERT_TRUE(heldPastTheWait.locked());
    const ImportRun gaveUp = importFolder(path, folder, false, std::chrono::milliseconds(300));
    EXPECT_EQ(gaveUp.waits, 1);
    EXPECT_TRUE(gaveUp.result->failure.startsWith(QStringLiteral("THE HISTORY IS LOCKED BY ANOTHER PROGRAM")))
        << gaveUp.result->failure.toStdString();
    heldPastTheWait.release();
    ASSERT_TRUE(heldPastTheWait.released());
    EXPECT_EQ(db->netCount().value_or(-1), 0);

    testing::HistoryLockHolder letGo(path);
    ASSERT_TRUE(letGo.locked());
    const ImportRun waited =
        importFolder(path, folder, false, kHistoryLockWait, [&letGo] { letGo.release(); });
    EXPECT_EQ(waited.waits, 1);
    EXPECT_TRUE(waited.result->complete()) << waited.result->failure.toStdString();
    EXPECT_EQ(db->netCount().value_or(-1), 3);
}

TEST(SessionImport, ACancelOrAMissingFolderFinishesOnceWithTheReason) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 1, 1), 3, 2);
    auto db = HistoryDatabase::open(dir.filePath(QStringLiteral("h.sqlite"))).value();

    const ImportRun cancelled = importFolder(dir.filePath(QStringLiteral("h.sqlite")), folder, true);
    EXPECT_EQ(cancelled.finishedSignals, 1);
    EXPECT_EQ(cancelled.result->failure, QStringLiteral("IMPORT CANCELLED"));
    EXPECT_EQ(db->netCount().value_or(-1), 0);

    const ImportRun missing =
        importFolder(dir.filePath(QStringLiteral("h.sqlite")), dir.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(missing.finishedSignals, 1);
    EXPECT_TRUE(missing.result->failure.startsWith(QStringLiteral("NO SESSIONS FOLDER")));
}

} // namespace
} // namespace corvalen::history
