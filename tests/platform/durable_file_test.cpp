#include "platform/durable_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace corvalen::platform {
namespace {

class DurableWrite : public ::testing::Test {
protected:
    QByteArray contents() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("data.bin"));
    RecordingDiskSync sync;
};

TEST_F(DurableWrite, ReplacesOnlyTheBytesAtTheOffsetThenSyncs) {
    put(QByteArray("0123456789abcdef"));
    const Result written = writeDurablyAt(path, 4, "XYZ", sync);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(contents(), QByteArray("0123XYZ789abcdef"));
    // One sync, and only once the bytes were in the file.
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_EQ(sync.calls[0].path, path);
    EXPECT_EQ(sync.calls[0].contents, QByteArray("0123XYZ789abcdef"));
}

TEST_F(DurableWrite, ManyWritesInPlaceShareOneSync) {
    put(QByteArray("0123456789"));
    InPlaceFile file(path, sync);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.writeAt(8, "89AB")); // past the end grows the file
    ASSERT_TRUE(file.writeAt(0, "X"));
    EXPECT_TRUE(sync.calls.empty());
    ASSERT_TRUE(file.sync());
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_EQ(sync.calls[0].contents, QByteArray("X1234567"
                                                 "89AB"));
}

TEST_F(DurableWrite, AMissingFileIsAFailureAndIsNotMade) {
    const Result written = writeDurablyAt(path, 0, "AB", sync);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error().contains(path)) << written.error().toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(sync.calls.empty());
}

TEST_F(DurableWrite, FailuresCarryTheirReason) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    const Result onFolder = writeDurablyAt(dir.filePath(QStringLiteral("folder")), 0, "AB", sync);
    EXPECT_FALSE(onFolder.ok());
    EXPECT_FALSE(onFolder.error().isEmpty());

    put("0123");
    sync.failWith = QStringLiteral("disk gone");
    const Result unsynced = writeDurablyAt(path, 0, "AB", sync);
    EXPECT_FALSE(unsynced.ok());
    EXPECT_EQ(unsynced.error(), QStringLiteral("disk gone"));
}

TEST_F(DurableWrite, TheSystemSyncWritesThrough) {
    put("0123");
    ASSERT_TRUE(writeDurablyAt(path, 2, "XY"));
    EXPECT_EQ(contents(), QByteArray("01XY"));
}

TEST(SaveWholeFile, ReplacesOrMakesTheFileAndReportsWhatItCannotWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    ASSERT_TRUE(saveWholeFile(path, "first\n"));
    ASSERT_TRUE(saveWholeFile(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("report.txt")}); // no leftovers

    const Result noFolder = saveWholeFile(dir.filePath(QStringLiteral("missing/report.txt")), "x");
    EXPECT_FALSE(noFolder.ok());
    EXPECT_TRUE(noFolder.error().contains(QStringLiteral("missing/report.txt")))
        << noFolder.error().toStdString();

    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a folder"))));
    EXPECT_FALSE(saveWholeFile(dir.filePath(QStringLiteral("a folder")), "x").ok());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a folder"))).isDir());
}

} // namespace
} // namespace corvalen::platform
