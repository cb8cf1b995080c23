// A position catching up with the net of the day on a real Mosquitto broker that keeps its queue
// per client short, refuses publishes by its access list, or carries hostile messages.
#include "platform/event_log.h"
#include "share/share_client.h"
#include "share_samples.h"
#include "support/mosquitto_broker.h"
#include "support/wait.h"

#include <gmock/gmock.h>
#include <QTemporaryDir>

namespace corvalen {
namespace {

using namespace corvalen::testing;

struct Positions {
    explicit Positions(const MosquittoBroker& broker, QString user = {}, QString password = {})
        : port(broker.port()), user(std::move(user)), password(std::move(password)) {}

    // A position keeping its changes in a file of its own in `folder`, as the program does.
    share::ShareClient& start(const QString& name) {
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        account.user = user;
        account.password = password;
        clients.push_back(std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("MORNING"),
                                      kShareDay,
                                      name,
                                      folder.filePath(name + QStringLiteral(".kept")),
                                      {}}));
        EXPECT_TRUE(clients.back()->start().ok());
        return *clients.back();
    }

    int port;
    QString user;
    QString password;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<share::ShareClient>> clients;
};

// 2,000 changes in a day on a broker whose queue per client holds 100 messages: a position
// started again from its file knows what it lacks, says so, and ends with the whole day.
TEST(ShareCatchUpTest, AShortBrokerQueueNeverLeavesARestartedPositionShortOfTheDay) {
    BrokerSecurity shortQueue;
    shortQueue.maxQueuedMessages = 100;
    MosquittoBroker broker(shortQueue);
    ASSERT_EQ(broker.start(), QString());
    Positions net(broker);
    // P1 logs a thousand check-ins, then P2 (on a later connection of its own) a thousand more
    // and 1,100 traffic presses; the broker holds the day.
    share::ShareClient& p1 = net.start(QStringLiteral("P1"));
    ASSERT_TRUE(waitUntil([&] { return p1.status().connected; }));
    for (int i = 0; i < 1000; ++i)
        p1.publish(checkInOf(QStringLiteral("K%1P").arg(i)), shareTime(7, 0) + i);
    ASSERT_TRUE(waitUntil([&] { return p1.status().waiting == 0; }, 90'000));
    net.clients.front().reset(); // P1's program ends
    share::ShareClient& p2 = net.start(QStringLiteral("P2"));
    ASSERT_TRUE(waitUntil([&] { return p2.status().connected; }));
    for (int i = 0; i < 1000; ++i)
        p2.publish(checkInOf(QStringLiteral("W%1P").arg(i)), shareTime(7, 30) + i);
    for (int i = 0; i < 1100; ++i)
        p2.addTraffic(1);
    ASSERT_TRUE(waitUntil([&] { return p2.status().waiting == 0; }, 90'000));

    share::BrokerAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = net.port;
    share::ShareClient again(account, share::ShareSeat{QStringLiteral("MORNING"),
                                                       kShareDay,
                                                       QStringLiteral("P1"),
                                                       net.folder.filePath(QStringLiteral("P1.kept")),
                                                       {}});
    int mostMissing = 0;
    QObject::connect(&again, &share::ShareClient::statusChanged,
                     [&](const share::ShareStatus& s) { mostMissing = std::max(mostMissing, s.missing); });
    ASSERT_TRUE(again.start().ok());
    EXPECT_EQ(again.log().messages().size(), 1000u); // its own, from its file, at once
    EXPECT_FALSE(again.holdsWholeDay());
    // P2's summary goes out a moment after its last change, so the broker's may still be the one
    // before it when P1 comes back: P1 then holds what the summaries name, and fetches the rest
    // once the later summary arrives.
    ASSERT_TRUE(waitUntil(
        [&] {
            return again.holdsWholeDay() && again.log().messages().size() == 2000u &&
                   again.merged().traffic == 1100 && again.status().missing == 0;
        },
        120'000));
    EXPECT_GT(mostMissing, 0); // it said so while it waited
    EXPECT_EQ(again.log().messages().size(), 2000u);
    EXPECT_EQ(again.merged().lines.size(), 2000u);
    EXPECT_EQ(again.merged().traffic, 1100);
    EXPECT_EQ(again.status().missing, 0);
}

// Under the guide's access list a position may publish only under its broker user's name: the
// broker refuses the others, the position says so and keeps them, and they go once the list is
// mended.
TEST(ShareCatchUpTest, APublishTheBrokerRefusesStaysWaitingAndGoesOnceItIsAllowed) {
    const QString acl = QStringLiteral("user N0LOG\n"
                                       "topic read corvalen/#\n"
                                       "topic readwrite corvalen/+/@positions/#\n"
                                       "topic readwrite corvalen/+/@day\n"
                                       "topic readwrite corvalen/+/N0LOG/#\n");
    BrokerSecurity security;
    security.user = QStringLiteral("N0LOG");
    security.password = QStringLiteral("pw");
    security.acl = acl;
    MosquittoBroker broker(security);
    ASSERT_EQ(broker.start(), QString());
    Positions net(broker, QStringLiteral("N0LOG"), QStringLiteral("pw"));
    share::ShareClient& logger = net.start(QStringLiteral("N0LOG"));
    share::ShareClient& wrong = net.start(QStringLiteral("N0LOG-2"));
    ASSERT_TRUE(waitUntil([&] { return logger.status().connected && wrong.status().connected; }));
    EXPECT_EQ(wrong.protocolVersion(), 5);
    for (const char* call : {"K1ABC", "W1AW", "N0CALL"})
        wrong.publish(checkInOf(QLatin1String(call)), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return wrong.status().refused == 3; }));
    EXPECT_EQ(wrong.status().waiting, 3);
    EXPECT_THAT(wrong.status().problem.toStdString(), ::testing::HasSubstr("refuses"));
    EXPECT_TRUE(logger.merged().lines.empty());

    ASSERT_EQ(broker.changeAcl(acl + QStringLiteral("topic readwrite corvalen/+/N0LOG-2/#\n")), QString());
    ASSERT_TRUE(waitUntil([&] { return logger.merged().lines.size() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return wrong.status().refused == 0 && wrong.status().waiting == 0; }));
    EXPECT_EQ(wrong.status().problem, QString());
}

// A retained change under P1's own name with a number no position reaches (2^53) is dropped; P1
// numbers on from its file, and its later check-ins reach the others. Nor does a change under its
// name that it never made move its numbering.
TEST(ShareCatchUpTest, ChangesUnderThisPositionsNameThatItNeverMadeAreDropped) {
    MosquittoBroker broker;
    ASSERT_EQ(broker.start(), QString());
    Positions net(broker);
    share::ShareClient& p1 = net.start(QStringLiteral("P1"));
    share::ShareClient& p2 = net.start(QStringLiteral("P2"));
    p1.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return p2.merged().lines.size() == 1; }));

    const QByteArray huge = share::encodeMessage(shareMessage(QStringLiteral("P1"), 2, shareTime(7, 2),
                                                              checkInOf(QStringLiteral("W1AW"))))
                                .replace("\"seq\":2", "\"seq\":9007199254740992");
    ASSERT_EQ(broker.publish(QStringLiteral("corvalen/MORNING/P1/2026-03-05/9007199254740992"), huge, true),
              QString());
    const share::ShareMessage forged =
        shareMessage(QStringLiteral("P1"), 40, shareTime(7, 2), checkInOf(QStringLiteral("N0CALL")));
    ASSERT_EQ(broker.publish(share::topicOf(forged), share::encodeMessage(forged)), QString());
    ASSERT_TRUE(waitUntil([&] { return p1.drops().total() == 2; }));
    EXPECT_EQ(p1.drops().of(share::DropReason::Malformed), 1);
    EXPECT_EQ(p1.drops().of(share::DropReason::NotMadeHere), 1);

    const share::ShareMessage next = p1.publish(checkInOf(QStringLiteral("KD2XYZ")), shareTime(7, 3));
    EXPECT_EQ(next.seq, 2);
    ASSERT_TRUE(waitUntil([&] { return p2.merged().lines.size() == 3; })); // N0CALL came as P1's to P2
    EXPECT_EQ(p2.merged().lines.back().line.call, QStringLiteral("KD2XYZ"));
    EXPECT_EQ(p1.merged().lines.size(), 2u);
}

// Online flags of made-up positions, retained by a broker without an access list, are not counted
// as positions of the net.
TEST(ShareCatchUpTest, OnlyPositionsThatShareTodaysNetAreCounted) {
    MosquittoBroker broker;
    ASSERT_EQ(broker.start(), QString());
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(broker.publish(QStringLiteral("corvalen/MORNING/GHOST%1/online").arg(i), "1", true),
                  QString());
    Positions net(broker);
    share::ShareClient& p1 = net.start(QStringLiteral("P1"));
    share::ShareClient& p2 = net.start(QStringLiteral("P2"));
    p2.publish(checkInOf(QStringLiteral("K1ABC")), shareTime(7, 1));
    ASSERT_TRUE(waitUntil([&] { return p1.merged().lines.size() == 1 && p1.status().positions == 2; }));
    EXPECT_TRUE(waitUntil([&] { return p2.status().positions == 2; }));
}

} // namespace
} // namespace corvalen
