// The share service over a workspace, on a real Mosquitto broker: it joins the net the settings
// name once the password is known, keeps the client's changes where a crash leaves them, hands on
// the shared net's signals and leaves.
#include "app/workspace/share_service.h"
#include "app/workspace/shared_net.h"
#include "platform/secret_store.h"
#include "settings/catalogue.h"
#include "support/mosquitto_broker.h"
#include "support/station_files.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace corvalen::app {
namespace {

using corvalen::testing::MosquittoBroker;
using corvalen::testing::waitUntil;
namespace catalogue = ::corvalen::settings;

const QDate kShareDay{2026, 12, 12};

// One logging position whose share service is wired as the window wires it; `brokerUrl` is its
// stored "BrokerURL" ("" for none).
struct SharingPosition {
    SharingPosition(const QString& brokerUrl, const char* position, bool knowsN3QRS = true) {
        QList<stations::StationRecord> known{
            testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "12/01/2026")};
        if (knowsN3QRS)
            known.push_back(testing::member("N3QRS", "JOE", "", "ERIE PA", "12/06/2026"));
        testing::writeStationFile(home.folders.stationFile(), known);
        EXPECT_TRUE(catalogue::write(settings, catalogue::kDisableAutoInsert, true));
        EXPECT_TRUE(markFirstRunOver(settings));
        (void)ws.loadSettings();
        ws.takeTodaysRoster();
        (void)ws.loadStations();
        if (!brokerUrl.isEmpty()) {
            EXPECT_TRUE(catalogue::write(settings, catalogue::kShareBrokerUrl, brokerUrl));
        }
        EXPECT_TRUE(catalogue::write(settings, catalogue::kSharePosition, QLatin1String(position)));
    }

    testing::TempHome home;
    platform::MemorySettingsStore settings;
    platform::FixedClock clock{QDateTime(kShareDay, QTime(7, 0))};
    platform::ScriptedPrompts prompts;
    platform::MemorySecretStore secrets;
    settings::Passwords passwords{secrets, settings};
    NetWorkspace ws{{home.folders, settings, clock, prompts}};
    ShareService sharing{ws, {home.folders, settings, passwords, clock}};
    QSignalSpy joined{&sharing, &ShareService::joined};
    QSignalSpy left{&sharing, &ShareService::left};
    QSignalSpy notShared{&sharing, &ShareService::notShared};
    QSignalSpy indicator{&sharing, &ShareService::indicatorChanged};
    QSignalSpy unknownCalls{&sharing, &ShareService::unknownCallLogged};
};

QString brokerUrl(const MosquittoBroker& broker) {
    return QStringLiteral("mqtt://127.0.0.1:%1/MORNING").arg(broker.port());
}

class ShareServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(broker.start(), QString()); }
    MosquittoBroker broker;
};

TEST_F(ShareServiceTest, JoinsOnceThePasswordIsKnownKeepingItsChangesBesideTheJournalAndLeaves) {
    SharingPosition a(brokerUrl(broker), "A");
    a.secrets.hold();
    a.sharing.join();
    EXPECT_EQ(a.sharing.sharedNet(), nullptr) << "the secret store has not answered";
    a.secrets.release();
    ASSERT_TRUE(waitUntil([&] { return a.sharing.sharedNet() != nullptr; }));
    EXPECT_EQ(a.joined.size(), 1);
    EXPECT_EQ(a.notShared.size(), 0);

    const share::ShareSeat& seat = a.sharing.sharedNet()->client().seat();
    EXPECT_EQ(seat.net, QStringLiteral("MORNING"));
    EXPECT_EQ(seat.position, QStringLiteral("A"));
    EXPECT_EQ(seat.date, kShareDay);
    EXPECT_EQ(seat.keptIn, a.home.folders.programFolder + QStringLiteral("share-MORNING-A.kept"));
    ASSERT_FALSE(a.indicator.isEmpty()) << "the indicator is shown as the net is joined";
    ASSERT_TRUE(waitUntil([&] {
        return a.indicator.last().at(0).toString() == QStringLiteral("SHARED: 1 POSITIONS");
    })) << a.indicator.last().at(0).toString().toStdString();

    a.sharing.leave();
    EXPECT_EQ(a.sharing.sharedNet(), nullptr);
    EXPECT_EQ(a.left.size(), 1);
    EXPECT_EQ(a.indicator.last(), (QVariantList{QString(), QString()})) << "the indicator goes";
}

// The operator may leave (or join again) before the secret store has answered: the join that
// waited for it must not come back afterwards.
TEST_F(ShareServiceTest, AJoinWaitingForThePasswordGivesWayToALeave) {
    SharingPosition a(brokerUrl(broker), "A");
    a.secrets.hold();
    a.sharing.join();
    a.sharing.leave();
    a.secrets.release();
    ASSERT_TRUE(waitUntil([&] { return a.passwords.known(catalogue::kSharePassword); }));
    ASSERT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(a.sharing.sharedNet(), nullptr);
    EXPECT_EQ(a.joined.size(), 0);
}

TEST_F(ShareServiceTest, NoBrokerMeansNoShareAndAnUnusableOneIsToldWithoutJoining) {
    SharingPosition none(QString(), "A");
    none.sharing.join();
    ASSERT_TRUE(testing::waitUntilIdle());
    EXPECT_EQ(none.joined.size() + none.notShared.size() + none.indicator.size(), 0);

    SharingPosition unusable(QStringLiteral("ftp://127.0.0.1/MORNING"), "A");
    unusable.sharing.join();
    ASSERT_TRUE(waitUntil([&] { return !unusable.notShared.isEmpty(); }));
    EXPECT_FALSE(unusable.notShared.first().at(0).toString().isEmpty()) << "it says why";
    EXPECT_EQ(unusable.sharing.sharedNet(), nullptr);
    EXPECT_EQ(unusable.joined.size(), 0);
}

// What the window shows of another position's lines comes through the service, across a leave
// and a join again.
TEST_F(ShareServiceTest, TheSharedNetsSignalsComeThroughTheServiceAfterAJoinAgain) {
    SharingPosition a(brokerUrl(broker), "A");
    SharingPosition b(brokerUrl(broker), "B", false);
    a.sharing.join();
    b.sharing.join();
    ASSERT_TRUE(waitUntil([&] { return b.joined.size() == 1; }));
    b.sharing.join(); // leaves and joins again
    ASSERT_TRUE(waitUntil([&] { return a.sharing.sharedNet() && b.joined.size() == 2; }));
    EXPECT_EQ(b.left.size(), 1);
    const QString both = QStringLiteral("SHARED: 2 POSITIONS");
    ASSERT_TRUE(waitUntil([&] { return b.indicator.last().at(0).toString() == both; }));

    ASSERT_EQ(a.ws.checkIn(QStringLiteral("N3QRS")).kind, session::CheckInOutcome::Kind::Logged);
    ASSERT_TRUE(waitUntil([&] { return !b.unknownCalls.isEmpty(); }));
    EXPECT_EQ(b.unknownCalls.first().at(0).toString(), QStringLiteral("N3QRS"));
}

} // namespace
} // namespace corvalen::app
