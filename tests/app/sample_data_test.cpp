// The sample station file that ./run.sh installs on a new machine must load as a usable net.
#include "stations/callsign.h"
#include "stations/station_loader.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <QFile>

namespace corvalen {
namespace {

TEST(SampleData, StationFileLoadsWithValidCallsAndOneNetControlPerWeekday) {
    testing::TempHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(CORVALEN_SOURCE_DIR "/sample/qtx.dat"), home.folders.stationFile()));
    stations::StationTable table;
    const auto report = stations::loadStations(table, stations::StationFile(home.folders.stationFile()),
                                               QDate(2026, 12, 12), home.folders.systemFolder);
    EXPECT_TRUE(report.statusText.isEmpty()) << report.statusText.toStdString();
    EXPECT_EQ(table.memberCount(), table.endSlot() - 1);
    QStringList statuses;
    for (int n = 1; n < table.endSlot(); ++n) {
        EXPECT_TRUE(stations::validateCall(table.slot(n).call)) << table.slot(n).call.toStdString();
        statuses.append(table.slot(n).status.left(3));
    }
    for (const char* day : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"})
        EXPECT_EQ(statuses.count(QLatin1String(day)), 1) << day;
}

} // namespace
} // namespace corvalen
