// Time-outs, the size cap, cancel and the window thread: a transfer never hangs the program and
// never holds the window thread.
#include "served_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

namespace corvalen::testing {
namespace {

using namespace std::chrono_literals;
using platform::TransferLimits;
using platform::TransferOutcome;

class LimitsTest : public ServedTest {
protected:
    // Should a limit not work, the test fails after this instead of hanging the run.
    LimitsTest() {
        m_rescue.setSingleShot(true);
        QObject::connect(&m_rescue, &QTimer::timeout, [this] { m_current->cancel(); });
    }

    TransferOutcome timedFetch(const QUrl& url, const TransferLimits& limits, qint64& elapsedMs) {
        const auto transfer = m_transfers.get(url, limits);
        m_current = transfer.get();
        m_rescue.start(10s);
        QElapsedTimer clock;
        clock.start();
        const TransferOutcome outcome = platform::waitFor(*transfer);
        elapsedMs = clock.elapsed();
        m_rescue.stop();
        return outcome;
    }

    platform::CurlTransfers m_transfers;
    platform::Transfer* m_current = nullptr;
    QTimer m_rescue;
};

TEST_F(LimitsTest, ClosedPortFailsAtOnce) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const quint16 port = listener.serverPort();
    listener.close(); // nothing listens there now

    TransferLimits limits;
    limits.connectTimeout = 8s;
    qint64 ms = 0;
    const TransferOutcome outcome =
        timedFetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), limits, ms);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.serverUnreachable);
    // A refusal ends the transfer, not the connect time-out: under half of it, which no loaded
    // machine comes near for a refused loopback connect (it takes milliseconds).
    EXPECT_LT(ms, 4'000);
    std::printf("closed port failed after %lld ms: %s\n", static_cast<long long>(ms),
                qPrintable(outcome.error));
}

TEST_F(LimitsTest, UnansweredConnectFailsAtTheConnectTimeout) {
    TransferLimits limits;
    limits.connectTimeout = 500ms;
    qint64 ms = 0;
    const TransferOutcome outcome = timedFetch(servers->unansweredUrl(), limits, ms);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.serverUnreachable);
    EXPECT_GE(ms, 450);
    // Ended by the connect time-out, not by the 30 s stall time-out nor the rescue at 10 s: the
    // bound leaves a loaded machine seven times the time-out to notice.
    EXPECT_LT(ms, 4'000);
    std::printf("unanswered connect failed after %lld ms: %s\n", static_cast<long long>(ms),
                qPrintable(outcome.error));
}

TEST_F(LimitsTest, SilentServerFailsAtTheStallTimeout) {
    TransferLimits limits;
    limits.stallTimeout = 1s;
    qint64 ms = 0;
    const TransferOutcome outcome = timedFetch(servers->url(QStringLiteral("_test/silent")), limits, ms);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.endsWith(QStringLiteral("no data for 1 s"))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.serverUnreachable);
    EXPECT_GE(ms, 950);
    // Ended by the stall time-out, not by the rescue at 10 s: a loaded machine gets five times the
    // time-out to notice.
    EXPECT_LT(ms, 6'000);
    std::printf("silent server failed after %lld ms\n", static_cast<long long>(ms));
}

TEST_F(LimitsTest, SlowButSteadyServerIsNoStall) {
    TransferLimits limits;
    limits.stallTimeout = 1s;
    qint64 ms = 0;
    // 300 ms between pieces, 1.5 s in all: longer than the stall time-out, never idle that long.
    const TransferOutcome outcome =
        timedFetch(servers->url(QStringLiteral("_test/stream?bytes=5120&delay_ms=300")), limits, ms);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.body, streamPattern(5120));
}

TEST_F(LimitsTest, CancelEndsATransferAtOnce) {
    QTimer::singleShot(200ms, [this] { m_current->cancel(); });
    qint64 ms = 0;
    const TransferOutcome outcome = timedFetch(servers->url(QStringLiteral("_test/silent")), {}, ms);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.error.endsWith(QStringLiteral(": cancelled"))) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.serverUnreachable);
    // The cancel ends it, not the 30 s stall time-out (the silent server would hold it that long)
    // nor the rescue's second cancel at 10 s: a loaded machine gets seconds to notice.
    EXPECT_LT(ms, 5'000);
}

TEST_F(LimitsTest, DeletingAnUnfinishedTransferStopsItsWorker) {
    auto transfer = m_transfers.get(servers->url(QStringLiteral("_test/silent")));
    bool finished = false;
    QObject::connect(transfer.get(), &platform::Transfer::finished, [&] { finished = true; });
    QElapsedTimer clock;
    clock.start();
    transfer.reset();
    // The worker stops at once, rather than at the 30 s stall time-out the silent server would
    // hold it to: a loaded machine gets seconds.
    EXPECT_LT(clock.elapsed(), 5'000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}

TEST_F(LimitsTest, WindowThreadRunsItsTimersWhileWaiting) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10ms);
    QElapsedTimer clock;
    clock.start();
    // About a second: twenty 1 KiB pieces, 50 ms apart.
    const auto transfer =
        m_transfers.get(servers->url(QStringLiteral("_test/stream?bytes=20480&delay_ms=50")));
    const TransferOutcome outcome = platform::waitFor(*transfer);
    const qint64 ms = clock.elapsed();
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_GT(ms, 900);
    // A held thread runs no tick until the transfer ends. A running one may miss ticks on a loaded
    // machine (a late timer does not catch up), so the bound is a tenth of the ticks of the wait.
    EXPECT_GT(ticks, int(ms / 10 / 10)) << ms << " ms";
}

// A body one byte over the cap is a failure, never a body cut to size: with the length announced,
// as a stream of unknown length, and from a file.
struct CapCase {
    const char* name;
    const char* path; // relative to the web side, or "file" for the published file as a file URL
    qint64 size;
};

class BodyCapTest : public LimitsTest, public ::testing::WithParamInterface<CapCase> {
protected:
    QUrl urlOf(const CapCase& c) {
        if (QByteArray(c.path) != "file")
            return servers->url(QString::fromLatin1(c.path));
        return QUrl::fromLocalFile(servers->webRoot() + QStringLiteral("/files/capped.bin"));
    }
};

TEST_P(BodyCapTest, FitsOrFails) {
    const CapCase& c = GetParam();
    ASSERT_TRUE(servers->publish(QStringLiteral("files/capped.bin"), streamPattern(c.size)));
    TransferLimits limits;
    qint64 ms = 0;
    limits.maxBodyBytes = c.size;
    const TransferOutcome fits = timedFetch(urlOf(c), limits, ms);
    ASSERT_TRUE(fits.ok()) << fits.error.toStdString();
    EXPECT_EQ(fits.body, streamPattern(c.size));

    limits.maxBodyBytes = c.size - 1;
    const TransferOutcome over = timedFetch(urlOf(c), limits, ms);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.body.isEmpty());
    EXPECT_TRUE(over.error.endsWith(QStringLiteral("the reply is longer than %1 bytes").arg(c.size - 1)))
        << over.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, BodyCapTest,
                         ::testing::Values(CapCase{"announced", "files/capped.bin", 100'000},
                                           CapCase{"streamed", "_test/stream?bytes=100000", 100'000},
                                           CapCase{"file_url", "file", 100'000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvalen::testing
