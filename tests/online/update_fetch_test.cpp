/*
 * Tests the blocking get of UpdateFetcher, using real curl transfers against loopback servers. A
 * whole body arrives with progress reports. An error page or an empty body fails without the
 * server being given up. A closed port or a silent server marks the server gone, and later gets
 * then send nothing. A local RecordedProgress keeps each (done, total) pair the fetcher reports.
 */
#include "online/update_fetch.h"
#include "platform/curl_transfers.h"
#include "support/loopback_servers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTcpServer>
#include <vector>

namespace corvalen::online {
namespace {

using namespace std::chrono_literals;

// Keeps what the window would have shown.
class RecordedProgress final : public UpdateProgress {
public:
    void showCaption(const QString&, const QString&) override {}
    void showTransfer(qint64 done, qint64 total) override { transfers.emplace_back(done, total); }
    void setShown(bool) override {}
    std::vector<std::pair<qint64, qint64>> transfers;
};

class UpdateFetchTest : public ::testing::Test {
protected:
    // The loopback servers report a failed start through error(). Checking it here stops the test
    // before any request is made.
    void SetUp() override { ASSERT_TRUE(servers.error().isEmpty()) << servers.error().toStdString(); }

    testing::LoopbackServers servers;
    platform::CurlTransfers transfers;
    RecordedProgress progress;
};

TEST_F(UpdateFetchTest, AFileArrivesWholeAndItsProgressEndsCleared) {
    const QByteArray body(300'000, 'x');
    ASSERT_TRUE(servers.publish(QStringLiteral("updates/qtx.dat"), body));
    UpdateFetcher fetcher(transfers, servers.baseUrl(), progress);
    const Fetched fetched = fetcher.get(QStringLiteral("updates/qtx.dat"));
    ASSERT_TRUE(fetched.ok()) << fetched.error.toStdString();
    EXPECT_EQ(fetched.body, body);
    ASSERT_GE(progress.transfers.size(), 3u);
    // The reports begin at (0, -1) while the size is unknown and pass through (size, size). The
    // final (0, 0) clears the display, so at least three reports are needed.
    EXPECT_EQ(progress.transfers.front(), std::make_pair(qint64(0), qint64(-1)));
    EXPECT_TRUE(std::find(progress.transfers.begin(), progress.transfers.end(),
                          std::make_pair(qint64(body.size()), qint64(body.size()))) !=
                progress.transfers.end());
    EXPECT_EQ(progress.transfers.back(), std::make_pair(qint64(0), qint64(0)));
}

TEST_F(UpdateFetchTest, AnErrorPageOrAnEmptyBodyIsNoContentAndTheServerIsAskedAgain) {
    ASSERT_TRUE(servers.publish(QStringLiteral("updates/build.txt"), QByteArray()));
    UpdateFetcher fetcher(transfers, servers.baseUrl(), progress);
    // Nothing is published at this path, so the server answers 404 with a page.
    EXPECT_FALSE(fetcher.get(QStringLiteral("files/QtxBldUpdate.zip")).ok()); // 404 with a page
    EXPECT_FALSE(fetcher.get(QStringLiteral("updates/build.txt")).ok());
    EXPECT_FALSE(fetcher.serverGone());
    // Both paths reach the server, so neither failure stopped the fetcher from asking again.
    EXPECT_EQ(servers.requestLog(),
              QStringList({QStringLiteral("files/QtxBldUpdate.zip"), QStringLiteral("updates/build.txt")}));
}

TEST_F(UpdateFetchTest, AfterAClosedPortOrASilentServerNothingMoreIsAsked) {
    // A port is taken and then closed, so connecting to it is refused.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort()));
    listener.close();
    UpdateFetcher deadFetcher(transfers, closed, progress);
    EXPECT_FALSE(deadFetcher.get(QStringLiteral("updates/build.txt")).ok());
    EXPECT_TRUE(deadFetcher.serverGone());

    platform::TransferLimits quick = UpdateFetcher::startupLimits();
    // The stall time-out is cut to 500 ms so that the silent server is given up quickly.
    quick.stallTimeout = 500ms;
    UpdateFetcher silentFetcher(transfers, servers.url(QStringLiteral("_test/silent/")), progress, quick);
    QElapsedTimer clock;
    clock.start();
    // An empty path asks for the base URL itself, the silent endpoint.
    EXPECT_FALSE(silentFetcher.get(QString()).ok());
    EXPECT_TRUE(silentFetcher.serverGone());
    const Fetched second = silentFetcher.get(QStringLiteral("files/Preamble.txt"));
    EXPECT_FALSE(second.ok());
    // Only the first get waits out the 500 ms stall. The second one returns without sending
    // anything, which the single logged request confirms.
    EXPECT_LT(clock.elapsed(), 1'500);
    EXPECT_EQ(servers.requestLog(), QStringList({QStringLiteral("_test/silent/")}));
}

} // namespace
} // namespace corvalen::online
