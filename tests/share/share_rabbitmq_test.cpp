// The shared net on a second broker: RabbitMQ's MQTT plugin speaks MQTT 3.1.1 only and delivers a
// retained message only to a subscription of its exact topic, never through a wildcard. The
// positions must not lean on Mosquitto's habits: a position that joins late gets the whole day
// there too, from the day's index and the summaries.
#include "share/share_client.h"
#include "share_samples.h"
#include "support/rabbitmq_broker.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QTemporaryDir>
#include <random>

namespace corvalen {
namespace {

using namespace corvalen::testing;

class ShareRabbitMqTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        broker = new RabbitMqBroker;
        startError = broker->start();
    }
    static void TearDownTestSuite() {
        delete broker;
        broker = nullptr;
    }
    void SetUp() override { ASSERT_EQ(startError, QString()); }

    share::ShareClient& position(const QString& name) {
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = broker->port();
        clients.push_back(std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("RABBIT"),
                                      kShareDay,
                                      name,
                                      folder.filePath(name + QStringLiteral(".kept")),
                                      {}}));
        EXPECT_TRUE(clients.back()->start().ok());
        return *clients.back();
    }

    bool converged(std::size_t changes, int traffic) const {
        for (const auto& c : clients)
            if (!c || !c->holdsWholeDay() || c->log().messages().size() != changes ||
                c->merged() != clients.front()->merged() || c->merged().traffic != traffic ||
                c->status().waiting != 0)
                return false;
        return true;
    }

    static RabbitMqBroker* broker;
    static QString startError;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<share::ShareClient>> clients;
};

RabbitMqBroker* ShareRabbitMqTest::broker = nullptr;
QString ShareRabbitMqTest::startError;

share::ShareChange checkInIn(const QString& net, int i) {
    share::ShareChange c = checkInOf(QStringLiteral("K%1AB").arg(i));
    c.line.city = net;
    return c;
}

TEST_F(ShareRabbitMqTest, PositionsShareTheNetAndOneThatJoinsLateGetsTheWholeDay) {
    share::ShareClient& a = position(QStringLiteral("A"));
    share::ShareClient& b = position(QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return a.status().positions == 2 && b.status().positions == 2; }, 60'000));
    EXPECT_EQ(a.protocolVersion(), 4); // it speaks MQTT 3.1.1 only

    std::mt19937 random(3);
    std::size_t made = 0;
    int traffic = 0;
    for (int i = 0; i < 40; ++i) {
        share::ShareClient& at = random() % 2 ? a : b;
        const unsigned roll = random() % 10;
        if (roll == 0) {
            at.addTraffic(1);
            ++traffic;
            continue;
        }
        if (roll == 1 && !at.merged().lines.empty())
            at.publish(takeBackOf(at.merged().lines.front().position, at.merged().lines.front().seq),
                       shareTime(7, 0) + i * 1000);
        else if (i == 20)
            at.publish(restartOf(), shareTime(7, 0) + i * 1000);
        else
            at.publish(checkInIn(QStringLiteral("RABBIT"), i), shareTime(7, 0) + i * 1000);
        ++made;
        if (i % 5 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return converged(made, traffic); }, 60'000));
    ASSERT_FALSE(a.merged().lines.empty());

    // A third position joins after all that: nothing reaches it through a wildcard, and yet it
    // has the whole day.
    share::ShareClient& late = position(QStringLiteral("C"));
    ASSERT_TRUE(waitUntil([&] { return converged(made, traffic); }, 60'000));
    EXPECT_TRUE(waitUntil([&] { return late.status().positions == 3; }));

    // B's program ends and starts again from its file: it too has the whole day again.
    clients[1].reset();
    clients.erase(clients.begin() + 1);
    position(QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return converged(made, traffic); }, 60'000));
    for (const auto& c : clients)
        EXPECT_EQ(c->drops().total(), 0);
}

} // namespace
} // namespace corvalen
