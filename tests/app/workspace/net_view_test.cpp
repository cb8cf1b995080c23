// The net's view the positions keep on the broker for the page: what the window shows, kept current.
#include "app/workspace/net_view_publisher.h"
#include "share/net_view.h"
#include "shared_net_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvalen::app {
namespace {

// Follows the view's topic as anyone on the broker would, with the command-line client.
struct ViewFollower {
    explicit ViewFollower(int port) {
        sub.start(QStringLiteral("mosquitto_sub"),
                  {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                   QString::number(port), QStringLiteral("-t"), QStringLiteral("corvalen/MORNING/@view/#"),
                   QStringLiteral("-v")});
    }
    ~ViewFollower() {
        sub.kill();
        sub.waitForFinished();
    }
    // The latest view received.
    QJsonObject latest() {
        while (sub.canReadLine()) {
            const QByteArray line = sub.readLine().trimmed();
            const QString t = QString::fromUtf8(line.left(line.indexOf(' ')));
            if (t.endsWith(QStringLiteral("/ended"))) {
                ended = line.endsWith(" 1");
                continue;
            }
            if (t.endsWith(QStringLiteral("/heading"))) {
                heading = QJsonDocument::fromJson(line.mid(line.indexOf(' ') + 1)).object();
                headingsSeen << heading[QStringLiteral("position")].toString();
                continue;
            }
            topic = t;
            view = QJsonDocument::fromJson(line.mid(line.indexOf(' ') + 1)).object();
        }
        return view;
    }
    QStringList calls() {
        QStringList c;
        for (const QJsonValue& l : latest()[QStringLiteral("lines")].toArray())
            c << l[QStringLiteral("call")].toString();
        return c;
    }
    QProcess sub;
    QString topic;
    QJsonObject view;
    bool ended = false;       // the net's ended flag
    QJsonObject heading;      // who heads the net
    QStringList headingsSeen; // the position of each heading received, in order
};

using NetViewTest = SharedNetTest;

TEST_F(NetViewTest, TheViewFollowsTheMergedNetAndSaysWhenItEnds) {
    Position& a = position("A");
    Position& b = position("B");
    NetViewPublisher viewA(a.ws, *a.shared, a.clock);
    NetViewPublisher viewB(b.ws, *b.shared, b.clock);
    ViewFollower page(broker.port());
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().status().positions == 2; }));

    b.at(7, 2);
    ASSERT_EQ(b.checkIn("W2XYZ"), session::CheckInOutcome::Kind::Logged);
    a.at(7, 1);
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    a.ws.net().countTraffic();
    const QStringList both{QStringLiteral("K1ABC"), QStringLiteral("W2XYZ")};
    ASSERT_TRUE(waitUntil([&] {
        return converged(both, 1) && page.calls() == both && page.latest()[QStringLiteral("traffic")] == 1;
    }));
    EXPECT_EQ(page.topic, QStringLiteral("corvalen/MORNING/@view/2026-12-12"));
    QJsonObject v = page.latest();
    EXPECT_EQ(v[QStringLiteral("checkins")].toInt(), 2);
    EXPECT_EQ(v[QStringLiteral("traffic")].toInt(), 1);
    EXPECT_EQ(v[QStringLiteral("net")].toString(), QStringLiteral("MORNING"));
    EXPECT_EQ(v[QStringLiteral("date")].toString(), QStringLiteral("2026-12-12"));
    EXPECT_FALSE(v[QStringLiteral("ended")].toBool());
    const QJsonObject first = v[QStringLiteral("lines")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("BOB"));
    EXPECT_EQ(first[QStringLiteral("city")].toString(), QStringLiteral("ROCKPORT ME"));
    EXPECT_EQ(first[QStringLiteral("position")].toString(), QStringLiteral("A"));
    EXPECT_EQ(first[QStringLiteral("time")].toInteger(), QDateTime(kDay, QTime(7, 1)).toMSecsSinceEpoch());
    EXPECT_EQ(v[QStringLiteral("lines")].toArray()[1][QStringLiteral("position")].toString(),
              QStringLiteral("B"));
    const QJsonArray online{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("A")}, {QStringLiteral("online"), true}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("B")}, {QStringLiteral("online"), true}}};
    EXPECT_EQ(v[QStringLiteral("positions")].toArray(), online);
    // Who heads the net: as the position that made the first change shows it.
    EXPECT_TRUE(waitUntil([&] {
        (void)page.latest();
        return page.heading[QStringLiteral("position")] == QStringLiteral("A");
    }));
    EXPECT_EQ(page.heading[QStringLiteral("netControl")][QStringLiteral("call")],
              a.ws.net().netControl().call);
    // B's claim, sent before A's first change reached it and landing after A's heading: A, whose
    // heading it is, sends it again.
    const qsizetype seenBefore = page.headingsSeen.size();
    QJsonObject stale = page.heading;
    stale[QStringLiteral("position")] = QStringLiteral("B");
    ASSERT_EQ(broker.publish(share::netHeadingTopic(QStringLiteral("MORNING"), kDay),
                             QJsonDocument(stale).toJson(QJsonDocument::Compact), true),
              QString());
    EXPECT_TRUE(waitUntil([&] {
        (void)page.latest();
        const QStringList since = page.headingsSeen.mid(seenBefore);
        const qsizetype b = since.indexOf(QStringLiteral("B"));
        return b >= 0 && since.indexOf(QStringLiteral("A"), b) > b;
    }));

    // A new net control at B: the list starts again, the heading names it.
    b.at(7, 6);
    b.prompts.answers = {platform::Answer::No};
    ASSERT_TRUE(b.ws.handOverTheNet({{QStringLiteral("ANN"), QStringLiteral("W2XYZ")}, {}, false}));
    ASSERT_TRUE(waitUntil([&] {
        return page.calls() == QStringList{QStringLiteral("W2XYZ")} &&
               page.heading[QStringLiteral("netControl")][QStringLiteral("call")] ==
                   QStringLiteral("W2XYZ") &&
               page.heading[QStringLiteral("position")] == QStringLiteral("B");
    }));
    // A's window heads the net as its own roster says; the page stays with B's, which started the list.
    ASSERT_TRUE(waitUntil([&] { return a.calls() == QStringList{QStringLiteral("W2XYZ")}; }));
    a.at(7, 7);
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] {
        return page.calls() == QStringList{QStringLiteral("W2XYZ"), QStringLiteral("K1ABC")};
    }));
    EXPECT_EQ(page.heading[QStringLiteral("netControl")][QStringLiteral("call")], QStringLiteral("W2XYZ"));
    EXPECT_NE(a.ws.net().netControl().call, QStringLiteral("W2XYZ"));

    // The broker restarts without its retained messages: the positions send the view again.
    broker.stop();
    ASSERT_EQ(broker.start(), QString());
    ViewFollower later(broker.port());
    ASSERT_TRUE(waitUntil([&] {
        return later.calls() == QStringList{QStringLiteral("W2XYZ"), QStringLiteral("K1ABC")} &&
               later.heading[QStringLiteral("position")] == QStringLiteral("B");
    }));

    // "73" at A: its view says so, and the ended flag beside it, which B's views do not take back.
    EXPECT_FALSE(later.ended);
    viewA.endNet();
    EXPECT_TRUE(waitUntil([&] {
        (void)later.latest();
        return later.ended;
    }));
    b.ws.net().countTraffic();
    EXPECT_TRUE(waitUntil([&] { return later.latest()[QStringLiteral("traffic")] == 2 && later.ended; }));
}

// A position that does not hold the whole net of the day sends no view: a part of the net is none.
TEST_F(NetViewTest, NothingIsSentBeforeTheNetHasAChange) {
    Position& a = position("A");
    NetViewPublisher view(a.ws, *a.shared, a.clock);
    ViewFollower page(broker.port());
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().status().positions == 1; }));
    EXPECT_TRUE(testing::waitUntilIdle());
    EXPECT_FALSE(waitUntil([&] { return !page.latest().isEmpty(); }, 3 * NetViewPublisher::kDelayMs));
    ASSERT_EQ(a.checkIn("K1ABC"), session::CheckInOutcome::Kind::Logged);
    EXPECT_TRUE(waitUntil([&] { return page.calls() == QStringList{QStringLiteral("K1ABC")}; }));
}

// The access list docs/sharing.md gives the positions lets a position (its broker user) keep the
// net's view and its ended flag: what it writes there a reader gets back.
TEST(NetViewAccessTest, TheDocumentedAccessListLetsAPositionWriteTheView) {
    testing::BrokerSecurity security;
    security.user = QStringLiteral("N0LOG");
    security.password = QStringLiteral("pw");
    security.acl = QStringLiteral("pattern readwrite corvalen/+/%u/#\n"
                                  "pattern readwrite corvalen/+/@positions/#\n"
                                  "pattern readwrite corvalen/+/@view/#\n"
                                  "pattern read corvalen/#\n");
    testing::MosquittoBroker broker(security);
    ASSERT_EQ(broker.start(), QString());
    for (const QString& topic : {share::netViewTopic(QStringLiteral("MORNING"), kDay),
                                 share::netEndedTopic(QStringLiteral("MORNING"), kDay)}) {
        ASSERT_EQ(broker.publish(topic, "1", true), QString());
        QProcess sub;
        sub.start(QStringLiteral("mosquitto_sub"),
                  {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                   QString::number(broker.port()), QStringLiteral("-u"), security.user, QStringLiteral("-P"),
                   security.password, QStringLiteral("-t"), topic, QStringLiteral("-C"), QStringLiteral("1"),
                   QStringLiteral("-W"), QStringLiteral("20")});
        ASSERT_TRUE(testing::waitForExit(sub));
        EXPECT_EQ(sub.readAllStandardOutput().trimmed(), QByteArray("1")) << qPrintable(topic);
    }
}

} // namespace
} // namespace corvalen::app
