#pragma once
// Workspaces as logging positions of one net, through a real Mosquitto broker on loopback.
#include "app/workspace/shared_net.h"
#include "platform/prompts.h"
#include "settings/catalogue.h"
#include "support/mosquitto_broker.h"
#include "support/station_files.h"
#include "support/temp_home.h"
#include "support/wait.h"

#include <gmock/gmock.h>

namespace corvalen::app {

using corvalen::testing::waitUntil;
namespace catalogue = ::corvalen::settings;

inline const QDate kDay{2026, 12, 12};

// One position: its own home, station file, clock and workspace, sharing the net "MORNING". Made
// over the home of one that crashed, it starts as the program does after a crash: the station file
// as it was left, the unfinished session restored from its journal.
struct Position {
    Position(const QString& name, int port, const QList<stations::StationRecord>& stations,
             const std::shared_ptr<testing::TempHome>& crashed = nullptr)
        : home(crashed ? crashed : std::make_shared<testing::TempHome>()), ws{{home->folders, settings, clock,
                                                                               prompts}} {
        if (!crashed)
            testing::writeStationFile(home->folders.stationFile(), stations);
        EXPECT_TRUE(catalogue::write(settings, catalogue::kDisableAutoInsert, true));
        EXPECT_TRUE(markFirstRunOver(settings));
        (void)ws.loadSettings();
        ws.takeTodaysRoster();
        (void)ws.loadStations();
        (void)ws.restoreUnfinishedSession(); // "restore?" has Yes for its default
        share::BrokerAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        auto client = std::make_unique<share::ShareClient>(
            account, share::ShareSeat{QStringLiteral("MORNING"), kDay, name,
                                      home->folders.programFolder + QStringLiteral("share.kept"),
                                      [this] { return clock.today(); }});
        EXPECT_TRUE(client->start().ok());
        shared = std::make_unique<SharedNet>(ws, clock, std::move(client));
    }

    void at(int hour, int minute) { clock.set(QDateTime(kDay, QTime(hour, minute))); }
    session::CheckInOutcome::Kind checkIn(const char* call) { return ws.checkIn(QLatin1String(call)).kind; }
    int lineOf(const QString& call) const {
        for (int i = 1; i <= ws.net().lineCount(); ++i)
            if (ws.net().line(i).call == call)
                return i;
        return 0;
    }
    QStringList calls() const {
        QStringList c;
        for (const session::CheckInLine& l : ws.net().lines())
            c << l.call;
        return c;
    }
    QByteArray record(int n) const { return testing::recordOnDisk(home->folders.stationFile(), n); }

    std::shared_ptr<testing::TempHome> home;
    platform::MemorySettingsStore settings;
    platform::FixedClock clock{QDateTime(kDay, QTime(7, 0))};
    platform::ScriptedPrompts prompts;
    NetWorkspace ws;
    std::unique_ptr<SharedNet> shared;
};

inline const QList<stations::StationRecord> kStations{
    testing::member("K1ABC", "BOB", "", "ROCKPORT ME", "12/01/2026"),
    testing::member("W2XYZ", "ANN", "SAT", "ALBANY NY", "12/05/2026"),
    testing::member("N3QRS", "JOE", "", "ERIE PA", "12/06/2026")};

class SharedNetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(broker.start(), QString()); }

    Position& position(const char* name, const QList<stations::StationRecord>& stations = kStations) {
        positions.push_back(std::make_unique<Position>(QLatin1String(name), broker.port(), stations));
        return *positions.back();
    }

    // Every position shows the same lines, in the same order, with the same traffic, and has
    // nothing waiting for the broker.
    bool converged(const QStringList& calls, int traffic) const {
        for (const auto& p : positions) {
            if (p->calls() != calls || p->ws.net().traffic() != traffic ||
                p->shared->client().status().waiting != 0)
                return false;
        }
        return true;
    }

    testing::MosquittoBroker broker;
    std::vector<std::unique_ptr<Position>> positions;
};

} // namespace corvalen::app
