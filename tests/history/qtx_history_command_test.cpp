// The history's import and export from the command line, run as the real program: a damaged file
// is named on stderr with status 2 after the rest is imported, a SIGKILL mid-import leaves a sound
// database that a second import completes, an export goes only to a file, and a history the user
// may only read exports.
#include "history/history_database.h"
#include "session_folders.h"
#include "support/history_lock_holder.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace corvalen::history {
namespace {

struct QtxRun {
    int status = -1;
    QString out;
    QString err;
};

QtxRun runQtx(const testing::TempHome& home, const QStringList& arguments,
              const QString& program = QStringLiteral(QTX_PROGRAM)) {
    QProcess qtx;
    qtx.setProcessEnvironment(home.env);
    qtx.start(program, arguments);
    EXPECT_TRUE(qtx.waitForFinished(120'000));
    return {qtx.exitStatus() == QProcess::NormalExit ? qtx.exitCode() : -1,
            QString::fromLocal8Bit(qtx.readAllStandardOutput()),
            QString::fromLocal8Bit(qtx.readAllStandardError())};
}

int netsIn(const testing::TempHome& home) {
    auto db = HistoryDatabase::open(historyDatabasePath(home.folders.dataFolder));
    EXPECT_TRUE(db.ok()) << db.error().toStdString();
    return db.ok() ? (*db)->netCount().value_or(-1) : -1;
}

TEST(QtxHistoryCommand, ADamagedFileIsNamedOnStderrAndGivesStatus2AfterTheRestIsImported) {
    testing::TempHome home;
    const QString folder = home.dir.filePath(QStringLiteral("old sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 5, 1), 3, 5);
    QFile damaged(folder + QStringLiteral("/240510.txt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("many\r\n");
    damaged.close();

    for (int pass = 0; pass < 2; ++pass) {
        const QtxRun run = runQtx(home, {QStringLiteral("--import-sessions"), folder});
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("240510.txt"))) << run.err.toStdString();
        EXPECT_EQ(netsIn(home), 3) << "pass " << pass;
    }
    QFile::remove(folder + QStringLiteral("/240510.txt"));
    EXPECT_EQ(runQtx(home, {QStringLiteral("--import-sessions"), folder}).status, 0);
}

// Weekly nets of 1976 to 2026: every net is kept, and exported, on the date its file gives (the nets
// before 2000 once went to 2076 to 2099 by the century of today's file names).
TEST(QtxHistoryCommand, FiftyYearsOfWeeklyNetsAreKeptAndExportedEachOnItsOwnDate) {
    testing::TempHome home;
    const QString folder = home.dir.filePath(QStringLiteral("Sessions"));
    const QDate first(1976, 1, 3);
    const int weeks = static_cast<int>(first.daysTo(QDate(2026, 12, 31)) / 7 + 1);
    constexpr int kCheckIns = 2;
    testing::writeSessionFolder(folder, first, weeks, kCheckIns, 7);
    const QtxRun imported = runQtx(home, {QStringLiteral("--import-sessions"), folder});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(netsIn(home), weeks);

    const QString csv = home.dir.filePath(QStringLiteral("nets.csv"));
    const QtxRun exported = runQtx(home, {QStringLiteral("--export"), QStringLiteral("csv"),
                                          QStringLiteral("--from"), QStringLiteral("1976-01-01"),
                                          QStringLiteral("--to"), QStringLiteral("2026-12-31"), csv});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList rows = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(rows.isEmpty());
    rows.removeFirst(); // the heading
    EXPECT_EQ(rows.size(), weeks * kCheckIns);
    QSet<QString> exportedDates;
    for (const QString& row : rows)
        exportedDates.insert(row.section(QLatin1Char(','), 0, 0));
    QSet<QString> written;
    for (int n = 0; n < weeks; ++n)
        written.insert(first.addDays(7 * n).toString(Qt::ISODate));
    EXPECT_EQ(exportedDates, written);
}

// Another program holds the history's write lock for 5 s as the import starts: the import says it
// waits, waits, and imports every file once the lock is let go.
TEST(QtxHistoryCommand, AnImportWaitsOutAnotherProgramsFiveSecondWriteLockAndImportsEverything) {
    testing::TempHome home;
    const QString folder = home.dir.filePath(QStringLiteral("Sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 1, 6), 30, 5, 7);
    const QString path = historyDatabasePath(home.folders.dataFolder);
    ASSERT_TRUE(HistoryDatabase::open(path).ok()); // a history there to be locked
    testing::HistoryLockHolder holder(path, 5.0);
    ASSERT_TRUE(holder.locked());
    QElapsedTimer sinceLocked;
    sinceLocked.start();
    const QtxRun run = runQtx(home, {QStringLiteral("--import-sessions"), folder});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Another program is writing to the history: waiting")))
        << run.out.toStdString();
    EXPECT_GE(sinceLocked.elapsed(), 4'000) << "done before the lock was let go";
    EXPECT_EQ(netsIn(home), 30);
}

// A program whose history module is missing (a copy of it alone in a folder), or beside one built
// against another version of its interface, says so and fails, for the import and the export
// alike, and leaves no database behind.
TEST(QtxHistoryCommand, WithoutAUsableHistoryModuleEachCommandSaysSoAndGivesStatus1) {
    testing::TempHome home;
    const QString alone = home.dir.filePath(QStringLiteral("alone"));
    const QString besideStale = home.dir.filePath(QStringLiteral("beside a stale part"));
    for (const QString& bin : {alone, besideStale}) {
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QTX_PROGRAM), bin + QStringLiteral("/Qtx")));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALEN_STALE_HISTORY_PART),
                            besideStale + QStringLiteral("/libcorvalen_history.so")));
    const QString folder = home.dir.filePath(QStringLiteral("old sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 5, 1), 2, 3);

    const QStringList commands[] = {{QStringLiteral("--import-sessions"), folder},
                                    {QStringLiteral("--export"), QStringLiteral("csv"),
                                     QStringLiteral("--from"), QStringLiteral("2024-05-01"),
                                     QStringLiteral("--to"), QStringLiteral("2024-05-31"),
                                     home.dir.filePath(QStringLiteral("nets.csv"))}};
    for (const QString& bin : {alone, besideStale}) {
        for (const QStringList& arguments : commands) {
            const QtxRun run = runQtx(home, arguments, bin + QStringLiteral("/Qtx"));
            EXPECT_EQ(run.status, 1) << arguments.first().toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("The history module cannot be loaded")))
                << run.err.toStdString();
        }
    }
    const QtxRun stale = runQtx(home, commands[0], besideStale + QStringLiteral("/Qtx"));
    EXPECT_TRUE(stale.err.contains(QStringLiteral("org.corvalen.Qtx.HistoryModule/0")))
        << stale.err.toStdString();
    EXPECT_FALSE(QFile::exists(historyDatabasePath(home.folders.dataFolder)));
    EXPECT_FALSE(QFile::exists(home.dir.filePath(QStringLiteral("nets.csv"))));
    // The same commands through the module beside the program.
    for (const QStringList& arguments : commands)
        EXPECT_EQ(runQtx(home, arguments).status, 0) << arguments.first().toStdString();
    EXPECT_EQ(netsIn(home), 2);
    EXPECT_TRUE(QFile::exists(home.dir.filePath(QStringLiteral("nets.csv"))));
}

TEST(QtxHistoryCommand, AnImportKilledMidWayLeavesASoundDatabaseThatASecondImportCompletes) {
    testing::TempHome home;
    const QString folder = home.dir.filePath(QStringLiteral("Sessions"));
    constexpr int kNets = 2000;
    testing::writeSessionFolder(folder, QDate(2015, 1, 1), kNets, 27);

    QProcess qtx;
    qtx.setProcessEnvironment(home.env);
    qtx.start(QStringLiteral(QTX_PROGRAM), {QStringLiteral("--import-sessions"), folder});
    // The first progress line comes after a tenth of the files: the import is writing.
    ASSERT_TRUE(
        testing::waitUntil([&qtx] { return qtx.canReadLine() || qtx.state() == QProcess::NotRunning; }));
    ASSERT_EQ(qtx.state(), QProcess::Running) << "the import ended before it could be killed";
    ::kill(static_cast<pid_t>(qtx.processId()), SIGKILL);
    ASSERT_TRUE(qtx.waitForFinished(30'000));
    EXPECT_EQ(qtx.exitStatus(), QProcess::CrashExit);

    {
        auto db = HistoryDatabase::open(historyDatabasePath(home.folders.dataFolder));
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        EXPECT_EQ((*db)->integrityCheck().value_or(QString()), QStringLiteral("ok"));
        const int kept = (*db)->netCount().value_or(-1);
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, kNets) << "killed after its end";
        // Every net kept is whole: its check-ins came in the same transaction.
        EXPECT_EQ((*db)->checkInCount().value_or(-1), kept * 27);
    }

    const QtxRun second = runQtx(home, {QStringLiteral("--import-sessions"), folder});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_EQ(netsIn(home), kNets);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kExportMay = {QStringLiteral("--export"), QStringLiteral("csv"),
                                QStringLiteral("--from"),   QStringLiteral("2024-05-01"),
                                QStringLiteral("--to"),     QStringLiteral("2024-05-31")};

// A history of three nets of four check-ins in May 2024.
void importMay(const testing::TempHome& home) {
    const QString folder = home.dir.filePath(QStringLiteral("old sessions"));
    testing::writeSessionFolder(folder, QDate(2024, 5, 1), 3, 4);
    ASSERT_EQ(runQtx(home, {QStringLiteral("--import-sessions"), folder}).status, 0);
}

// Only a file or a new name takes an export. A device (as root one like /dev/full, the same
// numbers made in the test's folder; otherwise a pipe) and a folder are refused with status 2 and
// left as they are, with nothing beside them.
TEST(QtxHistoryCommand, AnExportToADeviceOrAFolderIsRefusedWithStatus2) {
    testing::TempHome home;
    importMay(home);
    const QString targets = home.dir.filePath(QStringLiteral("targets"));
    ASSERT_TRUE(QDir().mkpath(targets));
    const QString device = targets + QStringLiteral("/full");
    const QByteArray name = QFile::encodeName(device);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    }
    for (const QString& target : {device, targets}) {
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &before), 0);
        const QtxRun run = runQtx(home, kExportMay + QStringList{target});
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(target)) << run.err.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(std::pair(after.st_mode, after.st_rdev), std::pair(before.st_mode, before.st_rdev));
    }
    EXPECT_EQ(QDir(targets).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("full")});
}

// A history the user may only read, its file and its folder, exports: it is opened for reading and
// nothing is written to it. Root may write any file, so as root the export runs as "nobody".
TEST(QtxHistoryCommand, AReadOnlyHistoryExports) {
    testing::TempHome home;
    importMay(home);
    const QString history = historyDatabasePath(home.folders.dataFolder);
    const QByteArray bytes = bytesOf(history);
    const QString out = home.dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    QString program = QStringLiteral(QTX_PROGRAM);
    QStringList arguments = kExportMay + QStringList{out + QStringLiteral("/may.csv")};
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "root writes any file: setpriv (util-linux) runs the export as nobody";
        // Nobody reaches the history and writes the export.
        for (QString d = home.folders.dataFolder; d.startsWith(home.dir.path()); d = QFileInfo(d).path())
            ASSERT_TRUE(QFile::setPermissions(d, enterable | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(out, enterable | QFile::WriteOwner | QFile::WriteGroup |
                                                   QFile::WriteOther));
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), program} +
                    arguments;
        program = setpriv;
    }
    ASSERT_TRUE(QFile::setPermissions(history, readable));
    ASSERT_TRUE(QFile::setPermissions(home.folders.dataFolder, enterable));

    const QtxRun run = runQtx(home, arguments, program);
    QFile::setPermissions(home.folders.dataFolder, enterable | QFile::WriteOwner); // for the clean-up
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(bytesOf(out + QStringLiteral("/may.csv")).count("\r\n"), 1 + 3 * 4) << "a header and 12 rows";
    EXPECT_EQ(bytesOf(history), bytes);
}

} // namespace
} // namespace corvalen::history
