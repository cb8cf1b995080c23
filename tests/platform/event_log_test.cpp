#include "platform/event_log.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::platform {
namespace {

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What nobody was shown reaches the file with its time and part; chatter below a warning does not.
TEST(EventLog, WarningsReachTheFileAndInfoDoesNot) {
    QTemporaryDir dir;
    const QString file = eventLogFile(dir.path() + QStringLiteral("/data/"));
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(6, 30, 5)));
    {
        const EventLog log(file, clock);
        qCWarning(lcOnline) << "refused updates/qtx.dat: not a station file";
        qCInfo(lcOnline) << "fetched updates/build.txt";
    }
    qCWarning(lcOnline) << "after the log is gone"; // back to stderr only
    const QByteArray written = contentsOf(file);
    EXPECT_TRUE(written.startsWith("2026-12-12T06:30:05 warning qtx.online: refused updates/qtx.dat"))
        << written.data();
    EXPECT_FALSE(written.contains("build.txt"));
    EXPECT_FALSE(written.contains("after the log"));
}

// Whatever part of the program or a library puts an address with its password into a message,
// the file gets it masked.
TEST(EventLog, APasswordInAnAddressNeverReachesTheFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Qtx.log"));
    FixedClock clock(QDate(2026, 12, 12));
    {
        const EventLog log(file, clock);
        qCWarning(lcShare).noquote() << "net not shared: mqtt://N0LOG:s3cretPW@127.0.0.1:99999/NET";
    }
    const QByteArray written = contentsOf(file);
    EXPECT_TRUE(written.contains("mqtt://N0LOG:***@127.0.0.1:99999/NET")) << written.data();
    EXPECT_FALSE(written.contains("s3cretPW"));
}

// A log left to grow would fill a small disk over years of mornings: past its size it moves aside,
// dropping the copy before, so at most two files are kept.
TEST(EventLog, AFullLogMovesAsideAndAtMostTwoFilesAreKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Qtx.log"));
    FixedClock clock(QDate(2026, 12, 12));
    EventLog log(file, clock);
    const QString line(1000, QLatin1Char('x'));
    for (qint64 written = 0; written < 3 * EventLog::kRotateBytes; written += line.size())
        log.write(QtWarningMsg, "qtx.test", line);
    EXPECT_LE(QFile(file).size(), EventLog::kRotateBytes + 2 * line.size());
    EXPECT_GE(QFile(file + QStringLiteral(".1")).size(), EventLog::kRotateBytes);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".2")));
}

} // namespace
} // namespace corvalen::platform
