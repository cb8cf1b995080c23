#include "platform/durable_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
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
};

TEST_F(DurableWrite, ReplacesOnlyTheBytesAtTheOffset) {
    put(QByteArray("0123456789abcdef"));
    QString error;
    ASSERT_TRUE(writeDurablyAt(path, 4, "XYZ", &error)) << error.toStdString();
    EXPECT_EQ(contents(), QByteArray("0123XYZ789abcdef"));
}

TEST_F(DurableWrite, WritingAtTheEndGrowsTheFileAndAMissingFileIsMade) {
    QString error;
    ASSERT_TRUE(writeDurablyAt(path, 0, "AB", &error)) << error.toStdString();
    ASSERT_TRUE(writeDurablyAt(path, 2, "CD", &error)) << error.toStdString();
    EXPECT_EQ(contents(), QByteArray("ABCD"));
}

TEST_F(DurableWrite, FailureLeavesAReason) {
    QString error;
    EXPECT_FALSE(writeDurablyAt(dir.filePath(QStringLiteral("missing/data.bin")), 0, "AB", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    error.clear();
    EXPECT_FALSE(writeDurablyAt(dir.filePath(QStringLiteral("folder")), 0, "AB", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace corvalen::platform
