/*
 * Tests the asynchronous UpdateStage base through OneFileStage, a minimal stage that fetches one
 * path with a size and time budget and a body check, then finishes with the fetch's result. Each
 * stage runs from the event loop through runToEnd, and the tests check what arrived, the transfer
 * signals, the request log and whether the fetcher gave up the server. The cases cover whole
 * bodies, refused bodies and error pages, closed and silent servers, a slow drip ended by its
 * deadline, and cancel. WatchedTransfers wraps the real transfers to tell when every transfer it
 * handed out has an outcome or has been destroyed.
 */
#include "online/update_stage.h"
#include "run_stages.h"
#include "support/wait.h"
#include "update_fixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <vector>

namespace corvalen::online {
namespace {

using namespace std::chrono_literals;

// A stage that downloads one file with the given budget and check, and keeps what arrived.
class OneFileStage final : public UpdateStage {
public:
    // The default check accepts any body.
    OneFileStage(
        UpdateServices& services, UpdateFetcher& fetcher, QString path, FetchBudget budget,
        Check check = [](const QByteArray&) { return platform::Result::success(); })
        : UpdateStage(services, fetcher), m_path(std::move(path)), m_budget(budget),
          m_check(std::move(check)) {
        // Each transfer signal is recorded as a (done, total) pair.
        connect(this, &UpdateStage::transfer, this,
                [this](qint64 done, qint64 total) { transfers.emplace_back(done, total); });
    }
    // This stays empty until the fetch calls back; the cancel test relies on it staying empty.
    std::optional<platform::Expected<QByteArray>> arrived;
    std::vector<std::pair<qint64, qint64>> transfers;

protected:
    void runStage() override {
        // The body is stored before finish is called, so anyone handling finished already sees
        // what arrived.
        fetch(m_path, m_budget, m_check, [this](platform::Expected<QByteArray> body) {
            arrived = body;
            finish(body.result());
        });
    }
    // The stage gets one second more than its fetch's budget; the drip test expects the fetch's
    // own "did not arrive within" error.
    std::chrono::milliseconds deadline() const override { return m_budget.deadline + 1s; }

private:
    QString m_path;
    FetchBudget m_budget;
    Check m_check;
};

class UpdateStageRunTest : public UpdateStageTest {
protected:
    // The roomy budget allows 1 MiB (1 << 20 bytes) and 60 s, more than any body here needs.
    const FetchBudget roomy{qint64(1) << 20, 60s};
    const QString drip = QStringLiteral("_test/stream?bytes=10000000&delay_ms=200");
};

TEST_F(UpdateStageRunTest, AFileArrivesWholeAndItsProgressEndsCleared) {
    const QByteArray body(300'000, 'x');
    ASSERT_TRUE(publish(QStringLiteral("updates/qtx.dat"), body));
    UpdateFetcher fetcher(transfers, servers.baseUrl());
    OneFileStage stage(services, fetcher, QStringLiteral("updates/qtx.dat"), roomy);
    // runToEnd's Result is tested for its truth value: success passes.
    ASSERT_TRUE(runToEnd(stage));
    EXPECT_EQ(stage.arrived->value(), body);
    ASSERT_GE(stage.transfers.size(), 3u);
    EXPECT_EQ(stage.transfers.front(), std::make_pair(qint64(0), qint64(-1)));
    EXPECT_NE(std::find(stage.transfers.begin(), stage.transfers.end(),
                        std::make_pair(qint64(body.size()), qint64(body.size()))),
              stage.transfers.end());
    EXPECT_EQ(stage.transfers.back(), std::make_pair(qint64(0), qint64(0)));
}

TEST_F(UpdateStageRunTest, ARefusedBodyOrAnErrorPageIsNoContentAndTheServerIsAskedAgain) {
    ASSERT_TRUE(publish(QStringLiteral("updates/build.txt"), "<html>parked</html>"));
    UpdateFetcher fetcher(transfers, servers.baseUrl());
    OneFileStage missing(services, fetcher, QStringLiteral("files/QtxBldUpdate.zip"), roomy);
    EXPECT_FALSE(runToEnd(missing)); // 404 with a page
    // The body arrives with a normal status, but the check refuses it. The stage fails, and
    // arrived holds the failure.
    OneFileStage refused(services, fetcher, QStringLiteral("updates/build.txt"), roomy,
                         [](const QByteArray&) { return platform::Result::failure(QStringLiteral("no")); });
    EXPECT_FALSE(runToEnd(refused));
    EXPECT_FALSE(refused.arrived->ok());
    // Neither the 404 nor the refused body gives up the server, so both paths appear in the log.
    EXPECT_FALSE(fetcher.serverGone());
    EXPECT_EQ(servers.requestLog(),
              QStringList({QStringLiteral("files/QtxBldUpdate.zip"), QStringLiteral("updates/build.txt")}));
}

TEST_F(UpdateStageRunTest, AfterAClosedPortOrASilentServerNothingMoreIsAsked) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort()));
    listener.close();
    UpdateFetcher deadFetcher(transfers, closed);
    OneFileStage dead(services, deadFetcher, QStringLiteral("updates/build.txt"), roomy);
    EXPECT_FALSE(runToEnd(dead));
    EXPECT_TRUE(deadFetcher.serverGone());

    platform::TransferLimits quick = UpdateFetcher::startupLimits();
    quick.stallTimeout = 500ms;
    UpdateFetcher silentFetcher(transfers, servers.url(QStringLiteral("_test/silent/")), quick);
    OneFileStage silent(services, silentFetcher, QString(), roomy);
    EXPECT_FALSE(runToEnd(silent));
    EXPECT_TRUE(silentFetcher.serverGone());
    // Once the server is gone, a new stage on the same fetcher fails without sending a request.
    OneFileStage second(services, silentFetcher, QStringLiteral("files/Preamble.txt"), roomy);
    EXPECT_FALSE(runToEnd(second));
    EXPECT_EQ(servers.requestLog(), QStringList({QStringLiteral("_test/silent/")}));
}

TEST_F(UpdateStageRunTest, ADripThatNeverStallsEndsAtItsDeadlineAndTheServerIsGivenUp) {
    UpdateFetcher fetcher(transfers, servers.baseUrl());
    // 1 KiB every 200 ms never trips the stall time-out; only the deadline ends it.
    OneFileStage dripping(services, fetcher, drip, {qint64(64) << 20, 1500ms});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(runToEnd(dripping));
    // 1400 ms allows 100 ms of slack below the 1500 ms deadline.
    EXPECT_GE(clock.elapsed(), 1'400);
    // Running out the deadline also gives up the server.
    EXPECT_TRUE(fetcher.serverGone());
    ASSERT_TRUE(dripping.arrived.has_value());
    EXPECT_THAT(dripping.arrived->error().toStdString(), ::testing::HasSubstr("did not arrive within"));
}

// The real transfers, each kept in sight: a transfer is over once it has finished or is gone, and
// after that no reply of it can reach anyone.
class WatchedTransfers final : public platform::Transfers {
public:
    // Only a reference to the real transfers is kept, so they must outlive this wrapper.
    explicit WatchedTransfers(platform::Transfers& real) : m_real(real) {}

    std::unique_ptr<platform::Transfer> get(const QUrl& url,
                                            const platform::TransferLimits& limits) override {
        return watched(m_real.get(url, limits));
    }
    std::unique_ptr<platform::Transfer> putFiles(const platform::FtpAccount& account, const QString& folder,
                                                 std::vector<platform::FtpPut> files,
                                                 const platform::TransferLimits& limits) override {
        return watched(m_real.putFiles(account, folder, std::move(files), limits));
    }
    // A transfer counts as over once it has been destroyed (its QPointer is null) or once it has
    // an outcome.
    bool allOver() const {
        return std::all_of(m_made.begin(), m_made.end(), [](const QPointer<platform::Transfer>& t) {
            return !t || t->outcome().has_value();
        });
    }

private:
    std::unique_ptr<platform::Transfer> watched(std::unique_ptr<platform::Transfer> transfer) {
        // The QPointer is taken before ownership passes to the caller, and it becomes null when
        // the transfer is deleted.
        m_made.emplace_back(transfer.get());
        return transfer;
    }

    platform::Transfers& m_real;
    std::vector<QPointer<platform::Transfer>> m_made;
};

TEST_F(UpdateStageRunTest, CancelEndsTheStageAtOnceAndNothingArrivesAfterwards) {
    WatchedTransfers watched(transfers);
    UpdateFetcher fetcher(watched, servers.baseUrl());
    OneFileStage dripping(services, fetcher, drip, roomy);
    std::vector<QString> results;
    QObject::connect(&dripping, &UpdateStage::finished, &dripping,
                     [&results](const platform::Result& r) { results.push_back(r.error()); });
    dripping.start();
    // More than two transfer signals means the download is under way before it is cancelled.
    ASSERT_TRUE(testing::waitUntil([&] { return dripping.transfers.size() > 2; }, kStageWaitMs));
    dripping.cancel(QStringLiteral("skipped"));
    // The stage is finished straight after cancel, before the event loop runs again.
    EXPECT_TRUE(dripping.isFinished());
    // Until the cancelled download has finished or is gone: a late reply would have landed by then.
    ASSERT_TRUE(testing::waitUntil([&] { return watched.allOver(); }));
    // Exactly one finished signal is emitted, carrying the cancel reason, and no body arrives
    // after it.
    EXPECT_EQ(results, std::vector<QString>{QStringLiteral("skipped")});
    EXPECT_FALSE(dripping.arrived.has_value());
}

} // namespace
} // namespace corvalen::online
