// Keeping a net while another program may hold the history: a net that cannot be kept is set
// aside and kept with the next one, and what was set aside is read back whole or not at all.
#include "history/net_keeping.h"
#include "history/unkept_nets.h"
#include "support/history_lock_holder.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QTemporaryDir>

namespace corvalen::history {
namespace {

// Two check-ins, the second with no city and no time. The first and last check-in times both take
// the first's time.
NetRecord netOn(const QDate& date) {
    NetRecord net;
    net.date = date;
    net.netControl = QStringLiteral("K7MHL");
    net.netControlName = QStringLiteral("ANN");
    net.traffic = 1;
    net.checkIns = {{QStringLiteral("K7MHL"), QStringLiteral("ANN"), QStringLiteral("SALEM OR"),
                     QDateTime(date, QTime(2, 0), Qt::UTC), 4},
                    {QStringLiteral("W7BOB"), QStringLiteral("BOB"), QString(), QDateTime(), 0}};
    net.firstCheckIn = net.lastCheckIn = net.checkIns.front().loggedAt;
    return net;
}

struct Kept {
    // Stays empty until finished is emitted. waits counts the waiting signals.
    std::optional<KeepOutcome> outcome;
    int waits = 0;
};

Kept keep(const QString& database, const NetRecord& net, std::chrono::milliseconds lockWait) {
    Kept kept;
    NetKeepTask task(database, net, lockWait);
    // Connected before start so no signal is missed. The test waits until finished has arrived.
    QObject::connect(&task, &NetKeepTask::waiting, [&kept] { ++kept.waits; });
    QObject::connect(&task, &NetKeepTask::finished, [&kept](const KeepOutcome& o) { kept.outcome = o; });
    task.start();
    EXPECT_TRUE(testing::waitUntil([&kept] { return kept.outcome.has_value(); }));
    return kept;
}

TEST(NetKeeping, ANetLockedOutPastTheWaitIsSetAsideAndKeptWithTheNextNet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    auto db = HistoryDatabase::open(path).value();
    const NetRecord first = netOn(QDate(2024, 3, 5));
    const NetRecord second = netOn(QDate(2024, 3, 12));

    // Holds the history's lock, so a keep that waits 300 ms must give up.
    testing::HistoryLockHolder holder(path);
    ASSERT_TRUE(holder.locked());
    const Kept lockedOut = keep(path, first, std::chrono::milliseconds(300));
    EXPECT_EQ(lockedOut.waits, 1);
    ASSERT_FALSE(lockedOut.outcome->kept());
    EXPECT_TRUE(lockedOut.outcome->failure.contains(QStringLiteral("LOCKED")))
        << lockedOut.outcome->failure.toStdString();
    EXPECT_TRUE(lockedOut.outcome->setAside);
    // The locked-out net is set aside as exactly one file in the unkept folder.
    EXPECT_EQ(QDir(unkeptFolderOf(path)).entryList(QDir::Files).size(), 1);
    holder.release();
    ASSERT_TRUE(holder.released());

    // With the lock released, keeping the next net also keeps the one set aside (earlierKept 1)
    // and empties the folder. Both nets then read back equal, in date order.
    const Kept next = keep(path, second, std::chrono::milliseconds(300));
    EXPECT_EQ(next.waits, 0);
    ASSERT_TRUE(next.outcome->kept()) << next.outcome->failure.toStdString();
    EXPECT_EQ(next.outcome->earlierKept, 1);
    const auto nets = db->nets(first.date, second.date);
    ASSERT_TRUE(nets.ok());
    ASSERT_EQ(nets->size(), 2u);
    EXPECT_EQ(nets->front(), first);
    EXPECT_EQ(nets->back(), second);
    EXPECT_TRUE(QDir(unkeptFolderOf(path)).entryList(QDir::Files).isEmpty());
}

TEST(NetKeeping, ANetSetAsideIsReadBackWholeOrNotAtAll) {
    const NetRecord net = netOn(QDate(2024, 3, 5));
    const QByteArray bytes = encodeNet(net);
    ASSERT_EQ(decodeNet(bytes).value_or(NetRecord{}), net);

    QByteArray trafficAsText = bytes;
    trafficAsText.replace("\"traffic\":1", "\"traffic\":\"1\"");
    QByteArray callMissing = bytes;
    callMissing.replace("\"call\":\"W7BOB\",", "");
    QByteArray notATime = bytes;
    notATime.replace("2024-03-05T02:00:00Z", "yesterday");
    for (const QByteArray& damaged : {bytes.left(bytes.size() / 2), trafficAsText, callMissing, notATime}) {
        // Guards each replace: if the encoding lacked the substring, the case would repeat the
        // intact bytes and test nothing.
        ASSERT_NE(damaged, bytes);
        EXPECT_FALSE(decodeNet(damaged).ok()) << damaged.toStdString();
    }
}

} // namespace
} // namespace corvalen::history
