// The history as the net control meets it: a net read back with File > Open and saved again keeps
// its times, the end of the net waits for another program's hold on the history, and an import
// shows its progress in a window of its own.
#include "history/history_database.h"
#include "history/history_exports.h"
#include "platform/short_date.h"
#include "session/session_file.h"
#include "session_window_fixture.h"
#include "support/history_lock_holder.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>

namespace corvalen {
namespace {

using platform::Answer;
using testing::SessionWindowTest;

const QDateTime kStart(QDate(2024, 3, 5), QTime(7, 15));

std::unique_ptr<history::HistoryDatabase> historyOf(const testing::TempHome& home) {
    auto db = history::HistoryDatabase::open(history::historyDatabasePath(home.folders.dataFolder));
    EXPECT_TRUE(db.ok()) << db.error().toStdString();
    return db.ok() ? std::move(*db) : nullptr;
}

TEST_F(SessionWindowTest, OpenOneMoreCheckInSaveAndTheEndKeepEveryTimeInTheHistoryAndItsExport) {
    // Today's net control checks in first, as every morning: the file's first line names the net.
    testing::writeStationFile(home.folders.stationFile(),
                              {testing::member("N7LKT", "LINDA", "", "SALEM OR"),
                               testing::member("K1ABC", "BOB", "", "ROCKPORT, ME"),
                               testing::member("N2XYZ", "ANN", "WED", "ALBANY NY"),
                               testing::member("W4NC", "NED", "", "RALEIGH NC"),
                               testing::member("K5ABD", "ABE", "", "TYLER TX")});
    restartShown();
    const char* calls[] = {"N7LKT", "K1ABC", "N2XYZ", "W4NC"};
    for (int i = 0; i < 4; ++i) {
        clock.set(kStart.addSecs(60 * i));
        enter(QLatin1String(calls[i]));
    }
    prompts.files = {todaysFile()};
    menu("mnuFileSaveAs");

    restartShown(); // the program started again: the list comes back from the file, without times
    prompts.files = {todaysFile()};
    menu("mnuFileOpen");
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(8, 1)));
    enter(QStringLiteral("K5ABD"));
    menu("mnuFileSave");
    prompts.answers = {Answer::No}; // today's file holds the net: only the report is asked
    QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([this] { return !window->isVisible(); }));

    auto db = historyOf(home);
    ASSERT_TRUE(db);
    const auto nets = db->nets(kStart.date(), kStart.date());
    ASSERT_TRUE(nets.ok());
    ASSERT_EQ(nets->size(), 1u);
    const history::NetRecord& net = nets->front();
    ASSERT_EQ(net.checkIns.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(net.checkIns.at(std::size_t(i)).loggedAt, kStart.addSecs(60 * i).toUTC()) << calls[i];
    EXPECT_EQ(net.checkIns.back().loggedAt, QDateTime(QDate(2024, 3, 5), QTime(8, 1)).toUTC());
    EXPECT_EQ(net.firstCheckIn, kStart.toUTC()) << "the net's first check-in moved";

    const QString csv = home.dir.filePath(QStringLiteral("nets.csv"));
    ASSERT_TRUE(
        history::exportHistory(*db, history::ExportFormat::Csv, kStart.date(), kStart.date(), csv, {}).ok());
    const QStringList rows =
        QString::fromUtf8(fileBytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(rows.size(), 5);
    for (const QString& row : rows)
        EXPECT_FALSE(row.endsWith(QLatin1Char(','))) << "no time: " << row.toStdString();
}

// Another program holds the history's write lock as "73" is pressed: the window says it waits,
// takes nothing more, and closes once the net is kept.
TEST_F(SessionWindowTest, TheEndOfTheNetWaitsForAnotherProgramsHoldOnTheHistoryAndKeepsTheNet) {
    checkIn({"W1AW", "K1ABC"});
    prompts.files = {todaysFile()};
    menu("mnuFileSaveAs"); // the history is made: another program may now hold it
    enter(QStringLiteral("N2XYZ"));

    testing::HistoryLockHolder holder(history::historyDatabasePath(home.folders.dataFolder));
    ASSERT_TRUE(holder.locked());
    prompts.answers = {Answer::No, Answer::No}; // the last check-in not saved; not to the report
    QTest::mouseClick(child<QPushButton>("cmdExit"), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([this] {
        return status().contains(QLatin1String("WAITING FOR THE HISTORY"));
    })) << status().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isEnabled());

    holder.release();
    ASSERT_TRUE(testing::waitUntil([this] { return !window->isVisible(); }));
    auto db = historyOf(home);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->checkInCount().value_or(-1), 3);
}

// More files than one batch: the progress window's bar follows the batches written, and goes.
TEST_F(SessionWindowTest, AnImportShowsItsProgressInAWindowOfItsOwnThatGoesAtTheEnd) {
    const QString folder = home.dir.filePath(QStringLiteral("old sessions"));
    constexpr int kFiles = 1100;
    QDir().mkpath(folder);
    for (int n = 0; n < kFiles; ++n) {
        const QDate day = QDate(2000, 1, 1).addDays(n);
        QFile f(folder + QLatin1Char('/') + session::sessionFileNameOf(day));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n0\r\n" + platform::shortDate(day).toLatin1() + "\r\n K1ABC BOB   ROCKPORT, ME\r\n");
    }
    prompts.files.push_back(folder);
    menu("mnuFileImportSessions");
    auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("frmImport"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(progress->isModal());
    QList<std::pair<int, int>> shown; // value, maximum
    auto* bar = progress->findChild<QProgressBar*>();
    QObject::connect(bar, &QProgressBar::valueChanged, [&shown, bar](int value) {
        shown.append({value, bar->maximum()});
    });
    ASSERT_TRUE(testing::waitUntil([this] { return status().contains(QLatin1String("NETS ADDED")); }));
    const QList<std::pair<int, int>> batches = {{1024, kFiles}, {kFiles, kFiles}};
    EXPECT_EQ(shown, batches);
    ASSERT_TRUE(testing::waitUntil(
        [this] { return !window->findChild<QProgressDialog*>(QStringLiteral("frmImport")); }));
}

} // namespace
} // namespace corvalen
