#include "share/log_limiter.h"

#include <gmock/gmock.h>
#include <QStringList>

namespace corvalen {
namespace {

// A flood of one kind writes one line a minute, saying how many it passed over; another kind is
// written at once.
TEST(LogLimiterTest, WritesOneLineAKindAMinuteAndCountsThePassedOver) {
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    share::LogLimiter limiter([&] { return now; });
    const QString kind = QStringLiteral("malformed messages dropped");
    QStringList written;
    for (int i = 0; i < 10'000; ++i) {
        if (const QString line = limiter.line(kind, QStringLiteral("dropped %1").arg(i)); !line.isEmpty())
            written << line;
        now += std::chrono::milliseconds(12); // 120 s in all
    }
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(written.value(0), QStringLiteral("dropped 0"));
    EXPECT_THAT(written.value(1).toStdString(), ::testing::HasSubstr("and 4999 more"));
    EXPECT_EQ(limiter.line(QStringLiteral("refused changes"), QStringLiteral("refused")),
              QStringLiteral("refused"));
    const QStringList pending = limiter.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_THAT(pending.front().toStdString(), ::testing::HasSubstr("4999 more malformed"));
    EXPECT_TRUE(limiter.pending().isEmpty());
}

} // namespace
} // namespace corvalen
