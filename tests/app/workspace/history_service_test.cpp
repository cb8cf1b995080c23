// The history service over a workspace and the built history module: when a net goes into the
// history, what it says while another program holds the history, the import of session files,
// and a program without the module.
#include "app/workspace/history_service.h"
#include "history/history_database.h"
#include "platform/short_date.h"
#include "session/session_file.h"
#include "support/history_lock_holder.h"
#include "support/wait.h"
#include "workspace_fixture.h"

#include <QDir>
#include <QSignalSpy>

namespace corvalen::app {
namespace {

using testing::waitUntil;

class HistoryServiceTest : public NetWorkspaceTest {
protected:
    HistoryServiceTest() { load(); }

    QString database() const { return history::historyDatabasePath(home.folders.dataFolder); }
    int checkInsKept() const {
        auto db = history::HistoryDatabase::open(database());
        return db ? (*db)->checkInCount().value_or(-1) : -1;
    }
    QStringList noticesSaid() const {
        QStringList said;
        for (const QList<QVariant>& signal : notices)
            said.append(signal.at(0).toString());
        return said;
    }

    HistoryService history{ws, {home.folders, settings, clock, prompts}};
    QSignalSpy notices{&history, &HistoryService::notice};
    int endsRun = 0;
    std::function<void()> theEnd = [this] { ++endsRun; };
};

TEST_F(HistoryServiceTest, ANetWithCheckInsIsKeptAtOnceAndAnEmptyOneNotAtAll) {
    history.keepNet(theEnd);
    EXPECT_EQ(endsRun, 1) << "the end goes on without a net to keep";
    EXPECT_FALSE(QFile::exists(database())) << "no history is made for an empty net";

    checkIn({"K1ABC", "W2XYZ"});
    history.keepNet();
    EXPECT_EQ(checkInsKept(), 2);
    checkIn({"N3QRS"});
    history.keepNet(theEnd);
    EXPECT_EQ(endsRun, 2);
    EXPECT_EQ(checkInsKept(), 3) << "the same net again replaces it";
    EXPECT_TRUE(notices.isEmpty()) << "a net kept without waiting is kept without a word";
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(HistoryServiceTest, WhileAnotherProgramHoldsTheHistoryTheServiceSaysItWaitsAndThatTheNetIsKept) {
    checkIn({"K1ABC"});
    history.keepNet(); // the history is made: another program may now hold it
    checkIn({"W2XYZ"});
    testing::HistoryLockHolder holder(database());
    ASSERT_TRUE(holder.locked());
    history.keepNet(theEnd);
    ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
    EXPECT_EQ(endsRun, 0) << "the end waits for the net to be kept";

    holder.release();
    ASSERT_TRUE(waitUntil([this] { return endsRun == 1; }));
    const QStringList said{QStringLiteral("\r\nWAITING FOR THE HISTORY: ANOTHER PROGRAM IS WRITING TO IT"),
                           QStringLiteral("\r\nTHE NET IS KEPT IN THE HISTORY")};
    EXPECT_EQ(noticesSaid(), said);
    EXPECT_EQ(checkInsKept(), 2);
}

// The history is held until after the keeping has stopped waiting: at the end of the net the window
// closes next, so the operator is told in a message, not on the status line.
TEST_F(HistoryServiceTest, ANetNotKeptAtTheEndIsToldInAMessageAndTheEndGoesOn) {
    checkIn({"K1ABC"});
    history.keepNet();
    checkIn({"W2XYZ"});
    testing::HistoryLockHolder holder(database());
    ASSERT_TRUE(holder.locked());
    history.keepNet(theEnd);
    ASSERT_TRUE(waitUntil([this] { return endsRun == 1; }));
    ASSERT_EQ(prompts.asked.size(), 1U);
    EXPECT_EQ(prompts.asked.front().title, QStringLiteral("HISTORY"));
    EXPECT_TRUE(prompts.asked.front().text.startsWith(QStringLiteral("THE NET IS NOT IN THE HISTORY YET: ")))
        << prompts.asked.front().text.toStdString();
    EXPECT_TRUE(prompts.asked.front().text.endsWith(QStringLiteral(". IT IS KEPT WITH THE NEXT NET SAVED.")));
    EXPECT_EQ(noticesSaid().filter(QStringLiteral("NOT IN THE HISTORY")), QStringList());
}

TEST_F(HistoryServiceTest, AnImportReportsItsProgressAndItsCountsOnceOver) {
    const QString folder = home.dir.filePath(QStringLiteral("old sessions"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int n = 0; n < 2; ++n) {
        const QDate day = QDate(2024, 1, 1).addDays(n);
        QFile f(folder + QLatin1Char('/') + session::sessionFileNameOf(day));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n0\r\n" + platform::shortDate(day).toLatin1() + "\r\n K1ABC BOB   ROCKPORT, ME\r\n");
    }
    QSignalSpy progress(&history, &HistoryService::importProgress);
    QSignalSpy finished(&history, &HistoryService::importFinished);
    ASSERT_TRUE(history.importSessions(folder));
    EXPECT_TRUE(history.importing());
    EXPECT_FALSE(history.importSessions(folder)) << "one import at a time";

    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_FALSE(history.importing());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), (QVariantList{2, 2, QStringLiteral("2 OF 2 SESSION FILES READ")}));
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(noticesSaid().last(), QStringLiteral("\r\nSESSIONS IMPORTED: 2 NETS ADDED, 0 ALREADY THERE"));
    EXPECT_EQ(checkInsKept(), 2);
}

// Without the module the net runs as ever: nothing is kept, the end goes on, and every use of
// the history answers that it cannot be opened.
TEST_F(HistoryServiceTest, WithoutTheModuleTheEndGoesOnAndEveryUseIsRefused) {
    history.setModuleFiles({home.dir.filePath(QStringLiteral("nowhere/libcorvalen_history.so"))});
    checkIn({"K1ABC"});
    history.keepNet(theEnd);
    EXPECT_EQ(endsRun, 1);
    EXPECT_FALSE(history.open());
    EXPECT_FALSE(history.importSessions(home.folders.sessionsFolder));
    EXPECT_EQ(history.makeWindow(nullptr), nullptr);
    EXPECT_FALSE(QFile::exists(database()));
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace
} // namespace corvalen::app
